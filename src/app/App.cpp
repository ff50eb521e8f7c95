#include "app/App.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "analytics/GameServices.h"
#include "app/ContentCheck.h"
#include "app/ScriptHooks.h"
#include "app/StoreCommand.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"
#include "scenes/SceneList.h"
#include "scripting/ScriptRunner.h"

namespace kes {

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

// SIGINT and SIGTERM end the run at the next frame, with the usual clean shutdown
// (the store flushed). The handlers go in before anything else starts, so a signal
// that comes while the game is still loading is not fatal either.
class StopOnSignal : public System {
public:
    explicit StopOnSignal(Engine& engine) : engine_(engine) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    void beginFrame(double) override {
        if (g_stop) engine_.requestQuit();
    }

private:
    Engine& engine_;
};

// Adds the systems every run has, in the order their beginFrame must run.
KeyValueStore* addCoreSystems(Engine& engine, const Options& options) {
    engine.addSystem(std::make_unique<StopOnSignal>(engine));
    engine.addSystem(std::make_unique<DeviceInput>());
    const auto folder = dataFolder(
        options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt);
    return engine.addSystem(KeyValueStore::open(storeFile(folder)));
}

// --level and --jet hand their choice over through the store, as the menu does.
void applySelections(KeyValueStore& store, const Options& options) {
    if (options.level) store.setInt(keys::kLevel, *options.level);
    if (options.jet) Preferences::SetCurrentPlayer(*options.jet);
    store.flush();
}

int runHeadless(Engine& engine, const Options& options) {
    HeadlessBackend backend(engine);
    const std::int64_t limit = options.frames.value_or(-1);
    for (std::int64_t i = 0; (limit < 0 || i < limit) && !engine.quitRequested(); ++i)
        backend.step();
    return 0;
}

}  // namespace

int runApp(const Options& options) {
    if (options.help) {
        printUsage(std::cout);
        return 0;
    }
    if (options.version) {
        std::cout << "kestrovane " << KESTROVANE_VERSION << "\n";
        return 0;
    }
    if (options.storeCommand) {
        const auto folder =
            dataFolder(options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir)
                                       : std::nullopt);
        return runStoreCommand(options.storeArgs, folder, std::cout, std::cerr);
    }

    Engine engine;
    if (options.seed) Random::seed(*options.seed);
    KeyValueStore* store = addCoreSystems(engine, options);
    registerAllScenes(engine);

    const std::string first = options.scene.value_or(kFirstScene);
    if (!engine.scenes().isRegistered(first)) {
        std::cerr << "kestrovane: unknown scene '" << first << "'\n";
        printUsage(std::cerr);
        return 2;
    }
    // Bad content stops the run before any scene reads it.
    if (!checkContent(std::cerr)) return 3;
    if (!addGameServices(engine, store->file().parent_path(), options.adsEnabled, std::cerr))
        return 3;
    applySelections(*store, options);
    RenderSettings::renderScale =
        std::clamp(store->getFloat(keys::kRenderScale, keys::kRenderScaleDefault), 0.25f, 1.0f);

    // The window comes up before the script so that a script can take screenshots.
    std::unique_ptr<SdlBackend> window;
    if (!options.headless) {
        WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.fullscreen = options.fullscreen;
        // A fixed number of frames renders the same pictures on any machine.
        if (options.frames) {
            wo.fixedFrameTime = 1.0 / 60.0;
            wo.vsync = false;
        }
        window = std::make_unique<SdlBackend>(engine, wo);
        std::string why;
        if (!window->open(&why)) {
            std::cerr << "kestrovane: cannot open a window (" << why << "); running headless\n";
            window.reset();
        }
    }
    std::function<std::string(const std::string&)> screenshotHook;
    if (window)
        screenshotHook = [w = window.get()](const std::string& path) {
            std::string why;
            return w->saveScreenshot(path, &why) ? std::string() : why;
        };

    ScriptRunner* runner = nullptr;
    if (options.script) {
        std::ifstream file(*options.script);
        if (!file) {
            std::cerr << "kestrovane: cannot read script '" << *options.script << "'\n";
            return 2;
        }
        std::ostringstream text;
        text << file.rdbuf();
        ParsedScript parsed = parseScript(text.str());
        if (!parsed.error.empty()) {
            std::cerr << "kestrovane: " << *options.script << ": " << parsed.error << "\n";
            return 2;
        }
        runner = engine.addSystem(std::make_unique<ScriptRunner>(
            engine, std::move(parsed.commands), makeScriptHooks(engine, screenshotHook), *store));
    }
    engine.scenes().loadScene(first);

    int code = 0;
    if (window)
        code = window->run(options.frames, options.screenshot);
    else
        code = runHeadless(engine, options);
    engine.shutdown();
    window.reset();
    if (runner) {
        if (!runner->finished()) {
            std::cerr << "kestrovane: the script did not finish\n";
            return 1;
        }
        if (runner->exitCode() != 0)
            std::cerr << "kestrovane: " << runner->message() << "\n";
        else
            std::cerr << "kestrovane: script passed\n";
        return runner->exitCode();
    }
    return code;
}

}  // namespace kes
