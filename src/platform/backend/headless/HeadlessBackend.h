#pragma once
// The headless backend: no window, no sound, a manual clock. Every frame is exactly
// frameTime long, so a run is the same every time and a level takes milliseconds.
#include <cstdint>
#include <functional>

namespace kes {

class Engine;

class HeadlessBackend {
public:
    explicit HeadlessBackend(Engine& engine, double frameTime = 1.0 / 60.0)
        : engine_(engine), frameTime_(frameTime) {}

    double frameTime() const { return frameTime_; }
    // Runs one frame of frameTime.
    void step();
    // Runs n frames, or fewer if the game asks to quit.
    void run(std::int64_t frames);
    // Runs frames until done() is true or maxFrames pass; returns whether done() held.
    bool runUntil(const std::function<bool()>& done, std::int64_t maxFrames);

private:
    Engine& engine_;
    double frameTime_;
};

}  // namespace kes
