// Headless cost of one frame of the gameplay scene at its busiest: level 24 with every
// enemy alive (second wave released), the player's jet flying, the interface built.
#include <benchmark/benchmark.h>

#include "kits/flightkit/DamageManager.h"
#include "levelplay/LevelManager.h"
#include "levelplay/Timers.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneList.h"

using namespace kes;

namespace {

void BM_GamePlayFrameLevel24(benchmark::State& state) {
    Log::setEnabled(false);
    Random::seed(24);
    Engine engine;
    auto* store = engine.addSystem(KeyValueStore::inMemory());
    store->setInt(keys::kLevel, 24);
    store->setInt(keys::kLevelNo1Tut, 1);
    registerAllScenes(engine);
    HeadlessBackend backend(engine);
    engine.scenes().loadScene(kGamePlaySceneName);
    backend.run(5 * 60);  // the level's units are out and the interface is up
    auto* level = LevelManager::Instance;
    level->enableSecondaryEnemies();
    // Nothing may end the level while it is measured.
    if (auto* jet = level->Player.get())
        if (auto* damage = jet->getComponent<DamageManager>()) damage->HP = 1e9f;
    if (Timers::instance) Timers::instance->timess = 1 << 30;
    backend.run(30);
    for (auto _ : state) backend.step();
    state.counters["enemies"] =
        static_cast<double>(level->currentRecord().totalEnimies - level->totalKills);
    state.counters["objects"] = static_cast<double>(engine.objects().size());
    Log::setEnabled(true);
}
BENCHMARK(BM_GamePlayFrameLevel24)->Unit(benchmark::kMicrosecond);

}  // namespace
