/*
 * Builds the title screen on one canvas, which also carries the start-up components, so they live
 * as long as it does.
 */
#include "scenes/BootScene.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiFactory.h"
#include "startup/DeviceQuality.h"
#include "startup/LoadLevel.h"

namespace kes {

void buildBootScene(Engine& engine) {
    using ui::at;
    auto* canvas = ui::canvas(engine, "BootCanvas");
    ui::image(canvas, "Back", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), nullptr, rgb(0x0e1822));
    ui::label(canvas, "Title", at({0.5f, 0.5f}, {0, 20}, {900, 100}), "KESTROVANE", 80,
              rgb(0xffc83a))
        ->bold = true;
    // The std::string on the left makes + join text, since two bare literals can't be added.
    ui::label(canvas, "Version", at({0.5f, 0.5f}, {0, -60}, {600, 40}),
              std::string("version ") + KESTROVANE_VERSION, 24, rgb(0x8899aa));
    canvas->addComponent<LoadLevel>();
    canvas->addComponent<FPS60>();
    canvas->addComponent<GraphicsQualityManager>();
}

}  // namespace kes
