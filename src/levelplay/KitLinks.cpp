#include "levelplay/KitLinks.h"

#include "enemies/Target2.h"
#include "platform/engine/GameObject.h"

namespace kes::kit {

bool touchButtonHeld(std::string_view) { return false; }
bool touchButtonDown(std::string_view) { return false; }
void backToMainView() {}
void setFollowTarget(GameObject*) {}
Component* flightModelOf(GameObject*) { return nullptr; }

void removeMarker(GameObject* unit) {
    for (auto* marker : unit->getComponentsInChildren<Target2>(true)) marker->setEnabled(false);
}

}  // namespace kes::kit
