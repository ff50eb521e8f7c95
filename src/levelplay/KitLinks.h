#pragma once
// The few places where level play reaches into the touch-input kit, the camera rig and
// the flight kit, gathered so that the level's own rules read plainly.
#include <string_view>

namespace kes {

class Component;
class GameObject;

namespace kit {

// A touch-kit button ("Fire1", "Roll") is held this frame.
bool touchButtonHeld(std::string_view name);

// The camera rig back to its main view: when the alternative view (entry 1) is shown,
// its camera goes off and the main view's (entry 0) on; otherwise nothing changes.
void backToMainView();
// The chase camera follows this jet from now on.
void setFollowTarget(GameObject* jet);

// The flight-model component of a jet, or nullptr.
Component* flightModelOf(GameObject* jet);
// Takes a destroyed unit's marker off the heads-up display.
void removeMarker(GameObject* unit);

}  // namespace kit
}  // namespace kes
