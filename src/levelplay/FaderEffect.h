#pragma once
// The fade shown at each tutorial step change: the picture darkens and clears again over
// 0.8 s of game time, then hides its object.
#include "platform/engine/Component.h"

namespace kes {

class FaderEffect : public Component {
public:
    float duration = 0.8f;
    void onEnable() override;
    void update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace kes
