#include "levelplay/KitLinks.h"

#include "enemies/Target2.h"
#include "platform/engine/Engine.h"
#include "platform/flightkit/FlightSystem.h"
#include "platform/input/TouchInput.h"

namespace kes::kit {

bool touchButtonHeld(std::string_view name) {
    if (!Engine::hasCurrent()) return false;
    const auto* touch = TouchInput::find(Engine::current());
    return touch && touch->button(name);
}

void backToMainView() {}
void setFollowTarget(GameObject*) {}

Component* flightModelOf(GameObject* jet) { return jet ? jet->getComponent<FlightSystem>() : nullptr; }

void removeMarker(GameObject* unit) {
    for (auto* marker : unit->getComponentsInChildren<Target2>(true)) marker->setEnabled(false);
}

}  // namespace kes::kit
