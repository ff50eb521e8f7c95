// Frames per second of the showcase scene at 1280 x 720 (SDL offscreen driver unless one
// is set, 2 llvmpipe threads unless set), and resident memory after 600 frames of it.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "DrawnCounts.h"
#include "Resident.h"

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"
#include "scenes/ShowcaseScene.h"

namespace {

// One engine with its window and scene, built afresh for each benchmark call. Check ok before
// stepping: when the window fails to open, no scene is loaded and why holds the reason.
struct Showcase {
    kes::Engine engine;
    std::unique_ptr<kes::SdlBackend> backend;
    bool ok = false;
    std::string why;

    Showcase() {
        // The last argument 0 keeps a value already in the environment. Both variables must be set
        // before the backend opens, since SDL and the GL driver read them as they start up.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        engine.addSystem(std::make_unique<kes::DeviceInput>());
        kes::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        // With vsync on, the display's refresh rate would cap the figure.
        o.vsync = false;
        o.audio = false;
        backend = std::make_unique<kes::SdlBackend>(engine, o);
        ok = backend->open(&why);
        if (!ok) return;
        engine.scenes().registerScene("showcase", kes::buildShowcaseScene);
        engine.scenes().loadScene("showcase");
    }
    ~Showcase() {
        // The engine shuts down while the backend still exists, so whatever the scene releases can
        // still reach the window and its context. The engine object itself goes last, after the
        // backend that was built on it.
        engine.shutdown();
        backend.reset();
    }
};

void BM_ShowcaseFrame(benchmark::State& state) {
    Showcase s;
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) s.backend->step();  // shaders compiled, meshes uploaded
    for (auto _ : state) s.backend->step();
    // A rate counter is divided by the measured time: 90 frames in 3 seconds give 30. UseRealTime
    // below makes that wall time, which matters because software rendering also works on threads
    // other than this one.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    kes::bench::countDrawn(state, *s.backend);
    state.SetLabel(s.backend->rendererName());
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ShowcaseMemoryAfter600Frames(benchmark::State& state) {
    for (auto _ : state) {
        Showcase s;
        if (!s.ok) {
            state.SkipWithError(s.why.c_str());
            return;
        }
        // What the window and GL context alone take, for comparison.
        state.counters["rss_window_MB"] = kes::bench::residentMegabytes();
        for (int i = 0; i < 600; ++i) s.backend->step();
        state.counters["rss_MB"] = kes::bench::residentMegabytes();
    }
}
// A single iteration, because resident memory belongs to the whole process: a second scene would
// be measured on top of what the first left behind.
BENCHMARK(BM_ShowcaseMemoryAfter600Frames)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
