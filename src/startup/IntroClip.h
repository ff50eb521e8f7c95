#pragma once
// The intro clip: a jet of the hangar flying low over the sea, filmed live by a camera
// that draws into the video player's texture, with captions timed to the clip.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "startup/StartupContent.h"

namespace kes {

class Text;
class VideoPlayer;

// On the video player's object: places the jet and the camera for the clip's time.
class IntroFlyBy : public Component {
public:
    Ref<GameObject> jet;
    Ref<GameObject> camera;
    float speed = 70.0f;     // units a second along +Z
    float altitude = 45.0f;  // above the sea
    void lateUpdate() override;
};

// On the caption label: shows the caption of the clip's time.
class IntroCaptions : public Component {
public:
    Ref<VideoPlayer> player;
    std::vector<IntroCaption> captions;
    void update() override;
};

}  // namespace kes
