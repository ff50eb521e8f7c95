#include "app/App.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>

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
#include "platform/input/InputMap.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppServices.h"
#include "platform/services/DateTime.h"
#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"
#include "scenes/SceneList.h"
#include "scripting/Recorder.h"
#include "scripting/ScriptRunner.h"
#include "startup/DeviceQuality.h"
#include "startup/StartupContent.h"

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

// KESTROVANE_READY_FILE names a file the game writes "ready" into once its first frame
// has run, so that whoever started it (a test, a supervisor) knows it is up without
// guessing how long that takes.
class ReadyNotice : public System {
public:
    void render() override {
        if (written_) return;
        written_ = true;
        if (const char* path = std::getenv("KESTROVANE_READY_FILE"))
            std::ofstream(path) << "ready\n";
    }

private:
    bool written_ = false;
};

// "now" starts at the real time (plus --clock-offset); headless it is a manual clock.
void startClock(Engine& engine, const Options& options) {
    DateTime::useSystemClock();
    if (options.headless) {
        DateTime::useManualClock(std::floor(DateTime::now()));
        engine.addSystem(std::make_unique<ManualClockTicker>());
    }
    DateTime::setOffset(options.clockOffset.value_or(0.0));
}

// A screenshot the command line asks for goes to an existing folder, as a new PNG or
// over a PNG; "" when it can.
std::string screenshotProblem(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(file);
    if (path.extension() != ".png" && path.extension() != ".PNG")
        return "'" + file + "' is not a .png file";
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "folder '" + folder.string() + "' does not exist";
    if (!isNewOrPng(path)) return "'" + file + "' exists and is not a PNG; it is left alone";
    return {};
}

bool writeUiDump(Engine& engine, const std::string& file) {
    std::ofstream out(file, std::ios::trunc);
    out << widgetTreeJson(engine);
    if (out) return true;
    std::cerr << "kestrovane: cannot write the widget tree to '" << file << "'\n";
    return false;
}

// Adds the systems every run has, in the order their beginFrame must run.
KeyValueStore* addCoreSystems(Engine& engine, const Options& options) {
    engine.addSystem(std::make_unique<StopOnSignal>(engine));
    engine.addSystem(std::make_unique<ReadyNotice>());
    startClock(engine, options);
    engine.addSystem(std::make_unique<DeviceInput>());
    const auto folder = dataFolder(
        options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt);
    return engine.addSystem(KeyValueStore::open(storeFile(folder)));
}

// --level, --jet and --effects hand their choice over through the store, as the menu does.
void applySelections(KeyValueStore& store, const Options& options) {
    if (options.level) store.setInt(keys::kLevel, *options.level);
    if (options.jet) Preferences::SetCurrentPlayer(*options.jet);
    if (options.effects) store.setInt(keys::kPostProcessing, *options.effects ? 1 : 0);
    store.flush();
}

