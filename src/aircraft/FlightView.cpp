/*
 * Keeps three lists in step: CamerasList holds the view objects, and cameraComponents and
 * audioListenerComponents are rebuilt from it in the same order, so one indexCamera addresses all
 * three. Switching advances that index, turns every camera and listener off and then enables the
 * current pair. Separately, fixedUpdate steers the chase camera, turning before moving because the
 * position step uses the offset direction that the rotation step has just smoothed.
 */
#include "aircraft/FlightView.h"

#include <algorithm>

#include "kits/flightkit/FlightLevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace kes {

FlightView* FlightView::instance = nullptr;

FlightView::FlightView() {
    instance = this;
}

FlightView::~FlightView() {
    // A newer rig may have taken over the pointer by now, so only the rig it still names clears
    // it.
    if (instance == this) instance = nullptr;
}

void FlightView::awake() {
    cameraTransform = &transform();
    UpdateCameraLists();
    CamerasList.emplace_back(&gameObject());
    UpdateCameraLists();
}

void FlightView::start() {
    // A jet handed over through Follow before this runs is kept; the level's jet is only the
    // fallback.
    if (!Target) Target = FlightLevel::of(engine()).playerJet(engine());
}

void FlightView::AddCamera(GameObject* view) {
    CamerasList.emplace_back(view);
    UpdateCameraLists();
}

void FlightView::BackToMainView() {
    if (CamerasList.size() < 2) return;
    GameObject* alternative = CamerasList[1].get();
    if (!alternative || !alternative->activeInHierarchy()) return;
    if (Camera* off = cameraComponents.size() > 1 ? cameraComponents[1].get() : nullptr)
        off->setEnabled(false);
    if (Camera* on = cameraComponents.empty() ? nullptr : cameraComponents[0].get())
        on->setEnabled(true);
}

void FlightView::Follow(GameObject* jet) {
    Target = jet;
}

void FlightView::UpdateCameraLists() {
    cameraComponents.clear();
    audioListenerComponents.clear();
    // A view that is gone or lacks a component still adds a null entry. Skipping it would shift
    // the later entries and make indexCamera pick the wrong camera.
    for (const Ref<GameObject>& o : CamerasList) {
        GameObject* view = o.get();
        cameraComponents.emplace_back(view ? view->getComponent<Camera>() : nullptr);
        audioListenerComponents.emplace_back(view ? view->getComponent<AudioListener>() : nullptr);
    }
}

void FlightView::SwitchCameras() {
    if (CamerasList.empty()) return;
    // Wraps to the first view after the last: with three views the index runs 0, 1, 2, 0.
    indexCamera = (indexCamera + 1) % static_cast<int>(CamerasList.size());
    UpdateCameraState();
}

void FlightView::UpdateCameraState() {
    for (auto& c : cameraComponents)
        if (Camera* cam = c.get()) cam->setEnabled(false);
    for (auto& l : audioListenerComponents)
        if (AudioListener* listener = l.get()) listener->setEnabled(false);
    EnableCurrentCamera();
}

void FlightView::EnableCurrentCamera() {
    // Both component lists have the same length, so this one range check also covers the listener
    // lookup below.
    if (indexCamera < 0 || indexCamera >= static_cast<int>(cameraComponents.size())) return;
    Camera* cam = cameraComponents[static_cast<std::size_t>(indexCamera)].get();
    if (!cam) {
        Log::error("FlightView: view ", indexCamera, " has no camera");
        return;
    }
    cam->setEnabled(true);
    // One-shot: the first view enabled successfully removes the transitional camera object, and
    // later switches skip this.
    if (!destroyed) {
        destroyed = true;
        if (GameObject* transitional = lerpCam.get()) engine().destroy(transitional);
    }
    if (AudioListener* l = audioListenerComponents[static_cast<std::size_t>(indexCamera)].get())
        l->setEnabled(true);
}

void FlightView::UpdateCameraRotation() {
    GameObject* target = Target.get();
    if (!target || !cameraTransform) return;
    const Transform& t = target->transform();
    const float s = Time::fixedDeltaTime();
    cameraTransform->lookAt(t.position() + t.forward() * Offset.x);
    // One unit behind the jet plus Offset.y above it. Scaled later by Offset.z, the defaults put
    // the camera 10 back and 5 up.
    const glm::vec3 goal = t.up() * Offset.y - t.forward();
    // Closes a fraction of the gap per step: at a 0.02 s step and the default 5, a tenth of it.
    // The clamp keeps a long step from overshooting.
    positionTargetUp += (goal - positionTargetUp) * std::clamp(TurnSpeedMult * s, 0.0f, 1.0f);
    if (RotateAlongTarget) {
        const float roll = t.eulerAngles().z;
        cameraTransform->setRotation(cameraTransform->rotation() * quatFromEuler({0, 0, roll}));
    }
}

void FlightView::UpdateCameraPosition() {
    GameObject* target = Target.get();
    if (!target || !cameraTransform) return;
    const float s = Time::fixedDeltaTime();
    const glm::vec3 goal = target->transform().position() + positionTargetUp * Offset.z;
    const glm::vec3 from = cameraTransform->position();
    const float d = glm::length(goal - from);
    // The fraction itself grows with distance. At a 0.02 s step and multiplier 0.5, a gap of 10
    // closes by a tenth (1 unit) and a gap of 20 by a fifth (4 units); the clamp stops the camera
    // at the goal.
    cameraTransform->setPosition(from +
                                 (goal - from) * std::clamp(s * d * FollowSpeedMult, 0.0f, 1.0f));
}

void FlightView::fixedUpdate() {
    if (!Target) return;
    UpdateCameraRotation();
    UpdateCameraPosition();
}

void FlightView::update() {
    if (!enableThisCam) return;
    // A fallback for when no view is showing: one enabled camera is enough to leave everything as
    // it is.
    for (const Ref<Camera>& c : cameraComponents)
        if (c && c->enabled()) return;
    EnableCurrentCamera();
}

void CameraRotator::update() {
    const float qz = transform().rotation().z;
    transform().rotate(glm::vec3(0.0f, speedRotator * Time::deltaTime(), qz), Space::Self);
}

}  // namespace kes
