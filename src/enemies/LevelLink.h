#pragma once
// How the enemies see the level they fly in: whether the level is over (the level
// controller's `isComp` latch) and which object carries the player's flight controller.
// Level play points these at its controllers when the gameplay scene is built; until
// then the latch is the flight kit's level hooks' and the player is the object of the
// active flight controller, or else the active object tagged "Player".
#include <functional>

namespace kes {

class GameObject;

class LevelLink {
public:
    // The level-over latch.
    static bool levelOver();
    // The object of the player's flight controller, looked up afresh on every call so that
    // a jet swapped in mid-level is found at once; nullptr when there is none.
    static GameObject* playerFlightObject();

    static void setLevelOver(std::function<bool()> query);
    static void setPlayerFinder(std::function<GameObject*()> finder);
    // Back to the defaults (tests, and the gameplay scene's teardown).
    static void reset();
};

}  // namespace kes
