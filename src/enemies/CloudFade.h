#pragma once
// Clouds near the camera thin out as it closes in and are not drawn once it is inside them:
// a puff right in front of the camera would otherwise be a white wall across the view, and
// the dearest thing on screen. Farther clouds are left exactly as they are.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace kes {

class MeshRenderer;

class CloudFade : public Component {
public:
    // The field's shared cloud material: what a puff draws with outside the fade.
    std::shared_ptr<Material> CloudMaterial;

    // Distances measured on the puff's box: 1 on the ellipsoid inscribed in it, 2 twice as
    // far out along the same line. Gone up to kGone, whole from kFull.
    static constexpr float kGone = 1.2f;
    static constexpr float kFull = 2.4f;
    static float ellipsoidDistance(const Bounds& box, glm::vec3 point);
    // The share of its alpha a puff keeps at that distance (0..1, smooth).
    static float fadeAt(float distance);

    void lateUpdate() override;

private:
    struct Puff {
        MeshRenderer* renderer = nullptr;
        std::shared_ptr<Material> faded;  // made the first time the puff fades
    };
    void gatherPuffs();
    std::vector<Puff> puffs_;
    std::size_t gatheredFrom_ = 0;
};

}  // namespace kes
