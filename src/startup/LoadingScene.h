#pragma once
// The loading scene "Loading" in front of gameplay: a bar driven by fixed waits (not by
// load progress), then the gameplay scene loaded at once.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace kes {

class Image;

class LoadingScene : public Component {
public:
    Ref<GameObject> video;
    Ref<Image> LoadingBar;
    float timetoWait = 0.5f;
    float value = 0.1f;

    static constexpr const char* kNextScene = "DevadiGamePlay";

    void start() override;
    // Every frame, after the fill sequences: loads gameplay once the bar is full.
    void lateUpdate() override;
    // Hides the video and runs one more fill sequence beside the first.
    void DisableVid();

private:
    Sequence fill();
    bool loadRequested_ = false;
};

}  // namespace kes
