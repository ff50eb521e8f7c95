/*
 * Ties scene names to the functions that build them, so that a scene can be asked for by name. The
 * name in kFirstScene has to be among them. The gameplay scenes are added by their own function.
 */
#include "scenes/SceneList.h"

#include "enemies/Blast.h"
#include "platform/engine/Engine.h"
#include "scenes/BootScene.h"
#include "scenes/EnemiesScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MenuScene.h"
#include "scenes/RangeScene.h"
#include "scenes/RewardPanels.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/SplashGameScene.h"

namespace kes {

void registerAllScenes(Engine& engine) {
    // Taken by reference, so the registrations land in the engine's own list.
    auto& scenes = engine.scenes();
    // Kills anywhere in the game leave the enemies' blasts rather than the kit's bare flash.
    installBlasts();
    scenes.registerScene("boot", buildBootScene);
    scenes.registerScene("splashGameScene", buildSplashGameScene);
    scenes.registerScene("Loading", buildLoadingScene);
    scenes.registerScene("DidivarovuDoda", buildMenuScene);
    registerGamePlayScenes(engine);
    scenes.registerScene("enemies", buildEnemiesScene);
    scenes.registerScene("showcase", buildShowcaseScene);
    scenes.registerScene("range", buildRangeScene);
    scenes.registerScene("rewards", buildRewardsScene);
}

}  // namespace kes
