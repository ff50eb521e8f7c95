#pragma once
// The sky's colours baked into the six faces of a cube around the viewer, so that drawing
// the sky costs one texture read per pixel instead of the gradient and the sun's glow.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace kes {

class Material;

struct SkyLook {
    glm::vec3 top{0.0f}, horizon{0.0f}, bottom{0.0f}, sun{0.0f};
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};  // toward the sun
    bool operator==(const SkyLook&) const = default;
};

// A "Sky" material's look (_TopColor, _HorizonColor, _BottomColor, _SunColor, _SunDirection).
SkyLook skyLookOf(const Material& sky);
// The sky's colour seen along a unit direction: top to horizon to bottom, plus the sun's
// disc and glow. May exceed 1 near the sun.
glm::vec3 skyColour(const SkyLook& look, glm::vec3 direction);
// The unit direction through the middle of texel (i, j) of a cube face (GL's face order
// +X, -X, +Y, -Y, +Z, -Z; rows from t = 0).
glm::vec3 skyCubeDirection(int face, int i, int j, int size);
// RGBA rows of the six faces, size x size each.
std::array<std::vector<std::uint8_t>, 6> skyCubeFaces(const SkyLook& look, int size);

}  // namespace kes
