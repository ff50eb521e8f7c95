#pragma once
// The camera rig of a gameplay scene, on the chase camera's own object. It keeps the list of
// selectable views (the scene's, then its own, then any the jet adds), shows one at a time,
// and on every physics step moves the chase camera behind and above its target jet.
#include <vector>

#include <glm/glm.hpp>

#include "kits/flightkit/ViewRig.h"
#include "platform/engine/Object.h"

namespace kes {

class AudioListener;
class Camera;
class Transform;

class FlightView : public ViewRig {
public:
    // The rig of the current scene; cleared when it is destroyed.
    static FlightView* instance;

    bool RotateAlongTarget = true;
    Ref<GameObject> Target;
    std::vector<Ref<GameObject>> CamerasList;
    float FollowSpeedMult = 0.5f;
    float TurnSpeedMult = 5.0f;
    // x: look-ahead distance; y: height factor; z: follow distance.
    glm::vec3 Offset{10.0f, 0.5f, 10.0f};
    bool enableThisCam = false;
    Ref<GameObject> lerpCam;
    int indexCamera = 0;
    Transform* cameraTransform = nullptr;
    std::vector<Ref<Camera>> cameraComponents;
    std::vector<Ref<AudioListener>> audioListenerComponents;
    glm::vec3 positionTargetUp{0.0f};
    bool destroyed = false;

    FlightView();
    ~FlightView() override;

    void AddCamera(GameObject* view) override;
    void UpdateCameraLists();
    void SwitchCameras();
    // Back to the main view: when the alternative view (entry 1) is shown, its camera goes
    // off and the main view's (entry 0) on; otherwise nothing changes.
    void BackToMainView();
    // The chase camera follows this jet from now on.
    void Follow(GameObject* jet);
    void UpdateCameraState();
    void EnableCurrentCamera();
    void UpdateCameraRotation();
    void UpdateCameraPosition();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
};

// Turns its object about its own axes by (0, speedRotator × frame time, q.z) degrees every
// frame, q being the object's world rotation.
class CameraRotator : public Component {
public:
    float speedRotator = 0.0f;
    void update() override;
};

}  // namespace kes
