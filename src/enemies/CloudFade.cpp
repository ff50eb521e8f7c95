/*
 * Turns the camera's distance from each cloud puff into one of three states: disabled, drawn with
 * a faded material of its own, or drawn with the shared one. The puff list is cached and gathered
 * again when the number of the field's direct children changes.
 */
#include "enemies/CloudFade.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace kes {

float CloudFade::ellipsoidDistance(const Bounds& box, glm::vec3 point) {
    // The lower limit keeps a flat box from causing a division by zero.
    const glm::vec3 half = glm::max(box.size() * 0.5f, glm::vec3(1e-3f));
    return glm::length((point - box.center()) / half);
}

float CloudFade::fadeAt(float distance) {
    // Written as a negation so that a NaN distance also gives 0.
    if (!(distance > kGone)) return 0.0f;
    // At distance 1.8, halfway between the limits, t is 0.5 and so is the result.
    const float t = std::min((distance - kGone) / (kFull - kGone), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void CloudFade::gatherPuffs() {
    // The clouds are the field's children, each with its puff below it.
    puffs_.clear();
    std::vector<Transform*> open = transform().children();
    // An explicit stack reaches renderers at any depth.
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (auto* mr = t->gameObject().getComponent<MeshRenderer>()) puffs_.push_back({mr, {}});
        for (Transform* child : t->children()) open.push_back(child);
    }
    gatheredFrom_ = transform().children().size();
}

void CloudFade::lateUpdate() {
    if (!CloudMaterial) return;
    if (gatheredFrom_ != transform().children().size()) gatherPuffs();
    const Camera* camera = Camera::main();
    if (!camera) return;
    const glm::vec3 eye = camera->transform().position();
    const float alpha = CloudMaterial->color().a;
    for (Puff& p : puffs_) {
        MeshRenderer& mr = *p.renderer;
        const float fade = fadeAt(ellipsoidDistance(mr.worldBounds(), eye));
        if (fade <= 0.0f) {
            mr.setEnabled(false);
            continue;
        }
        if (fade >= 1.0f) {
            mr.sharedMaterial = CloudMaterial;
        } else {
            // Copied once per puff; afterwards only the colour is refreshed, from the shared
            // material.
            if (!p.faded) p.faded = std::make_shared<Material>(*CloudMaterial);
            Color c = CloudMaterial->color();
            c.a = alpha * fade;
            p.faded->setColor(c);
            mr.sharedMaterial = p.faded;
        }
        mr.setEnabled(true);
    }
}

}  // namespace kes
