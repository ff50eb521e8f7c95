#pragma once
// Hit points of an aircraft or ground unit. Projectiles that strike it (and crashes, when
// CollisionDamage is set) take hit points away; at zero it sends "OnDead" to its object,
// sets off a blast, reports the kill to the level unless it is the player's, and is
// destroyed. The player's (an object tagged "Player") reports its health every frame and
// fills its health bar.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Image;

class DamageManager : public Component {
public:
    float HP = 100.0f;
    // Hit points at the start (set when the component starts unless given).
    float HPmax = 0.0f;
    // Hit points lost per unit of impact speed in a collision with anything solid; 0 = none.
    float CollisionDamage = 0.0f;
    float BlastSize = 1.0f;
    bool DestroyOnDead = true;
    // Takes no damage at all (scripts checking a time-out loss).
    bool Invulnerable = false;
    // Filled to HP / HPmax every frame (the player's health bar). A nick a blast takes out
    // of the bar stays until the next hit takes hit points.
    Ref<Image> HealthBar;

    bool isDead() const { return dead_; }
    bool isPlayer() const;
    void ApplyDamage(float damage);
    // Zero hit points: once only.
    void Dead();

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

private:
    bool dead_ = false;
    float written_ = -1.0f;  // the fill this component last gave the bar
    float nick_ = 0.0f;      // what others took off the bar since the last hit
    float lastHP_ = -1.0f;
};

}  // namespace kes
