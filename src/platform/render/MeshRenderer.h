#pragma once
// Draws a mesh with a material at its object's transform.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace kes {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), sharedMaterial(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;
    // The material shared with other renderers.
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own material: a copy of the shared one made on first use.
    Material& material();
    // The material drawn: the own copy when one was made, else the shared one.
    const Material* drawnMaterial() const;
    // World-space box around the mesh.
    Bounds worldBounds() const;

    // Renderers that are shown, in the order they were shown.
    static const std::vector<MeshRenderer*>& visibleRenderers();
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    std::shared_ptr<Material> own_;
    const Material* ownSource_ = nullptr;
};

}  // namespace kes
