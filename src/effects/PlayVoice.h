#pragma once
// Up to three voice lines, one after another: each line is an object whose audio source
// plays when it is shown, and each is shown its own delay (game time) after the one before.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class PlayVoice : public Component {
public:
    Ref<GameObject> Sound1;
    float waitForSound1 = 0.0f;
    Ref<GameObject> Sound2;
    float waitForSound2 = 0.0f;
    Ref<GameObject> Sound3;
    float waitForSound3 = 0.0f;

    void start() override;
    Sequence playLines();
};

}  // namespace kes
