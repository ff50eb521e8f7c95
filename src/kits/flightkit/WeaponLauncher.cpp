/*
 * Gates, pays for and spawns shots, and keeps the aim that missiles are given. update() runs the
 * seeker, which stores the best candidate and how long it has stayed the best; Shoot() reads that
 * through lockedTarget() as it sets up each missile. ammoLeft() and takeRound() look at the same
 * two sources of ammunition and must stay in step.
 */
#include "kits/flightkit/WeaponLauncher.h"

#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/Projectile.h"
#include "kits/flightkit/WeaponController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Sprite.h"

namespace kes {

void WeaponLauncher::awake() {
    if (DropLockTextureInTutorial && KeyValueStore::hasCurrent() &&
        KeyValueStore::current().getInt(kTutorialDoneKey, 0) != 1)
        TargetLockedTexture.reset();
}

GameObject& WeaponLauncher::owner() const {
    // Without a WeaponController above it, the launcher takes the root of its hierarchy as the
    // aircraft.
    if (auto* wc = gameObject().getComponentInParent<WeaponController>()) return wc->gameObject();
    return transform().root()->gameObject();
}

bool WeaponLauncher::ready() const {
    return Time::time() + 1e-6 >= nextShot_ && ammoLeft() > 0;
}

int WeaponLauncher::ammoLeft() const {
    if (InfinityAmmo) return 1 << 30;
    int left = std::max(0, Ammo);
    // A negative count in either source reads as none, so it cannot eat into the other: Ammo -5
    // with 20 stored gives 20.
    if (!AmmoKey.empty() && KeyValueStore::hasCurrent())
        left += std::max(0, KeyValueStore::current().getInt(AmmoKey, 0));
    return left;
}

bool WeaponLauncher::takeRound() {
    if (InfinityAmmo) return true;
    if (Ammo > 0) {
        --Ammo;
        return true;
    }
    if (AmmoKey.empty() || !KeyValueStore::hasCurrent()) return false;
    KeyValueStore& store = KeyValueStore::current();
    const int reserve = store.getInt(AmmoKey, 0);
    if (reserve <= 0) return false;
    store.setInt(AmmoKey, reserve - 1);
    return true;
}

bool WeaponLauncher::Shoot() {
    if (!Missile || Time::time() + 1e-6 < nextShot_) return false;
    // Comes after the checks for a prefab and the rate of fire because it already spends the
    // round; a call made too early costs nothing.
    if (!takeRound()) return false;
    // Counted from this shot, not from when it was due, so a pause does not save up a burst: with
    // FireRate 0.1, a shot at 2.03 allows the next at 2.13.
    nextShot_ = Time::time() + FireRate;
    ++shots_;
    if (AudioSource* sound = ShootSound.get())
        if (SoundEveryShot || !sound->isPlaying()) sound->play();

    Transform* muzzle = &transform();
    if (!MissileOuter.empty()) {
        // Steps over empty slots for at most one pass through the list; if all are empty, the
        // launcher's own transform stays the muzzle. The counter carries on between shots, so two
        // filled muzzles alternate.
        for (std::size_t tries = 0; tries < MissileOuter.size(); ++tries) {
            GameObject* m = MissileOuter[nextMuzzle_++ % MissileOuter.size()].get();
            if (m) {
                muzzle = &m->transform();
                break;
            }
        }
    }
    GameObject& aircraft = owner();
    const FlightSystem* flight = aircraft.getComponent<FlightSystem>();
    // The whole salvo has cost one round, and a NumBullet of 0 or less still makes one projectile.
    for (int i = 0; i < std::max(1, NumBullet); ++i) {
        glm::quat rot = muzzle->rotation();
        if (Spread > 0.0f)
            rot = rot * quatFromEuler(
                            {Random::range(-Spread, Spread), Random::range(-Spread, Spread), 0});
        GameObject* shot = engine().instantiate(Missile, muzzle->position(), rot);
        if (!shot) continue;
        if (auto* p = shot->getComponent<Projectile>()) p->Owner = &aircraft;
        // Inside this class the plain name Missile means the prefab field, so the type needs its
        // namespace.
        if (auto* m = shot->getComponent<kes::Missile>()) {
            m->Target = lockedTarget();
            m->ShooterSpeed = flight ? flight->Speed : 0.0f;
        }
    }
    return true;
}

void WeaponLauncher::seek() {
    const glm::vec3 from = transform().position();
    const glm::vec3 forward = transform().forward();
    GameObject* best = nullptr;
    // Starting at the cone's limit lets one comparison test both the cone and the best so far: 0.9
    // admits targets up to about 25.8 degrees off the axis.
    float bestDot = AimDirection;
    for (const std::string& tag : TargetTag)
        for (GameObject* o : engine().findGameObjectsWithTag(tag)) {
            const glm::vec3 to = o->transform().position() - from;
            const float d = glm::length(to);
            // Almost no distance leaves no direction to divide out below.
            if (d > DistanceLock || d < 1e-3f) continue;
            const float dot = glm::dot(forward, to / d);
            if (dot > bestDot) {
                bestDot = dot;
                best = o;
            }
        }
    // A change of candidate, even to none, restarts the hold time, so the lock is lost until the
    // new one has been held for TimeToLock.
    if (best != aim_.get()) {
        aim_ = best;
        aimHeld_ = 0.0f;
    } else if (best) {
        aimHeld_ += Time::deltaTime();
    }
}

void WeaponLauncher::update() {
    if (Seeker) seek();
}

}  // namespace kes
