/*
 * Turns trigger and collision contacts into hits on a ground target: both callbacks feed one
 * routine, which filters the striker, counts down HP and, on the last hit, sets off the blast,
 * informs the level and removes the object.
 */
#include "kits/flightkit/Target.h"

#include "kits/flightkit/Blast.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/Projectile.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace kes {

void Target::Struck(GameObject& by) {
    if (destroyed_ || !by.compareTag("Bullet")) return;
    // A tagged object without a Projectile skips this filter, so each contact with it costs a hit.
    if (auto* p = by.getComponent<Projectile>())
        if (p->ownedBy(gameObject()) || !p->registerHit(this)) return;
    if (--HP > 0) return;
    // Set first, so that a further strike before the object is gone returns at the top.
    destroyed_ = true;
    if (BlastSize > 0.0f) Blast::spawn(engine(), transform().position(), BlastSize);
    FlightLevel& level = FlightLevel::of(engine());
    if (IsPlayer) level.gameOver();
    level.targetDestroyed(gameObject(), IsPlayer);
    engine().destroy(&gameObject());
}

void Target::onTriggerEnter(Collider& other) {
    Struck(other.gameObject());
}

void Target::onCollisionEnter(const Collision& collision) {
    Struck(*collision.gameObject);
}

}  // namespace kes
