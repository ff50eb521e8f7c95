// Frames per second of a window filled with nothing but the desert's sky at 1280 x 720
// (SDL offscreen driver unless one is set, 2 llvmpipe threads unless set): what the sky
// costs a pixel. Arg: 1 looks into the sun, 0 away from it; 2 clears to a plain colour
// instead, the floor any sky stands on.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"

namespace {

void BM_SkyFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    kes::Engine engine;
    kes::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.audio = false;
    auto backend = std::make_unique<kes::SdlBackend>(engine, o);
    std::string why;
    if (!backend->open(&why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine.buildScope([&] {
        auto* c = engine.createObject("Camera")->addComponent<kes::Camera>();
        c->clearFlags =
            state.range(0) == 2 ? kes::CameraClear::SolidColor : kes::CameraClear::Skybox;
        c->skybox = kes::makeSkyMaterial(kes::Environment::Desert);
        const glm::vec3 sun = glm::normalize(glm::vec3(c->skybox->getVector("_SunDirection")));
        const glm::vec3 along = glm::normalize(glm::vec3(sun.x, 0.0f, sun.z));
        c->transform().setRotation(kes::lookRotation(state.range(0) == 1 ? sun : -along));
    });
    for (int i = 0; i < 30; ++i) backend->step();
    for (auto _ : state) backend->step();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    engine.shutdown();
}
BENCHMARK(BM_SkyFrame)
    ->ArgName("view")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
