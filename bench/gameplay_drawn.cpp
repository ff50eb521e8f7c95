// The gameplay scene of a level (24, the busiest; 1 over the sea; 7 over the desert) drawn at 1280
// x 720 (SDL offscreen driver unless one is set, 2 llvmpipe threads unless set): frames per second,
// and per frame the draw calls, vertices sent and shaded and pixels shaded, with post-processing
// off or on; what post-processing costs a frame in the green and desert levels; resident memory
// after 600 frames.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "DrawnCounts.h"
#include "Resident.h"

#include "aircraft/FlightView.h"
#include "effects/MobilePostProcessing.h"
#include "kits/flightkit/DamageManager.h"
#include "levelplay/LevelManager.h"
#include "levelplay/Timers.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneList.h"

using namespace kes;

namespace {

struct DrawnLevel {
    Engine engine;
    std::unique_ptr<SdlBackend> backend;
    bool ok = false;
    std::string why;

    // view: how many times the view is switched from the chase camera (1 is the cockpit).
    DrawnLevel(int level, bool postProcessing, int view = 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        Log::setEnabled(false);
        Random::seed(24);
        auto* store = engine.addSystem(KeyValueStore::inMemory());
        store->setInt(keys::kLevel, level);
        store->setInt(keys::kLevelNo1Tut, 1);
        store->setInt(keys::kPostProcessing, postProcessing ? 1 : 0);
        registerAllScenes(engine);
        WindowOptions o;
        o.vsync = false;
        o.audio = false;
        o.fixedFrameTime = 1.0 / 60.0;
        backend = std::make_unique<SdlBackend>(engine, o);
        ok = backend->open(&why);
        if (!ok) return;
        engine.scenes().loadScene(kGamePlaySceneName);
        // The level's units are out and the interface is up; nothing may end the level.
        for (int i = 0; i < 5 * 60; ++i) backend->step();
        if (auto* level = LevelManager::Instance) {
            level->enableSecondaryEnemies();
            if (auto* jet = level->Player.get())
                if (auto* damage = jet->getComponent<DamageManager>()) damage->HP = 1e9f;
        }
        if (Timers::instance) Timers::instance->timess = 1 << 30;
        if (FlightView::instance)
            for (int i = 0; i < view; ++i) FlightView::instance->SwitchCameras();
        for (int i = 0; i < 30; ++i) backend->step();
    }
    ~DrawnLevel() {
        engine.shutdown();
        backend.reset();
        Log::setEnabled(true);
    }
};

// Args: the level, frames drawn per measurement, render scale in percent, post-processing
// off (0) or on (1), view (0 chase, 1 cockpit).
void BM_GamePlayDrawn(benchmark::State& state) {
    RenderSettings::renderScale = float(state.range(2)) / 100.0f;
    DrawnLevel s(static_cast<int>(state.range(0)), state.range(3) != 0,
                 static_cast<int>(state.range(4)));
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    const auto frames = static_cast<int>(state.range(1));
    for (auto _ : state)
        for (int i = 0; i < frames; ++i) s.backend->step();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()) * frames, benchmark::Counter::kIsRate);
    kes::bench::countDrawn(state, *s.backend);
    RenderSettings::renderScale = 1.0f;
    state.SetLabel(s.backend->rendererName());
}
BENCHMARK(BM_GamePlayDrawn)
    ->ArgNames({"level", "frames", "scale%", "fx", "view"})
    ->Args({24, 300, 100, 0, 0})
    ->Args({1, 300, 100, 0, 0})
    ->Args({7, 300, 100, 0, 0})
    ->Args({24, 300, 100, 1, 0})
    ->Args({7, 300, 100, 1, 0})
    ->Args({24, 300, 100, 0, 1})
    ->Args({1, 300, 100, 0, 1})
    ->Args({24, 300, 75, 0, 0})
    ->Args({24, 300, 50, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// What post-processing costs a frame: the level's own effect (green or desert) turned off and on
// in alternating runs of frames in one level, so both figures see the same scene. Args: the level,
// frames per run.
void BM_PostProcessingCost(benchmark::State& state) {
    DrawnLevel s(static_cast<int>(state.range(0)), true);
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    MobilePostProcessing* effect = nullptr;
    for (auto* e : s.engine.findObjectsOfType<MobilePostProcessing>())
        if (e->isActiveAndEnabled()) effect = e;
    if (!effect) {
        state.SkipWithError("the level has no post-processing");
        return;
    }
    const auto frames = static_cast<int>(state.range(1));
    using clock = std::chrono::steady_clock;
    double off = 0, on = 0;
    for (auto _ : state) {
        for (bool enabled : {false, true}) {
            effect->setEnabled(enabled);
            s.backend->step();  // the switch itself is not timed
            const auto t0 = clock::now();
            for (int i = 0; i < frames; ++i) s.backend->step();
            (enabled ? on : off) += std::chrono::duration<double>(clock::now() - t0).count();
        }
    }
    const double n = double(state.iterations()) * frames;
    const double offMs = 1000.0 * off / n, onMs = 1000.0 * on / n;
    state.counters["fps_off"] = 1000.0 / offMs;
    state.counters["fps_on"] = 1000.0 / onMs;
    state.counters["cost_ms"] = onMs - offMs;
    // The share of the frame rate lost: 1 - fps_on / fps_off.
    state.counters["cost%"] = 100.0 * (1.0 - offMs / onMs);
    state.SetLabel(s.backend->rendererName());
}
BENCHMARK(BM_PostProcessingCost)
    ->ArgNames({"level", "frames"})
    ->Args({24, 150})
    ->Args({7, 150})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4);

void BM_GamePlayMemoryAfter600FramesLevel24(benchmark::State& state) {
    for (auto _ : state) {
        DrawnLevel s(24, false);
        if (!s.ok) {
            state.SkipWithError(s.why.c_str());
            return;
        }
        for (int i = 0; i < 600 - 330; ++i) s.backend->step();
        state.counters["rss_MB"] = kes::bench::residentMegabytes();
    }
}
BENCHMARK(BM_GamePlayMemoryAfter600FramesLevel24)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
