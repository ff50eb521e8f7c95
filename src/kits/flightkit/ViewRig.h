#pragma once
// A camera rig that cycles through views; the player manager adds a jet's cockpit views to
// the one in the scene.
#include "platform/engine/Component.h"

namespace kes {

class GameObject;

class ViewRig : public Component {
public:
    // Appends a selectable view (an object carrying a camera).
    virtual void AddCamera(GameObject* view) = 0;
};

}  // namespace kes
