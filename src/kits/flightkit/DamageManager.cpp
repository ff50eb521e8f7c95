/*
 * Turns projectile triggers and solid impacts into lost hit points; both go through ApplyDamage,
 * which calls Dead when none are left. Each frame update works out the share of hit points left
 * for the health bar and, for the player, the level.
 */
#include "kits/flightkit/DamageManager.h"

#include <algorithm>

#include "kits/flightkit/Blast.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/PlayerManager.h"
#include "kits/flightkit/Projectile.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Image.h"

namespace kes {

bool DamageManager::isPlayer() const {
    return gameObject().compareTag("Player") || gameObject().getComponent<PlayerManager>();
}

void DamageManager::start() {
    if (HPmax <= 0.0f) HPmax = HP;
}

void DamageManager::ApplyDamage(float damage) {
    // The test is written as a negation so that NaN is refused along with zero and negative
    // damage.
    if (dead_ || Invulnerable || !(damage > 0.0f)) return;
    HP = std::max(0.0f, HP - damage);
    if (HP <= 0.0f) Dead();
}

void DamageManager::Dead() {
    if (dead_) return;
    // Latched before the message goes out, so a handler that deals more damage cannot start a
    // second death.
    dead_ = true;
    HP = 0.0f;
    gameObject().sendMessage("OnDead");
    if (BlastSize > 0.0f) Blast::spawn(engine(), transform().position(), BlastSize);
    if (!isPlayer()) FlightLevel::of(engine()).unitDestroyed(gameObject());
    if (DestroyOnDead) engine().destroy(&gameObject());
}

void DamageManager::update() {
    const float max = HPmax > 0.0f ? HPmax : HP;
    const float share = max > 0.0f ? HP / max : 0.0f;
    if (Image* bar = HealthBar.get()) {
        if (HP != lastHP_)
            nick_ = 0.0f;
        else if (written_ >= 0.0f && bar->fillAmount() < written_)
            nick_ += written_ - bar->fillAmount();
        // If the bar was written at 0.8 and something lowered it to 0.7, nick_ becomes 0.1 and
        // keeps being subtracted until HP changes.
        lastHP_ = HP;
        written_ = std::clamp(share - nick_, 0.0f, 1.0f);
        bar->setFillAmount(written_);
    }
    if (isPlayer()) FlightLevel::of(engine()).playerHealth(100.0f * share);
}

void DamageManager::onTriggerEnter(Collider& other) {
    auto* p = other.gameObject().getComponent<Projectile>();
    // registerHit records the hit, so it must come last. The projectile's blast uses the same
    // record, so one round hurts this component once.
    if (!p || p->ownedBy(gameObject()) || !p->registerHit(this)) return;
    ApplyDamage(p->Damage);
}

void DamageManager::onCollisionEnter(const Collision& collision) {
    if (CollisionDamage <= 0.0f || collision.gameObject->getComponent<Projectile>()) return;
    ApplyDamage(glm::length(collision.relativeVelocity) * CollisionDamage);
}

}  // namespace kes
