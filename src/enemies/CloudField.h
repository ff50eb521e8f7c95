#pragma once
// Where the clouds of a cloud field go: a jittered grid over a rectangle of the sky,
// thinned and sized by a height map.
#include <vector>

#include <glm/glm.hpp>

namespace kes {

class Texture2D;

// Clouds float at this world height.
inline constexpr float kCloudHeight = 150.0f;
// A green channel at or above this lets a cloud appear.
inline constexpr float kCloudCoverage = 0.75f;

struct CloudSpot {
    glm::vec3 position;
    glm::vec3 scale;
    int prefab;  // index into the templates
};

// Walks the grid from startPos to endPos (x and z) with steps scaled by density, reading
// the map's green channel for presence and its blue channel for size. The templates are
// picked with the game's random source; templateCount 0 places nothing. A walk that takes
// more than maxSteps steps (or a density that is not positive) is refused with an error in
// the log and places nothing.
std::vector<CloudSpot> cloudField(float density, const glm::vec3& startPos, const glm::vec3& endPos,
                                  const Texture2D& heightMap, int templateCount,
                                  long maxSteps = 2'000'000);

}  // namespace kes