// A replayed recording gives each frame's time; other runs step 1/60 s.
int runHeadless(Engine& engine, const Options& options, ScriptRunner* runner) {
    HeadlessBackend backend(engine);
    const std::int64_t limit = options.frames.value_or(-1);
    for (std::int64_t i = 0; (limit < 0 || i < limit) && !engine.quitRequested(); ++i) {
        const auto dt = runner ? runner->takeFrameTime() : std::nullopt;
        engine.frame(dt.value_or(backend.frameTime()));
    }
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

    if (options.listScenes) {
        Engine engine;
        registerAllScenes(engine);
        for (const auto& name : engine.scenes().registeredScenes()) std::cout << name << "\n";
        return 0;
    }
    // Problems with what the command line asks for are told before anything starts, on
    // stderr whatever the log says.
    if (options.screenshot)
        if (const std::string why = screenshotProblem(*options.screenshot); !why.empty()) {
            std::cerr << "kestrovane: cannot save the screenshot: " << why << "\n";
            return 2;
        }
    std::string scriptText;
    if (options.script) {
        std::error_code ec;
        if (std::filesystem::is_directory(*options.script, ec)) {
            std::cerr << "kestrovane: script '" << *options.script << "' is a folder, not a file\n";
            return 2;
        }
        std::ifstream file(*options.script);
        if (!file) {
            std::cerr << "kestrovane: cannot read script '" << *options.script << "'\n";
            return 2;
        }
        // Bounded, so that an endless source (a device such as /dev/zero) ends with an error
        // instead of filling memory; a day of recorded play is far below it.
        constexpr std::size_t kMaxScriptBytes = std::size_t{256} << 20;
        char chunk[1 << 16];
        while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
            scriptText.append(chunk, static_cast<std::size_t>(file.gcount()));
            if (scriptText.size() > kMaxScriptBytes) {
                std::cerr << "kestrovane: script '" << *options.script
                          << "' is larger than 256 MiB\n";
                return 2;
            }
        }
    }

    Engine engine;
    // A recording needs a known seed to replay: one is chosen when none is given.
    const std::uint32_t seed = options.seed.value_or(options.record ? std::random_device{}() : 0u);
    if (options.seed || options.record) Random::seed(seed);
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
    if (!addGameServices(engine, store->file().parent_path(), options.adsEnabled, std::cerr,
                         options.analyticsEnabled))
        return 3;
    if (options.fpsCap) engine.system<AppServices>()->setTargetFrameRate(*options.fpsCap);
    addFrameRateLabel(engine);
    applySelections(*store, options);
    // Scripts read the events logged since the run started; the game's sink still gets them.
    auto logged = std::make_shared<RecordingAnalyticsSink>(Analytics::sink());
    Analytics::setSink(logged);
    RenderSettings::renderScale =
        std::clamp(store->getFloat(keys::kRenderScale, keys::kRenderScaleDefault), 0.25f, 1.0f);

    // The window comes up before the script so that a script can take screenshots.
    std::unique_ptr<SdlBackend> window;
    if (!options.headless) {
        WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.fullscreen = options.fullscreen;
        wo.vsync = !options.fpsCap;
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
        ParsedScript parsed = parseScript(scriptText);
        if (!parsed.error.empty()) {
            std::cerr << "kestrovane: " << *options.script << ": " << parsed.error << "\n";
            return 2;
        }
        ScriptHookSetup setup;
        setup.screenshot = screenshotHook;
        setup.events = &logged->events;
        if (options.outputDir) setup.outputFolder = *options.outputDir;
        runner = engine.addSystem(std::make_unique<ScriptRunner>(
            engine, std::move(parsed.commands), makeScriptHooks(engine, std::move(setup)), *store));
    }
    if (options.record) {
        RecordingStart start;
        start.seed = seed;
        start.scene = first;
        start.level = store->getInt(keys::kLevel, 1);
        start.jet = Preferences::GetCurrentPlayer();
        auto* recorder = engine.addSystem(
            std::make_unique<Recorder>(*engine.system<DeviceInput>(), *options.record, start));
        if (!recorder->ok()) {
            std::cerr << "kestrovane: cannot write the recording '" << *options.record << "'\n";
            return 2;
        }
    }
    engine.scenes().loadScene(first);

    if (options.screenshot && !window) {
        std::cerr << "kestrovane: cannot save the screenshot: no window could be opened\n";
        return 2;
    }
    int code = 0;
    if (window)
        code = window->run(options.frames, options.screenshot);
    else
        code = runHeadless(engine, options, runner);
    if (code != 0 && options.screenshot) {
        std::cerr << "kestrovane: cannot save the screenshot to '" << *options.screenshot << "'\n";
        code = 2;
    }
    if (options.dumpUi && !writeUiDump(engine, *options.dumpUi)) code = 2;
    engine.shutdown();
    Analytics::setSink(logged->next());
    window.reset();
    if (runner) {
        if (!runner->finished()) {
            std::cerr << "kestrovane: the script did not finish\n";
            return 1;
        }
        if (runner->exitCode() != 0) {
            std::cerr << "kestrovane: " << runner->message() << "\n";
            return runner->exitCode();
        }
        std::cerr << "kestrovane: script passed\n";
    }
    return code;
}

}  // namespace kes
