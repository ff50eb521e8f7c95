/*
 * Hands full-image draws and pixel reads to the current render system's renderer, which is looked
 * up again on each call. With no renderer, nothing is drawn and a read gives null.
 */
#include "platform/render/Graphics.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderer.h"

namespace kes {

namespace {
GlRenderer* activeRenderer() {
    auto* sys = RenderSystem::current();
    return sys ? sys->renderer() : nullptr;
}
}  // namespace

void Graphics::blit(Texture& source, RenderTexture& destination, const Material* material,
                    int pass) {
    // Without a renderer no pixel changes, but the destination is still told that it was drawn.
    if (auto* r = activeRenderer())
        r->blit(source, &destination, material, pass);
    else
        destination.noteDrawn();
}

void Graphics::blitToScreen(Texture& source, const Material* material, int pass) {
    if (auto* r = activeRenderer()) r->blit(source, nullptr, material, pass);
}

bool Graphics::available() {
    return activeRenderer() != nullptr;
}

std::shared_ptr<Texture2D> Graphics::readPixels(RenderTexture& source) {
    auto* r = activeRenderer();
    if (!r) return nullptr;
    int w = 0, h = 0;
    // Fills w and h, so it must come before the texture of that size.
    auto bytes = r->readPixels(&source, &w, &h);
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->data() = std::move(bytes);
    tex->apply();
    return tex;
}

}  // namespace kes
