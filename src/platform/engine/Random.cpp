/*
 * Draws every number from one shared Mersenne Twister, so a seed fixes the sequence and each draw
 * shifts those after it.
 */
#include "platform/engine/Random.h"

#include <cmath>

namespace kes {

std::mt19937& Random::engine() {
    static std::mt19937 generator(12345u);
    return generator;
}

void Random::seed(std::uint32_t seed) {
    engine().seed(seed);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine());
}

float Random::value() {
    auto& g = engine();
    return static_cast<float>(static_cast<double>(g() - g.min()) /
                              static_cast<double>(g.max() - g.min()));
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

glm::vec3 Random::insideUnitSphere() {
    // Points of the cube outside the sphere are redrawn, which keeps the density even; the number
    // of draws used therefore varies.
    for (;;) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace kes
