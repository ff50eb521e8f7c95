#pragma once
// The desktop backend: an SDL window with a GL 3.3 core context, OpenAL sound and SDL
// input (keys, mouse, touches, game controllers) fed to DeviceInput before each frame.
// Under SDL_VIDEODRIVER=offscreen it draws into an invisible surface.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kes {

class Engine;
class GlRenderer;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool audio = true;
    // Seconds per frame given to the engine; 0 uses the real time between frames.
    double fixedFrameTime = 0.0;
    std::string title = "Kestrovane";
};

class SdlBackend {
public:
    SdlBackend(Engine& engine, WindowOptions options);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window, the GL context and sound, and adds the render, UI and audio
    // systems to the engine. False (with the reason) when no window can be made.
    bool open(std::string* error = nullptr);
    // Reads pending window and input events into DeviceInput; false once the player
    // closed the window or the process was asked to stop.
    bool pollEvents();
    // One frame: events, engine.frame(real time), present.
    void step();
    // The two halves of step(): events and engine.frame, then showing the frame.
    void frame();
    void present();
    // Swaps in the frame present() left drawing; the render system calls it before the next
    // frame draws.
    void showDrawnFrame();
    // Runs until quit, or `frames` frames; saves the last frame to screenshot when given.
    // Returns the exit code.
    int run(std::optional<std::int64_t> frames, std::optional<std::string> screenshot);

    // The last drawn frame as RGBA rows from the top.
    std::vector<std::uint8_t> readPixels(int* width, int* height) const;
    bool saveScreenshot(const std::string& path, std::string* error = nullptr) const;
    glm::ivec2 drawableSize() const;
    // The GL renderer string ("llvmpipe (...)").
    std::string rendererName() const;
    bool focused() const { return focused_; }
    GlRenderer* renderer() const { return renderer_; }

private:
    void handleFocus(bool focused);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
    WindowOptions options_;
    GlRenderer* renderer_ = nullptr;
    bool focused_ = true;
    bool quit_ = false;
    double lastTime_ = 0.0;
};

}  // namespace kes
