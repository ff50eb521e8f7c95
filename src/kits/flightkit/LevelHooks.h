#pragma once
// What the flight kit asks of the level it flies in. Level play installs its own hooks
// when the gameplay scene is built; with none installed a level never ends and nothing
// is counted (the flight test range).
namespace kes {

class GameObject;

class LevelHooks {
public:
    virtual ~LevelHooks() = default;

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

    // The installed hooks, or ones that do nothing.
    static LevelHooks& current();
    static void install(LevelHooks* hooks);
    // Removes `hooks` if they are the installed ones (a scene's teardown).
    static void uninstall(LevelHooks* hooks);
};

}  // namespace kes
