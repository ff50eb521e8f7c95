/*
 * Small bridges from level code to the touch input, the camera rig and flight components, each
 * looking its counterpart up at call time so that no links are stored here.
 */
#include "levelplay/KitLinks.h"

#include "aircraft/FlightView.h"
#include "enemies/Target2.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace kes::kit {

bool touchButtonHeld(std::string_view name) {
    // Without a running engine no button counts as held.
    if (!Engine::hasCurrent()) return false;
    const auto* touch = TouchInput::find(Engine::current());
    return touch && touch->button(name);
}

void backToMainView() {
    auto* rig = FlightView::instance;
    if (!rig || rig->CamerasList.size() < 2) return;
    GameObject* alternative = rig->CamerasList[1].get();
    if (!alternative || !alternative->activeInHierarchy()) return;
    // Both lists are indexed alike, but cameraComponents may be shorter, so its size is checked
    // separately.
    if (Camera* off = rig->cameraComponents.size() > 1 ? rig->cameraComponents[1].get() : nullptr)
        off->setEnabled(false);
    if (Camera* on = rig->cameraComponents.empty() ? nullptr : rig->cameraComponents[0].get())
        on->setEnabled(true);
}

void setFollowTarget(GameObject* jet) {
    if (auto* rig = FlightView::instance) rig->Target = jet;
}

Component* flightModelOf(GameObject* jet) {
    return jet ? jet->getComponent<FlightSystem>() : nullptr;
}

void removeMarker(GameObject* unit) {
    // The markers are switched off, not destroyed; unit must not be null.
    for (auto* marker : unit->getComponentsInChildren<Target2>(true)) marker->setEnabled(false);
}

}  // namespace kes::kit
