#pragma once
// A tap counter for checking touch input: a double tap within 0.5 s shows `Button` for
// one frame.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class TouchCounter : public Component {
public:
    Ref<Text> TouchCount;
    Ref<GameObject> Button;
    int tapCount = 0;
    Ref<Text> TapCount;
    int OnOffButton = 2;
    Ref<Text> OnoFF;

    void update() override;
    void lateUpdate() override;
    void resetTaps() { tapCount = 0; }
};

}  // namespace kes
