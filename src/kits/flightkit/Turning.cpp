#include "kits/flightkit/Turning.h"

#include <algorithm>
#include <cmath>

namespace kes {

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    if (maxDegrees <= 0.0f) return from;
    glm::quat target = to;
    float cosHalf = glm::dot(from, target);
    if (cosHalf < 0.0f) {
        target = -target;
        cosHalf = -cosHalf;
    }
    const float angle = glm::degrees(2.0f * std::acos(std::min(cosHalf, 1.0f)));
    if (angle <= maxDegrees) return glm::normalize(target);
    return glm::normalize(glm::slerp(from, target, maxDegrees / angle));
}

glm::vec3 turnToward(glm::vec3 from, glm::vec3 to, float maxDegrees, glm::vec3 axisIfOpposite) {
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (glm::degrees(angle) <= maxDegrees) return to;
    glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-5f) axis = axisIfOpposite;
    // Written out so that a half turn keeps to the given axis: rounded, its real part could
    // come out just below zero and send the turn the other way round.
    const float half = 0.5f * angle;
    const glm::quat arc(std::max(std::cos(half), 0.0f), glm::normalize(axis) * std::sin(half));
    return rotateTowards(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), arc, maxDegrees) * from;
}

}  // namespace kes
