/*
 * Passes scene names to the engine's loader, and releases a video player's target texture on both
 * enable and disable, if the object has a player.
 */
#include "startup/OpenSceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/render/VideoPlayer.h"

namespace kes {

void OpenSceneManager::OpenScene(const std::string& name) {
    engine().scenes().loadScene(name);
}

void MANAGEfRAME::onEnable() {
    clearSurface();
}

void MANAGEfRAME::onDisable() {
    clearSurface();
}

void MANAGEfRAME::clearSurface() {
    if (auto* player = getComponent<VideoPlayer>()) player->releaseTargetTexture();
}

}  // namespace kes
