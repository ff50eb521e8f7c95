/*
 * Does all its work once, in start: it sets the rotation, schedules its own removal, plays a sound
 * and pushes the bodies around it. The push and the health bar loss share one loop over the
 * colliders in range, so the bar drops only when there are bodies to push.
 */
#include "enemies/explosionForce.h"

#include <limits>
#include <set>

#include "enemies/BlastRules.h"
#include "kits/flightkit/FlightLevel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "progress/StoreKeys.h"

namespace kes {

void explosionForce::start() {
    transform().setRotation(quatFromEuler(myrotation));
    myaudio = getComponent<AudioSource>();
    // Removal is delayed by waitTime, which also limits how long a sound on this object can last.
    engine().destroy(&gameObject(), waitTime);
    playSound();
    push();
}

void explosionForce::playSound() {
    const int picked = blast::pickSound(static_cast<int>(explodeSounds.size()));
    // One clip is simply played (the rule that skips index 0 needs two or more).
    if (explodeSounds.empty())
        Log::error("explosionForce on '", gameObject().name(), "' has no explosion sound");
    AudioSource* audio = myaudio.get();
    if (picked < 0 || !audio) return;
    audio->clip = explodeSounds[static_cast<std::size_t>(picked)];
    audio->setPitch(blast::pitchFor(Random::range(0.0f, 1.0f)));
    // With sound switched off only the playing is skipped; the clip is still chosen and
    // remembered, so the rotation of clips goes on.
    if (KeyValueStore::current().getInt(keys::kSound, keys::kSoundDefault) == 1) audio->play();
    blast::rememberPlayed(explodeSounds, picked);
}

void explosionForce::push() {
    const glm::vec3 at = transform().position();
    GameObject* player = FlightLevel::of(engine()).playerJet(engine());
    // Infinity makes the range test below fail when there is no player.
    const float d = player ? glm::distance(at, player->transform().position())
                           : std::numeric_limits<float>::infinity();
    Image* healthBar = nullptr;
    if (d < blast::kNickRange)
        if (GameObject* bar = engine().findWithTag("HealthBar"))
            healthBar = bar->getComponent<Image>();

    // A body with several colliders is pushed (and nicks the bar) once.
    std::set<Rigidbody*> pushed;
    for (Collider* collider : Physics::overlapSphere(at, radius)) {
        auto* body = collider->gameObject().getComponent<Rigidbody>();
        // insert reports false for a body already in the set, which skips both the push and the
        // nick.
        if (!body || !pushed.insert(body).second) continue;
        body->addExplosionForce(power, at, radius, blast::kUpwardsModifier, ForceMode::Force);
        // Charged for each body, not for each blast: three bodies in range cost three times
        // kNickPerBody.
        if (healthBar) healthBar->setFillAmount(healthBar->fillAmount() - blast::kNickPerBody);
    }
    bodiesPushed_ = static_cast<int>(pushed.size());
}

}  // namespace kes
