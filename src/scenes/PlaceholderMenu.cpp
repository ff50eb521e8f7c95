/*
 * Draws a loading bar from summed frame time and asks for the gameplay scene once the time is up.
 * The builder hands the bar to the component, whose update fills it; registration only names the
 * builder.
 */
#include "scenes/PlaceholderMenu.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiFactory.h"

namespace kes {

using ui::at;

void PlaceholderLoading::start() {
    Time::setTimeScale(1.0f);
}

void PlaceholderLoading::update() {
    elapsed_ += Time::deltaTime();
    if (auto* b = bar.get()) b->setFillAmount(std::min(1.0f, elapsed_ / duration));
    // Summed frame times can stop a hair short of the duration, hence the small tolerance. The
    // flag keeps later frames from asking for the scene again.
    if (elapsed_ >= duration - 1e-4f && !loading_) {
        loading_ = true;
        engine().scenes().loadScene("DevadiGamePlay");
    }
}

void buildPlaceholderLoadingScene(Engine& engine) {
    auto* canvas = ui::canvas(engine, "LoadingCanvas");
    ui::panel(canvas, "Back", at({0.5f, 0.5f}, {0, 0}, {1280, 720}), rgb(0x05080c));
    ui::label(canvas, "Text", at({0.5f, 0.5f}, {0, 60}, {600, 70}), "Loading...", 44);
    ui::panel(canvas, "BarBack", at({0.5f, 0.5f}, {0, -30}, {620, 30}), rgb(0x2a3644));
    auto* loading = canvas->addComponent<PlaceholderLoading>();
    loading->bar = ui::fillImage(canvas, "Bar", at({0.5f, 0.5f}, {0, -30}, {620, 30}),
                                 FillMethod::Horizontal, 0.0f, rgb(0x3fb950));
}

void registerPlaceholderScenes(Engine& engine) {
    auto& scenes = engine.scenes();
    if (!scenes.isRegistered("Loading"))
        scenes.registerScene("Loading", buildPlaceholderLoadingScene);
}

}  // namespace kes
