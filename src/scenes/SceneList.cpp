#include "scenes/SceneList.h"

#include "platform/engine/Engine.h"
#include "scenes/BootScene.h"

namespace kes {

void registerAllScenes(Engine& engine) {
    auto& scenes = engine.scenes();
    scenes.registerScene("boot", buildBootScene);
}

}  // namespace kes
