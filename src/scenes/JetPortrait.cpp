/*
 * Draws a mesh into a square texture with a small software rasteriser. jetPortrait copies the mesh
 * data and gives the texture a paint callback; when that runs, draw turns the vertices, fits them
 * to the square and fills the triangles through a depth buffer. The projection is parallel, so z
 * decides only what hides what, not how large it looks. The buffer belongs to a single call, so a
 * repaint starts afresh.
 */
#include "scenes/JetPortrait.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/ui/Sprite.h"

namespace kes {

namespace {

// What a portrait is drawn from: the mesh's shape and colours.
struct Model {
    // indices are read in threes; colors count only if there is exactly one per vertex.
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Color> colors;
};

void draw(const Model& mesh, int size, Texture2D* texture) {
    if (mesh.vertices.empty()) return;
    // Three-quarter view from ahead, above and to the left.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(25.0f), glm::vec3(1, 0, 0)) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(140.0f), glm::vec3(0, 1, 0));
    std::vector<glm::vec3> p(mesh.vertices.size());
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i] = glm::vec3(turn * glm::vec4(mesh.vertices[i], 1.0f));
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
    }
    const glm::vec2 extent(hi.x - lo.x, hi.y - lo.y);
    // One scale for both axes keeps the proportions and fills 90 percent of the longer side: at
    // size 256 an extent of 16 by 8 gives 14.4, a picture of 230.4 by 115.2 pixels. The 1e-3 floor
    // prevents a division by zero when all points coincide on screen.
    const float scale = 0.9f * static_cast<float>(size) / std::max({extent.x, extent.y, 1e-3f});
    const glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    for (glm::vec3& v : p) {
        const glm::vec2 s = (glm::vec2(v) - centre) * scale + glm::vec2(size * 0.5f);
        v = glm::vec3(s, v.z);
    }
    // Larger z is nearer, so starting at the lowest float lets the first triangle over a pixel
    // win.
    std::vector<float> depth(static_cast<std::size_t>(size * size),
                             std::numeric_limits<float>::lowest());
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, 0.6f));
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1],
                            ic = mesh.indices[t + 2];
        // A triangle that names a vertex outside the array is dropped, and the rest of the mesh is
        // still drawn.
        if (ia >= p.size() || ib >= p.size() || ic >= p.size()) continue;
        const glm::vec3 a = p[ia], b = p[ib], c = p[ic];
        // Twice the signed area on screen. The sign is kept because the weights below are divided
        // by it, which makes them positive inside the triangle for either winding; edge-on
        // triangles are skipped before that division.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs(area) < 1e-6f) continue;
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        if (n.z < 0.0f) n = -n;  // both faces lit alike: the meshes are not all wound one way
        // Runs from 0.45 facing away from the light to 1.0 facing it, so no face goes black.
        const float shade = 0.45f + 0.55f * std::max(0.0f, glm::dot(n, light));
        // The first corner's colour fills the whole triangle.
        Color base = mesh.colors.size() == mesh.vertices.size() ? mesh.colors[ia] : colors::white;
        const Color lit{base.r * shade, base.g * shade, base.b * shade, 1.0f};
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x})))),
                  x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})))),
                  y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y})))),
                  y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Sampled at the pixel's centre. The three weights sum to 1, and a negative one
                // means the centre lies outside.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& d = depth[static_cast<std::size_t>(y * size + x)];
                // On equal depth the triangle drawn earlier stays.
                if (z <= d) continue;
                d = z;
                texture->setPixel(x, y, lit);
            }
    }
}

}  // namespace

// The callback holds the copied Model through a shared pointer, so it can run after the mesh
// passed in is gone.
std::shared_ptr<Sprite> jetPortrait(const Mesh& mesh, int size) {
    // Drawn when first shown (most portraits wait for a panel that may never open), and
    // again whenever its pixels are needed after the driver took its copy.
    auto model = std::make_shared<const Model>(Model{mesh.vertices, mesh.indices, mesh.colors});
    auto texture = Texture2D::painted(size, size, colors::clear,
                                      [model, size](Texture2D& t) { draw(*model, size, &t); });
    return Sprite::create(texture, glm::vec4(0), "Jet portrait");
}

}  // namespace kes
