#pragma once
// Records a game as a script: every device input with the frame it arrived in, every
// frame's time step, and in the header the seed, the starting scene and level. Run
// headless with a copy of the store the game started from, the script plays the game
// again exactly: the same store, the same analytics events, the same last frame.
//
// Each frame's inputs are written before a `step DT` line giving that frame's time; the
// script runner feeds them during the frame before, so that they arrive in the same frame.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"

namespace kes {

struct RecordingStart {
    std::uint32_t seed = 0;
    std::string scene;
    int level = 0;
    int jet = 0;
};

class Recorder : public System {
public:
    // `input` must be the engine's device input, added before the recorder.
    Recorder(DeviceInput& input, const std::string& file, const RecordingStart& start);
    ~Recorder() override;
    bool ok() const { return static_cast<bool>(out_); }
    std::int64_t frames() const { return frame_; }

    void beginFrame(double realDt) override;
    // Stops listening: the device input may be gone before the recorder is.
    void applicationQuit() override;

    // The script line of one input event.
    static std::string line(const InputEvent& e);

private:
    DeviceInput& input_;
    std::ofstream out_;
    std::vector<std::string> pending_;
    std::int64_t frame_ = 0;
    glm::ivec2 screen_{0, 0};
    bool gamepad_ = false;
};

}  // namespace kes
