#pragma once
// The one uniform random source of the game, seedable for tests and --seed.
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace kes {

class Random {
public:
    static void seed(std::uint32_t seed);
    // Integer in [minInclusive, maxExclusive); min when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();
    static glm::vec3 insideUnitSphere();
    static glm::vec2 insideUnitCircle();

private:
    static std::mt19937& engine();
};

}  // namespace kes
