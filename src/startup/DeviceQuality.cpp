/*
 * Reports device memory to analytics, sets a frame-rate target on mobile builds, and builds and
 * drives a frame-rate label. The label starts hidden: ShowFPS on it writes the text, and
 * FrameRateToggle on the canvas root switches it. The memory report and the mobile target are both
 * skipped when there is no current AppServices.
 */
#include "startup/DeviceQuality.h"

#include <cmath>
#include <limits>

#include "analytics/Events.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/DeviceInput.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppServices.h"
#include "platform/ui/UiFactory.h"

namespace kes {

void GraphicsQualityManager::start() {
    invoke(&GraphicsQualityManager::DetectDeviceGraphicsQuality, kProbeDelay);
}

void GraphicsQualityManager::DetectDeviceGraphicsQuality() {
    auto* app = AppServices::current();
    if (!app) return;
    Analytics::LogEvent(events::systemMemory(app->systemMemoryMegabytes()));
}

FPS60::FPS60() {
#if defined(__ANDROID__) || defined(KESTROVANE_MOBILE)
    if (auto* app = AppServices::current()) app->setTargetFrameRate(kMobileFrameRate);
#endif
}

int shownFramesPerSecond(float smoothedFrameTime) {
    // A frame time of 0 (the first frame of a run) would divide by zero.
    if (!(smoothedFrameTime > 0.0f)) return 0;
    // Rounded up: 0.016 s gives 62.5 and shows as 63.
    const double fps = std::ceil(1.0 / double(smoothedFrameTime));
    // Converting a double beyond the int range is undefined in C++, so a tiny frame time is
    // clamped first.
    return fps > double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                         : static_cast<int>(fps);
}

// The average starts at 0, so at a steady 0.02 s the first reading is near 500 and then falls
// towards 50.
void ShowFPS::update() {
    // Real frame time, so a paused game still shows its frame rate.
    deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (auto* t = fpsText.get()) t->text = std::to_string(shownFramesPerSecond(deltaTime));
}

void FrameRateToggle::update() {
    auto* in = DeviceInput::current();
    if (!in || !in->keyDown(Key::F3)) return;
    if (auto* l = label.get()) l->setActive(!l->activeSelf());
}

GameObject* addFrameRateLabel(Engine& engine) {
    GameObject* root = nullptr;
    engine.buildScope([&] {
        root = ui::canvas(engine, "FrameRateCanvas", 1000);
        Text* text = ui::label(root, "fpsText", ui::at({0, 1}, {12, -8}, {120, 36}), "", 24,
                               rgb(0x7dff7a), TextAnchor::MiddleLeft);
        text->outline = true;
        text->gameObject().addComponent<ShowFPS>()->fpsText = text;
        text->gameObject().setActive(false);
        // The toggle sits on the root because the label it switches starts inactive.
        root->addComponent<FrameRateToggle>()->label = &text->gameObject();
    });
    engine.dontDestroyOnLoad(root);
    return root;
}

}  // namespace kes
