#pragma once
// The one way the kits, the enemies and the scripts reach the level they fly in: whether
// it is over, the kill, fail and health reports, and which jet the player flies. A level
// registers its answers with its engine for as long as their owner component lives (it
// drops the registration in onDestroy). With none registered a level never ends, nothing
// is counted, and the player's jet is looked up (the flight test range, bare scenes).
#include "platform/engine/Registry.h"

namespace kes {

class Engine;
class GameObject;

class FlightLevel {
public:
    virtual ~FlightLevel() = default;

    // The level-over latch (`LevelManager.isComp`): enemies stop attacking, the player's
    // loss no longer fails the level.
    virtual bool isComp() const { return false; }
    virtual void setComp() {}
    // The level's fail request (`GameManager.GameOver()`); it ignores repeats itself.
    virtual void gameOver() {}
    // Kill report: a unit's DamageManager, not the player's, reached zero hit points.
    virtual void unitDestroyed(GameObject& /*unit*/) {}
    // A ground target was struck by an object tagged "Bullet" and destroyed. For a target
    // marked IsPlayer the kit has already called gameOver(); level play counts the others
    // as kills and pays coins for both.
    virtual void targetDestroyed(GameObject& /*target*/, bool /*isPlayer*/) {}
    // The player's hit points, every frame, as a percentage of those at the start.
    virtual void playerHealth(float /*percent*/) {}
    // The jet the player flies now, looked up afresh on every call so that a jet swapped
    // in mid-level is found at once; nullptr when there is none. Unless the level knows
    // better: the object of the active PlayerManager, else the active object tagged
    // "Player".
    virtual GameObject* playerJet(const Engine& engine) const { return lookUpPlayerJet(engine); }
    static GameObject* lookUpPlayerJet(const Engine& engine);

    // The level registered with `engine`, or one that never ends.
    static FlightLevel& of(const Engine& engine);
    // Registers `level` with `engine` until the handle is reset or dropped.
    [[nodiscard]] static Registry::Registration registerWith(Engine& engine, FlightLevel& level);
};

}  // namespace kes
