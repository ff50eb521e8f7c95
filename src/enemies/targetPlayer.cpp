/*
 * Turns its object toward the player's current position every frame.
 */
#include "enemies/targetPlayer.h"

namespace kes {

void targetPlayer::update() {
    if (GameObject* target = player.get()) transform().lookAt(target->transform().position());
}

}  // namespace kes
