#include "scenes/BootScene.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiFactory.h"

namespace kes {

namespace {

// Shows the title for a few seconds, then opens the splash scene, or the menu while
// the game has no splash scene.
class BootDelay : public Component {
public:
    void start() override {
        Log::info("Kestrovane ", KESTROVANE_VERSION, " started");
        // Diagnostic lines are for development: a player's run keeps quiet from here on,
        // unless KESTROVANE_LOG is set.
        if (!std::getenv("KESTROVANE_LOG")) Log::setEnabled(false);
        startSequence(openFirstScene());
    }

private:
    Sequence openFirstScene() {
        co_await realSeconds(kBootSeconds);
        auto& scenes = engine().scenes();
        scenes.loadScene(scenes.isRegistered("splashGameScene") ? "splashGameScene"
                                                                : "DidivarovuDoda");
    }
    static constexpr double kBootSeconds = 6.0;
};

}  // namespace

void buildBootScene(Engine& engine) {
    using ui::at;
    auto* canvas = ui::canvas(engine, "BootCanvas");
    ui::panel(canvas, "Back", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), rgb(0x0e1822));
    ui::label(canvas, "Title", at({0.5f, 0.5f}, {0, 20}, {900, 100}), "KESTROVANE", 80,
              rgb(0xffc83a))
        ->bold = true;
    ui::label(canvas, "Version", at({0.5f, 0.5f}, {0, -60}, {600, 40}),
              std::string("version ") + KESTROVANE_VERSION, 24, rgb(0x8899aa));
    canvas->addComponent<BootDelay>();
}

}  // namespace kes
