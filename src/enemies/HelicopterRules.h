#pragma once
// The arithmetic of the helicopter movement rules, apart from the components so that
// tests can check each rule at its bounds.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kes::helicopter {

// Attackers low over the sea floor of the deep levels climb above the player instead.
inline constexpr float kLowAltitude = -547.0f;

// Vertical offset of an attacker's goal point from the player: -30, or 3 at or below
// kLowAltitude.
float attackerTargetHeight(float worldHeight);

// The point targetDistance from the player against the attacker's heading.
glm::vec3 attackerGoal(const glm::vec3& player, const glm::vec3& forward, float targetHeight,
                       float targetDistance);

// Compass bearing in degrees from `from` to `to` (0 along +Z, 90 along +X).
float bearingDegrees(const glm::vec3& from, const glm::vec3& to);

// One easing a base guard does in a frame: its world height or its size toward a value.
struct BaseGuardEase {
    enum class Kind { Height, Size };
    Kind kind;
    float value;
    bool operator==(const BaseGuardEase&) const = default;
};

// The eases of the base guard's distance bands, in the order they apply, for distance d
// to the player, the guard's height relative to its parent and the player's world height.
// Every bound is strict, so a distance on a bound leaves that band out.
std::vector<BaseGuardEase> baseGuardEases(float distance, float localHeight, float targetHeight);

}  // namespace kes::helicopter
