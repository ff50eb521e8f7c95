/*
 * Assembles the gameplay scene from a content record and registers its builder with the engine.
 * The two level controllers come first, because the jets, levels, checkpoint and camera rig built
 * after them are stored in their fields. The interface, reward dispatcher and effects come last
 * and receive those filled controllers.
 */
#include "scenes/GamePlayScene.h"

#include "aircraft/FlightView.h"
#include "aircraft/ValueLerp.h"
#include "enemies/CloudsContent.h"
#include "levelplay/GameManager.h"
#include "levelplay/LevelContent.h"
#include "levelplay/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GamePlayEffects.h"
#include "scenes/GamePlayHud.h"
#include "scenes/GamePlayUnits.h"
#include "scenes/PlayerJet.h"
#include "scenes/RewardPanels.h"

namespace kes {

// gameContent() is evaluated before the other overload starts, so a ContentError from it is logged
// with none of that overload's objects created.
void buildGamePlayScene(Engine& engine) {
    try {
        buildGamePlayScene(engine, gameContent());
    } catch (const ContentError& e) {
        Log::error("gameplay scene: ", e.what());
    }
}

void buildGamePlayScene(Engine& engine, const GameContent& content) {
    auto* controllers = engine.createObject("LevelControllers");
    auto* lm = controllers->addComponent<LevelManager>();
    auto* gm = controllers->addComponent<GameManager>();
    lm->gameManager = gm;
    gm->levelManager = lm;
    lm->respawnPlayer = true;
    // Pushed in the order of the Environment values 0, 1 and 2.
    for (int e = 0; e < 3; ++e) lm->skies.push_back(makeSkyMaterial(static_cast<Environment>(e)));

    for (const auto& jet : content.jets)
        lm->PlayerJets.push_back(buildPlayerJet(engine, jet, "Jet" + std::to_string(jet.index)));
    const auto& tutorial = content.levels.tutorial;
    // A separate jet, not one of PlayerJets. The record is picked by position in the list, so 2
    // means the third entry.
    lm->tutPlayer = buildPlayerJet(engine, content.jets.at(static_cast<std::size_t>(tutorial.jet)),
                                   "tutPlayer");
    auto* tutorialSpawn = engine.createObject("tutorialSpawnPoint");
    tutorialSpawn->transform().setPositionAndRotation(tutorial.spawnPoint.position,
                                                      quatFromEuler(tutorial.spawnPoint.euler));
    lm->tutorialSpawnPoint = tutorialSpawn;
    lm->level1checkPoint = buildCheckpoint(engine);
    // Content order is kept: level 1 is at index 0, as the interface also reads it.
    for (const auto& level : content.levels.levels)
        lm->myLevels.push_back(buildLevel(engine, level));

    // The chase camera rig; it finds the kept jet when the scene starts.
    auto* view = engine.createObject("FlightView");
    view->setTag("MainCamera");
    view->transform().setPositionAndRotation({0.0f, 160.0f, -40.0f},
                                             quatFromEuler({8.0f, 0.0f, 0.0f}));
    view->addComponent<Camera>()->farClipPlane = kPlayerViewDistance;
    view->addComponent<AudioListener>();
    auto* rig = view->addComponent<FlightView>();
    rig->Offset = {40.0f, 0.3f, 30.0f};
    gm->flightView = rig;
    // On an object made after the jets, so that it outlives them when the scene closes.
    view->addComponent<ValueLerp>();

    // Caught here so that a cloud content error costs only the clouds; further out, it would skip
    // the interface and effects too.
    try {
        makeCloudField(engine, cloudsContent());
    } catch (const ContentError& e) {
        Log::error("gameplay scene: ", e.what());
    }
    // Needs the jets and checkpoint in place: it hands its readouts to their components, and
    // without a checkpoint or tutorial jet it leaves out the waypoint marker.
    buildGamePlayInterface(engine, *lm, *gm, content);
    addGamePlayRewardDispatcher(engine, *gm);
    addGamePlayEffects(engine, *view, *lm, *gm, content);
}

void registerGamePlayScenes(Engine& engine) {
    auto& scenes = engine.scenes();
    scenes.registerScene(kGamePlaySceneName, [](Engine& e) { buildGamePlayScene(e); });
    registerEnvironmentScenes(engine);
}

}  // namespace kes
