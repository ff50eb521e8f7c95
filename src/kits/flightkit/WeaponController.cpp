/*
 * Keeps a list of launchers and routes the fire calls through launcher(), whose range check turns
 * a bad index into null.
 */
#include "kits/flightkit/WeaponController.h"

#include "kits/flightkit/WeaponLauncher.h"
#include "platform/engine/GameObject.h"

namespace kes {

void WeaponController::awake() {
    if (!WeaponLists.empty()) return;
    for (WeaponLauncher* l : gameObject().getComponentsInChildren<WeaponLauncher>(true))
        WeaponLists.emplace_back(l);
}

WeaponLauncher* WeaponController::launcher(int index) const {
    if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return nullptr;
    return WeaponLists[static_cast<std::size_t>(index)].get();
}

void WeaponController::LaunchWeapon() {
    if (WeaponLauncher* l = currentLauncher()) l->Shoot();
}

void WeaponController::LaunchWeaponGun() {
    // With CurrentWeapon at 5 in a list of two, the gun stays silent as well, although launcher 0
    // exists.
    if (!currentLauncher()) return;
    if (WeaponLauncher* gun = launcher(0)) gun->Shoot();
}

void WeaponController::SwitchWeapon() {
    if (WeaponLists.empty()) return;
    // With three launchers, 2 becomes (2 + 1) % 3 = 0; the check above keeps the divisor from
    // being zero.
    CurrentWeapon = (CurrentWeapon + 1) % static_cast<int>(WeaponLists.size());
}

}  // namespace kes
