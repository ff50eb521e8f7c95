// Frame cost of a crowded flight range, headless: the player's jet behind the chase camera,
// enemy aircraft hunting it and rounds in flight at all times (Args: aircraft, rounds).
#include <benchmark/benchmark.h>

#include <cmath>

#include "kits/flightkit/AIController.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/Projectile.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/input/DeviceInput.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/RangeScene.h"

using namespace kes;

namespace {

// Keeps `count` rounds crossing the range: whenever fewer fly, fires more across it.
class Barrage : public Component {
public:
    int count = 200;
    void update() override {
        int flying = static_cast<int>(engine().findObjectsOfType<Projectile>().size());
        for (; flying < count; ++flying) {
            const float a = Random::range(0.0f, 6.2831853f);
            const glm::vec3 from(std::cos(a) * 900.0f, Random::range(100.0f, 220.0f),
                                 300.0f + std::sin(a) * 900.0f);
            const glm::vec3 across = glm::vec3(0.0f, 160.0f, 300.0f) - from;
            GameObject* round = engine().createObject("Round");
            round->transform().setPositionAndRotation(from, lookRotation(glm::normalize(across)));
            auto* p = round->addComponent<Projectile>();
            p->Speed = 400.0f;
            p->LifeTime = 4.0f;
            p->BlastSize = 0.0f;
        }
    }
};

void BM_RangeFrame(benchmark::State& state) {
    Random::seed(7);
    Engine engine;
    engine.addSystem(std::make_unique<DeviceInput>());
    engine.addSystem(KeyValueStore::inMemory());
    RangeOptions options;
    options.enemyAircraft = static_cast<int>(state.range(0));
    options.interface = false;
    engine.buildScope([&] { buildRange(engine, options); });
    // Everything outlives the barrage, so the crowd stays the same and the range never
    // restarts mid-run.
    for (DamageManager* dm : engine.findObjectsOfType<DamageManager>()) dm->HP = 1e9f;
    engine.createObject("Barrage")->addComponent<Barrage>()->count =
        static_cast<int>(state.range(1));
    HeadlessBackend backend(engine);
    backend.run(240);  // the barrage fills up and the fight settles in

    for (auto _ : state) backend.step();

    state.counters["projectiles"] =
        static_cast<double>(engine.findObjectsOfType<Projectile>().size());
    state.counters["aircraft"] =
        static_cast<double>(engine.findObjectsOfType<AIController>().size());
    state.counters["colliders"] = PhysicsWorld::of(engine).colliderCount();
}
// Growth with the aircraft (200 rounds), then with the rounds (50 aircraft).
BENCHMARK(BM_RangeFrame)
    ->ArgNames({"aircraft", "rounds"})
    ->Args({0, 200})
    ->Args({25, 200})
    ->Args({50, 200})
    ->Args({100, 200})
    ->Args({200, 200})
    ->Args({50, 50})
    ->Args({50, 100})
    ->Args({50, 400})
    ->Args({50, 800})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
