/*
 * Holds the scene-wide look as static state with its starting values, and restores the look on
 * reset while the render scale and the software rasteriser flag keep theirs.
 */
#include "platform/render/RenderSettings.h"

namespace kes {

std::shared_ptr<Material> RenderSettings::skybox;
Color RenderSettings::ambientLight{0.42f, 0.45f, 0.50f, 1.0f};
bool RenderSettings::fog = false;
FogMode RenderSettings::fogMode = FogMode::Linear;
Color RenderSettings::fogColor{0.7f, 0.78f, 0.86f, 1.0f};
float RenderSettings::fogStartDistance = 300.0f;
float RenderSettings::fogEndDistance = 2500.0f;
float RenderSettings::fogDensity = 0.001f;
float RenderSettings::renderScale = 1.0f;
bool RenderSettings::softwareRasteriser = false;

// Matches case-sensitively anywhere in the name, so version text around the word does no harm.
bool RenderSettings::isSoftwareRendererName(const std::string& name) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

// These values repeat the initialisers above, so a changed default has to be changed in both
// places.
void RenderSettings::reset() {
    skybox.reset();
    ambientLight = {0.42f, 0.45f, 0.50f, 1.0f};
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.7f, 0.78f, 0.86f, 1.0f};
    fogStartDistance = 300.0f;
    fogEndDistance = 2500.0f;
    fogDensity = 0.001f;
}

}  // namespace kes
