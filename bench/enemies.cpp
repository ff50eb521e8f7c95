// Per-frame cost of the enemies: helicopters hunting the player, target markers drawn for
// every marked enemy, and the cloud field laid out at scene start.
#include <benchmark/benchmark.h>

#include "enemies/CloudField.h"
#include "enemies/CloudsContent.h"
#include "enemies/HelicopterAIFly.h"
#include "enemies/MarkerHud.h"
#include "enemies/Target2.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/indicators/IndicatorManager.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace kes;

namespace {

// A level that knows its player's jet, as level play's does.
struct LevelWithJet : FlightLevel {
    // Set by the benchmark once the jet exists; while it is null, the level has no player jet to
    // report.
    GameObject* jet = nullptr;
    GameObject* playerJet(const Engine&) const override { return jet; }
};

void BM_HelicoptersHunting(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    LevelWithJet level;
    level.jet = engine.createObject("Jet");
    level.jet->setTag("Player");
    // The level has its jet before it is registered, so a component asking for the player never
    // meets a null one. Being declared last, the registration also goes first at the end, before
    // the level and the engine it refers to.
    const auto registration = FlightLevel::registerWith(engine, level);
    for (int i = 0; i < count; ++i) {
        auto* o = engine.createObject("Helicopter");
        // No two helicopters share a place: number 0 starts at (40, -20, 0), number 299 at (339,
        // -20, 2990).
        o->transform().setPosition({40.0f + i, -20.0f, 10.0f * i});
        o->addComponent<HelicopterAIFly>();
    }
    // One untimed frame, so that work done only on the first frame stays out of the average.
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
    state.SetLabel(std::to_string(count) + " helicopters");
}

void BM_MarkersDrawn(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    IndicatorManager* manager = nullptr;
    // The manager pointer is filled in through the capture and stays valid afterwards, because the
    // engine owns the objects built here and outlives the loop.
    engine.buildScope([&] {
        GameObject* eye = engine.createObject("Main Camera");
        eye->setTag("MainCamera");
        eye->addComponent<Camera>();
        GameObject* hud = engine.createObject("HUD");
        hud->addComponent<RectTransform>();
        hud->addComponent<Canvas>();
        manager = buildMarkerHud(engine, hud);
    });
    // The library may call this function several times while it settles on an iteration count; a
    // fixed seed gives each call the same targets.
    Random::seed(5);
    engine.buildScope([&] {
        for (int i = 0; i < count; ++i) {
            // Half ahead (boxes), half all around (mostly arrows).
            glm::vec3 at = Random::insideUnitSphere() * 800.0f;
            // Even targets drop the sphere point and take one 200 units along z, within 40
            // sideways and 20 up or down; odd ones keep theirs. With 10 targets that makes five of
            // each.
            if (i % 2 == 0)
                at = {Random::range(-40.0f, 40.0f), Random::range(-20.0f, 20.0f), 200.0f};
            auto* o = engine.createObject("Enemy");
            o->transform().setPosition(at);
            o->addComponent<Target2>();
        }
    });
    // The manager is called directly instead of through a whole frame, so the timing holds the
    // markers alone. The first pass is left out of it.
    manager->drawIndicators();
    for (auto _ : state) manager->drawIndicators();
    state.SetLabel(std::to_string(count) + " marked targets");
}

void BM_CloudFieldLayout(benchmark::State& state) {
    CloudsContent content;  // the shipped defaults
    const auto map = makeCloudHeightMap(content.heightMap);
    Random::seed(9);
    std::size_t clouds = 0;
    for (auto _ : state) {
        // The height map is built once above the loop, so only the layout is timed. The label
        // reports the count from the last pass.
        auto spots = cloudField(content.density, content.startPos, content.endPos, *map, 4);
        clouds = spots.size();
        benchmark::DoNotOptimize(spots.data());
    }
    state.SetLabel(std::to_string(clouds) + " clouds");
}

}  // namespace

BENCHMARK(BM_HelicoptersHunting)->Arg(10)->Arg(30)->Arg(100)->Arg(300);
BENCHMARK(BM_MarkersDrawn)->Arg(10)->Arg(30)->Arg(100)->Arg(300);
BENCHMARK(BM_CloudFieldLayout);
