#include "scenes/SceneList.h"

#include "platform/engine/Engine.h"
#include "scenes/BootScene.h"
#include "scenes/EnemiesScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/PlaceholderMenu.h"

namespace kes {

void registerAllScenes(Engine& engine) {
    auto& scenes = engine.scenes();
    scenes.registerScene("boot", buildBootScene);
    registerGamePlayScenes(engine);
    scenes.registerScene("enemies", buildEnemiesScene);
    // Stand-ins: they step aside for real scenes registered above.
    registerPlaceholderScenes(engine);
}

}  // namespace kes
