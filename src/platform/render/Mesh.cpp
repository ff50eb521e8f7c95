/*
 * Derives a mesh's normals and box from its arrays, checks that the arrays agree, and passes its
 * GPU names on for freeing when it dies.
 */
#include "platform/render/Mesh.h"

#include <limits>

namespace kes {

// The names are queued here, not deleted. Those of another context are dropped, because in the
// current one the same numbers may belong to other objects.
Mesh::~Mesh() {
    if (gpu_.context == 0 || gpu_.context != detail::gpuContext()) return;
    auto& g = detail::gpuGarbage();
    if (gpu_.vertexBuffer) g.buffers.push_back(gpu_.vertexBuffer);
    if (gpu_.indexBuffer) g.buffers.push_back(gpu_.indexBuffer);
    if (gpu_.vertexArray) g.vertexArrays.push_back(gpu_.vertexArray);
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left at full length, which is twice the triangle's area, so that large triangles weigh
        // more in the shared normal.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex whose sum is zero, such as one in no triangle, gets an upward normal instead of
        // a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    ++version_;
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // The box starts inside out, so the first vertex sets both ends.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = {lo, hi};
}

bool Mesh::valid(std::string* why) const {
    auto fail = [&](const char* msg) {
        if (why) *why = msg;
        return false;
    };
    if (indices.size() % 3) return fail("index count is not a multiple of 3");
    if (!normals.empty() && normals.size() != vertices.size())
        return fail("normals and vertices differ in count");
    if (!colors.empty() && colors.size() != vertices.size())
        return fail("colours and vertices differ in count");
    if (!uv.empty() && uv.size() != vertices.size()) return fail("uv and vertices differ in count");
    for (auto i : indices)
        if (i >= vertices.size()) return fail("index out of range");
    return true;
}

}  // namespace kes
