#pragma once
// Full-image drawing for post-processing and render textures. Every call does nothing
// in a headless run.
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace kes {

class Graphics {
public:
    // Draws source over the whole destination through a material pass ("Blit" copy when
    // material is null). The material reads source as "_MainTex".
    static void blit(Texture& source, RenderTexture& destination,
                     const Material* material = nullptr, int pass = 0);
    // The same into the window, for the last step of a window camera's effects.
    static void blitToScreen(Texture& source, const Material* material = nullptr, int pass = 0);
    // Whether a GPU renderer is drawing (false headless).
    static bool available();
    // Reads a render texture's pixels back to the CPU; nullptr headless.
    static std::shared_ptr<Texture2D> readPixels(RenderTexture& source);
};

}  // namespace kes
