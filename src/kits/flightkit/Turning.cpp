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
    const glm::quat arc = glm::angleAxis(angle, glm::normalize(axis));
    return rotateTowards(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), arc, maxDegrees) * from;
}

}  // namespace kes
