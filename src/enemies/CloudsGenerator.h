#pragma once
// Fills a rectangle of the sky with clouds chosen by a height map when the scene starts,
// then slides the whole field backward at a steady 100 units per second.
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"

namespace kes {

class CloudsGenerator : public Component {
public:
    // Spacing scale of the cloud grid.
    float Density = 2.0f;
    // Cloud templates, one picked at random per cloud.
    std::vector<Prefab> Prefabs;
    // Corners of the field; x and z are used.
    glm::vec3 StartPos{0.0f, 0.0f, 0.0f};
    glm::vec3 EndPos{100.0f, 0.0f, 100.0f};
    // Green: where clouds may appear; blue: cloud size.
    std::shared_ptr<Texture2D> HeightMap;

    static constexpr float kDriftSpeed = 100.0f;

    // Clouds made when the scene started.
    int cloudCount() const { return count_; }

    void start() override;
    void update() override;

private:
    int count_ = 0;
};

}  // namespace kes
