/*
 * Chooses the material a renderer draws with, boxes its mesh in world space and keeps the
 * process-wide list of enabled renderers. A copy made by material() is what drawnMaterial() gives
 * until the shared material is swapped.
 */
#include "platform/render/MeshRenderer.h"

#include <limits>

#include "platform/engine/Transform.h"

namespace kes {

Material& MeshRenderer::material() {
    // A new shared material since the copy was made means the scene swapped it: copy again.
    if (!own_ || ownSource_ != sharedMaterial.get()) {
        // Replacing the copy loses the changes made to the old one and can leave earlier
        // references to it dangling.
        own_ = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
        ownSource_ = sharedMaterial.get();
    }
    return *own_;
}

const Material* MeshRenderer::drawnMaterial() const {
    if (own_ && ownSource_ == sharedMaterial.get()) return own_.get();
    return sharedMaterial.get();
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {transform().position(), transform().position()};
    const Bounds b = mesh->bounds();
    const glm::mat4 m = transform().localToWorldMatrix();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // The bits of i pick the corner: 5 is max x, min y, max z. Under a rotation a different corner
    // may become the outermost, so all eight are moved.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                               (i & 4) ? b.max.z : b.min.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {lo, hi};
}

}  // namespace kes

namespace kes {

namespace {
std::vector<MeshRenderer*>& visible() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::visibleRenderers() {
    return visible();
}
void MeshRenderer::onEnable() {
    std::erase(visible(), this);
    visible().push_back(this);
}
void MeshRenderer::onDisable() {
    std::erase(visible(), this);
}
void MeshRenderer::onDestroy() {
    std::erase(visible(), this);
}

}  // namespace kes
