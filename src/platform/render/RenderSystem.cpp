/*
 * Draws one frame for each call of render(): due video title cards first, so cameras can show the
 * new pictures, then the cameras in the order given, then the overlay on top. A camera draws
 * straight to its target unless it has active effects or a reduced scale; then it goes through
 * temporary textures. The renderer is owned here, and once it is released render() only runs the
 * beforeDrawing_ callback.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenPainter.h"
#include "platform/render/VideoPlayer.h"
#include "platform/render/gl/GlRenderer.h"

namespace kes {

RenderSystem::RenderSystem(std::unique_ptr<GlRenderer> renderer) : renderer_(std::move(renderer)) {}
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::current() {
    if (!Engine::hasCurrent()) return nullptr;
    return Engine::current().system<RenderSystem>();
}

void RenderSystem::releaseRenderer() {
    renderer_.reset();
}

void RenderSystem::render() {
    if (!renderer_) {
        if (beforeDrawing_) beforeDrawing_();
        return;
    }
    GlRenderer& r = *renderer_;
    r.beginFrame(Screen::size(), Engine::current().time().realtimeSinceStartup, beforeDrawing_);

    // Video runs at 30 pictures a second, as a film would; a released texture is drawn again.
    for (VideoPlayer* v : VideoPlayer::enabledNow()) {
        if (!v->isActiveAndEnabled() || v->destroyed() || !v->targetTexture || !v->drawsTitleCard)
            continue;
        // A negative drawnTime forces a first drawing. The absolute difference also catches time
        // jumping backwards, and the 1e-6 lets a step of 1/30 s that rounds slightly short count.
        // Drawn at 2.00 s, a card is skipped at 2.02 and due at 2.04.
        const bool due =
            v->drawnTime < 0.0 || std::abs(v->time() - v->drawnTime) >= 1.0 / 30.0 - 1e-6;
        if (!due && v->targetTexture->created()) continue;
        r.renderTitleCard(*v->targetTexture, v->time());
        v->drawnTime = v->time();
    }

    const auto cameras = Camera::allCameras();
    // With no camera on the window the interface still draws on a clean black frame.
    bool windowCleared = false;
    for (Camera* cam : cameras) windowCleared |= !cam->targetTexture;
    if (!windowCleared) r.clearWindow(colors::black);
    for (Camera* cam : cameras) {
        std::vector<PostProcessEffect*> effects;
        for (auto* e : cam->gameObject().getComponents<PostProcessEffect>())
            if (e->isActiveAndEnabled()) effects.push_back(e);
        RenderTexture* target = cam->targetTexture.get();
        // Below full scale a window camera draws into a smaller picture shown stretched; only
        // one that paints the whole window, so that what it is shown over does not matter.
        const float scale = std::clamp(RenderSettings::renderScale, 0.25f, 1.0f);
        const bool wholeWindow =
            cam->rect == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f) &&
            (cam->clearFlags == CameraClear::Skybox || cam->clearFlags == CameraClear::SolidColor);
        const bool scaled = !target && scale < 0.999f && wholeWindow;
        if (effects.empty() && !scaled) {
            r.renderCamera(*cam, target);
            continue;
        }
        int w = target ? target->width() : r.screenSize().x;
        int h = target ? target->height() : r.screenSize().y;
        if (scaled) {
            // At scale 0.5 a 1280x720 window gives 640x360; the floor of 1 keeps a tiny window
            // from rounding to an empty texture.
            w = std::max(1, static_cast<int>(std::lround(w * scale)));
            h = std::max(1, static_cast<int>(std::lround(h * scale)));
        }
        auto source = RenderTexture::getTemporary(w, h, true);
        r.renderCamera(*cam, source.get());
        bool drawn = false;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            // The last effect may draw on the window itself, which saves a texture and a copy; if
            // it returns false, the ordinary path below runs it.
            if (i + 1 == effects.size() && !target && effects[i]->onRenderImageToScreen(*source)) {
                drawn = true;
                break;
            }
            auto destination = RenderTexture::getTemporary(w, h, false);
            effects[i]->onRenderImage(*source, *destination);
            // Released only after the effect has read it, so a camera holds at most two
            // temporaries however long its chain.
            RenderTexture::releaseTemporary(source);
            source = destination;
        }
        // With scaling but no effects, source is still the camera's own picture, and this copy
        // stretches it over the window.
        if (!drawn) r.blit(*source, target, nullptr, 0);
        RenderTexture::releaseTemporary(source);
    }
    if (auto* overlay = Engine::current().system<OverlayPass>()) overlay->paintOverlay(r);
    r.endFrame();
    ++frames_;
}

}  // namespace kes
