/*
 * On start, turns the spots worked out by cloudField into child clouds, so that moving this one
 * transform each frame carries the whole field. Spots whose template is empty or whose creation
 * fails are skipped and not counted.
 */
#include "enemies/CloudsGenerator.h"

#include "enemies/CloudField.h"
#include "platform/engine/Log.h"

namespace kes {

void CloudsGenerator::start() {
    count_ = 0;
    if (!HeightMap) {
        Log::error("CloudsGenerator '", gameObject().name(), "' has no height map");
        Log::info(count_);
        return;
    }
    const auto spots =
        cloudField(Density, StartPos, EndPos, *HeightMap, static_cast<int>(Prefabs.size()));
    for (const CloudSpot& spot : spots) {
        const Prefab& prefab = Prefabs[spot.prefab];
        if (!prefab) continue;
        GameObject* cloud = engine().instantiate(prefab, spot.position, glm::quat(1, 0, 0, 0));
        if (!cloud) continue;
        cloud->transform().setLocalScale(spot.scale);
        cloud->transform().setParent(&transform(), true);
        ++count_;
    }
    Log::info(count_);
}

void CloudsGenerator::update() {
    // World space keeps the drift along -Z whatever way this object is turned.
    transform().translate(glm::vec3(0.0f, 0.0f, -kDriftSpeed) * Time::deltaTime(), Space::World);
}

}  // namespace kes
