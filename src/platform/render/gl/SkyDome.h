#pragma once
// The sky as coloured meshes around the viewer: a dome carrying the gradient and the sun's
// glow, and a fan of rings round the sun carrying its disc, added on top. Their colours are worked
// out once per look, so drawing the sky costs no more per pixel than passing a colour through.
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
// The sky's colour seen along a unit direction: the gradient plus the sun's light.
// May exceed 1 near the sun.
glm::vec3 skyColour(const SkyLook& look, glm::vec3 direction);
// Top to horizon to bottom alone.
glm::vec3 skyGradient(const SkyLook& look, glm::vec3 direction);
// The sun's disc and glow alone, added to the gradient.
glm::vec3 sunLight(const SkyLook& look, glm::vec3 direction);

struct SkyVertex {
    glm::vec3 direction;  // unit
    glm::vec3 colour;
};
// Triangles of unit directions, each corner carrying the colour seen along it; between the
// corners the colour is interpolated straight across the triangle.
struct SkyMesh {
    std::vector<SkyVertex> vertices;
    std::vector<std::uint32_t> indices;
    // The dome's bands of triangles between two rings, from the nadir up: where each begins in
    // `indices` and the height (y of a unit direction) of its upper ring. Below the horizon a
    // band's triangles reach no higher than that ring (their chords bow downward), so drawing
    // from one band on leaves out only views lower than the band before it.
    struct Band {
        float top;
        std::uint32_t firstIndex;
    };
    std::vector<Band> bands;
};
// Where the first of a dome's bands reaching above `y` (below the horizon) begins: the indices
// from there on cover every direction higher than y. 0 (all of them) for a y at or above the
// horizon, or when no band does.
std::uint32_t firstIndexAbove(const std::vector<SkyMesh::Band>& bands, float y);

// The dome followed by the sun's disc in one mesh, as the renderer draws them: the first
// `domeIndices` of its indices, and its bands, are the dome's.
struct SkyWithSun {
    SkyMesh mesh;
    std::size_t domeIndices = 0;
};
SkyWithSun skyWithSun(const SkyLook& look);

// Which of a sky mesh's triangles can cover a pixel of one view (`viewProj`; directions are
// drawn at w = 0 on the far plane). Left out are those with all three corners past one side
// of the view, and those with all three below `below`, the height of a unit direction under
// which the sky is cut off: none of such a triangle's points reaches the view, so what is
// drawn is unchanged.
class SkyInView {
public:
    SkyInView(const std::vector<SkyVertex>& vertices, const glm::mat4& viewProj, float below);
    // Appends to `out` those of the triangles of indices [first, end) that can show.
    void append(const std::vector<std::uint32_t>& indices, std::size_t first, std::size_t end,
                std::vector<std::uint32_t>& out) const;

private:
    std::vector<std::uint8_t> past_;  // for each vertex, a bit for each side it lies past
};

// The gradient and the glow: rings of equal elevation, closest where the gradient turns
// fastest (at the horizon, where it goes through the square root of the height; one ring
// lies on the horizon itself) and where the glow curves, crossed by meridians closest round
// the sun.
SkyMesh skyDomeMesh(const SkyLook& look);
// The disc: rings round the sun, closest at its edge, out to where it fades below a step of
// the display; empty when the sun gives no light.
SkyMesh sunMesh(const SkyLook& look);

}  // namespace kes
