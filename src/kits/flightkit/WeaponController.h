#pragma once
// The weapons of one aircraft: its launchers in a list (index 0 is the gun) and the one
// selected. The fire calls do nothing for a selection outside the list or an empty slot.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class WeaponLauncher;

class WeaponController : public Component {
public:
    // Scene data; when left empty, the launchers on the aircraft and its children in order.
    std::vector<Ref<WeaponLauncher>> WeaponLists;
    int CurrentWeapon = 0;

    // Fires the selected launcher.
    void LaunchWeapon();
    // Fires the gun (launcher 0), provided the selection is a valid launcher.
    void LaunchWeaponGun();
    // Selects the next launcher, wrapping round.
    void SwitchWeapon();
    WeaponLauncher* launcher(int index) const;
    WeaponLauncher* currentLauncher() const { return launcher(CurrentWeapon); }

    void awake() override;
};

}  // namespace kes
