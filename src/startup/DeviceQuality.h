#pragma once
// The device's performance: the memory probe that reports to analytics, the frame-rate
// cap set at start-up, and the optional frame-rate label (F3 shows and hides it).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace kes {

class Engine;
class Text;

// Reports the device's memory 2 s (scaled) after it starts; changes no setting.
class GraphicsQualityManager : public Component {
public:
    static constexpr double kProbeDelay = 2.0;
    void start() override;
    void DetectDeviceGraphicsQuality();
};

// On a phone the target frame rate goes to 300 when created; on a desktop nothing is set
// (the frame rate there is vsync's, or --fps-cap's).
class FPS60 : public Component {
public:
    static constexpr int kMobileFrameRate = 300;
    FPS60();
};

// Frames per second, smoothed by a factor of 0.1 a frame.
class ShowFPS : public Component {
public:
    Ref<Text> fpsText;
    float deltaTime = 0.0f;  // smoothed frame time in seconds
    void update() override;
};

// The frames per second ShowFPS shows for a smoothed frame time (rounded up).
int shownFramesPerSecond(float smoothedFrameTime);

// Shows or hides its label when F3 is pressed, in whatever scene is open.
class FrameRateToggle : public Component {
public:
    Ref<GameObject> label;
    void update() override;
};

// A kept canvas with the frame-rate label, hidden until F3.
GameObject* addFrameRateLabel(Engine& engine);

}  // namespace kes
