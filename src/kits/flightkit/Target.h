#pragma once
// A ground target (bunker, tank, missile site). Struck by an object tagged "Bullet" it
// loses a hit; at none left it sets off a blast, tells the level, and is destroyed. A target
// marked IsPlayer is the player's own: striking it fails the level at once.
#include "platform/engine/Component.h"

namespace kes {

class Target : public Component {
public:
    bool IsPlayer = false;
    // Strikes it takes.
    int HP = 1;
    float BlastSize = 1.5f;

    bool isDestroyed() const { return destroyed_; }
    // A strike by the given object (tagged "Bullet" for it to count).
    void Struck(GameObject& by);

    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    bool destroyed_ = false;
};

}  // namespace kes
