#pragma once
// The gunner of a level unit that cannot aim with its body (a helicopter circling the
// player): it turns its gun toward the flown jet and fires while the jet is in range and
// the level runs.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class WeaponLauncher;

class TurretGunner : public Component {
public:
    Ref<WeaponLauncher> gun;
    float range = 450.0f;
    void update() override;
};

}  // namespace kes
