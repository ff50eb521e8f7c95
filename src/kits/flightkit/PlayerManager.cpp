/*
 * At start, passes the cockpit views of the display found on the jet or its children to the
 * scene's rig; lacking either, it does nothing.
 */
#include "kits/flightkit/PlayerManager.h"

#include "kits/flightkit/FlightHUD.h"
#include "kits/flightkit/ViewRig.h"
#include "platform/engine/Engine.h"

namespace kes {

void PlayerManager::start() {
    FlightHUD* hud = gameObject().getComponentInChildren<FlightHUD>(true);
    ViewRig* rig = engine().findObjectOfType<ViewRig>();
    if (!hud || !rig) return;
    for (const Ref<GameObject>& view : hud->CockpitCamera)
        if (GameObject* v = view.get()) rig->AddCamera(v);
}

}  // namespace kes
