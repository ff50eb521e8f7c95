#pragma once
// Triangle meshes with positions, normals, vertex colours and texture coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace kes {

struct Bounds {
    glm::vec3 min{0.0f}, max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    bool contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
};

// Where the renderer keeps a mesh's GPU side; freed with the mesh.
struct MeshGpu {
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    int indexCount = 0;                 // indices uploaded (bad triangles dropped)
    std::uint64_t uploadedVersion = 0;  // the arrays' version on the GPU
    std::uint64_t context = 0;          // the GL context the names belong to
};

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;      // one per vertex; empty = recalculated when drawn
    std::vector<Color> colors;           // one per vertex; empty = white
    std::vector<glm::vec2> uv;           // one per vertex; empty = (0, 0)
    std::vector<std::uint32_t> indices;  // three per triangle
    // A coarser stand-in drawn instead once the mesh is farther than `distantFrom` times its
    // own size (a far puff or tree looks the same with a tenth of the vertices); the stand-in
    // may have one of its own, farther out.
    std::shared_ptr<Mesh> distant;
    float distantFrom = 0.0f;

    ~Mesh();
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Smooth normals from the triangles that share each vertex.
    void recalculateNormals();
    void recalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // Call after changing the arrays so the renderer uploads them again.
    void markChanged() {
        ++version_;
        recalculateBounds();
    }
    std::uint64_t version() const { return version_; }
    // Checks the arrays agree in length and every index is in range.
    bool valid(std::string* why = nullptr) const;

    MeshGpu& gpu() { return gpu_; }

private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
    MeshGpu gpu_;
};

}  // namespace kes
