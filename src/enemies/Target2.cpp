/*
 * Raises an event when enabled and another when disabled, and answers position and distance
 * queries from the current transform.
 */
#include "enemies/Target2.h"

namespace kes {

float Target2::GetDistanceFromCamera(glm::vec3 cameraPosition) const {
    return glm::distance(cameraPosition, targetPosition());
}

glm::vec3 Target2::targetPosition() const {
    return transform().position();
}

void Target2::assignMarker(IndicatorMarker* marker) {
    // The cast gives null for a null marker or one that is not an Indicator2, so either leaves the
    // target without a marker.
    indicator = dynamic_cast<Indicator2*>(marker);
}

void Target2::onEnable() {
    TargetStateEvent::raise(*this, true);
}

void Target2::onDisable() {
    TargetStateEvent::raise(*this, false);
}

}  // namespace kes
