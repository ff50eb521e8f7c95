#pragma once
// Draws the frame: video players into their textures, then each enabled camera in depth
// order with its post-processing, into the window or its target, then the engine's overlay
// pass (the interface) through the renderer's screen painter. Without a renderer (headless)
// it does nothing.
#include <functional>
#include <memory>

#include "platform/engine/Engine.h"

namespace kes {

class GlRenderer;

class RenderSystem : public System {
public:
    // A null renderer makes a system that draws nothing.
    explicit RenderSystem(std::unique_ptr<GlRenderer> renderer = nullptr);
    ~RenderSystem() override;
    // The render system of the current engine, or nullptr.
    static RenderSystem* current();
    // The GPU renderer, or nullptr headless.
    GlRenderer* renderer() const { return renderer_.get(); }

    // Frees the renderer while its GL context is still current (the backend closing).
    void releaseRenderer();

    // Called once a frame just before its first drawing (after the cameras' draw lists are
    // made and the seas' waves baked). The window's backend shows the previous frame there
    // rather than straight after drawing it, so that a software renderer rasterises that frame
    // while the next one's events, game logic and preparation run.
    void setBeforeDrawing(std::function<void()> show) { beforeDrawing_ = std::move(show); }

    void render() override;
    // Frames drawn so far.
    std::int64_t framesDrawn() const { return frames_; }

private:
    std::unique_ptr<GlRenderer> renderer_;
    std::function<void()> beforeDrawing_;
    std::int64_t frames_ = 0;
};

}  // namespace kes
