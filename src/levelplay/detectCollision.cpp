/*
 * Passes the entry of an object tagged Player on to the level manager, if there is one.
 */
#include "levelplay/detectCollision.h"

#include "levelplay/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace kes {

void detectCollision::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* lm = LevelManager::Instance) lm->shootingTut();
}

}  // namespace kes
