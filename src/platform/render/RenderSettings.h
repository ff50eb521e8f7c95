#pragma once
// Scene-wide look: the sky material cameras clear to, ambient light and distance fog.
#include <memory>
#include <string>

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
    // The window is drawn by a software rasteriser (set by the window backend), where every
    // full-screen pass costs a large share of the frame. reset() leaves it.
    static bool softwareRasteriser;
    // Whether a GL renderer name is a software rasteriser's ("llvmpipe (LLVM 15.0.6, ...)").
    static bool isSoftwareRendererName(const std::string& name);
    // Back to the defaults (no sky, soft grey ambient, no fog).
    static void reset();
};

}  // namespace kes
