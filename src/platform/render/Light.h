#pragma once
// Lights for the "Lit" and "Water" shaders: up to four directional lights (the sun) and
// eight point lights per frame, brightest first.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace kes {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = colors::white;
    float intensity = 1.0f;
    float range = 10.0f;  // point lights only

    // Lights that are shown.
    static const std::vector<Light*>& activeLights();
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace kes
