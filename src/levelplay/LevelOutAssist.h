#pragma once
// Levelling help for the keyboard: once the player has steered with the keys, letting go of
// them eases the jet back to wings level and nose level (the flight model's simple control),
// so a newcomer who over-steered can always recover. Stick, gamepad and scripted flying
// are left as they are.
#include "platform/engine/Component.h"

namespace kes {

class LevelOutAssist : public Component {
public:
    void update() override;

private:
    bool steeredByKeys_ = false;
};

}  // namespace kes
