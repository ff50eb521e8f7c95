/*
 * Pure functions that turn positions and distances into goals, bearings and eases; they keep no
 * state, and the helicopter components apply the results.
 */
#include "enemies/HelicopterRules.h"

#include <algorithm>
#include <cmath>

namespace kes::helicopter {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

float attackerTargetHeight(float worldHeight) {
    return worldHeight > kLowAltitude ? -30.0f : 3.0f;
}

glm::vec3 attackerGoal(const glm::vec3& player, const glm::vec3& forward, float targetHeight,
                       float targetDistance) {
    return player + glm::vec3(0.0f, targetHeight, 0.0f) - forward * targetDistance;
}

float bearingDegrees(const glm::vec3& from, const glm::vec3& to) {
    // x comes first in atan2, which puts 0 along +Z; the result runs from -180 to 180, so a point
    // along -X gives -90.
    return std::atan2(to.x - from.x, to.z - from.z) * kDegreesPerRadian;
}

// The bands overlap: at d = 90, local height 25 and target height 200 the list is size 0.35, then
// height 130. At d = 750 it is size 0.45 alone, and at exactly 800 it is empty.
std::vector<BaseGuardEase> baseGuardEases(float d, float localHeight, float targetHeight) {
    using K = BaseGuardEase::Kind;
    std::vector<BaseGuardEase> eases;
    if (d > 800.0f) {
        if (localHeight > 20.0f) eases.push_back({K::Height, targetHeight - 700.0f});
        eases.push_back({K::Size, 0.7f});
    }
    if (d > 500.0f && d < 800.0f) eases.push_back({K::Size, 0.45f});
    if (d > 400.0f && d < 500.0f) eases.push_back({K::Size, 0.4f});
    if (d < 400.0f) eases.push_back({K::Size, 0.35f});
    if (d < 100.0f)
        eases.push_back(
            {K::Height, localHeight > 20.0f ? targetHeight - 70.0f : targetHeight + 70.0f});
    if (d > 100.0f && d < 700.0f) eases.push_back({K::Height, targetHeight});
    return eases;
}

}  // namespace kes::helicopter
