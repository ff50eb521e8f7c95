#pragma once
// Scene-wide look: the sky material cameras clear to, ambient light and distance fog.
#include <memory>

#include "platform/render/Color.h"
#include "platform/render/Material.h"

namespace kes {

enum class FogMode { Linear, Exponential };

struct RenderSettings {
    // A "Sky" material; cameras that clear to the sky use backgroundColor while it is null.
    static std::shared_ptr<Material> skybox;
    static Color ambientLight;
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogStartDistance, fogEndDistance, fogDensity;
    // Share of the window's width and height the cameras that draw on the window draw at
    // (scaled up when shown); the interface is always drawn at full size. 1 draws directly.
    // The player's setting: reset() leaves it.
    static float renderScale;
    // Back to the defaults (no sky, soft grey ambient, no fog).
    static void reset();
};

}  // namespace kes
