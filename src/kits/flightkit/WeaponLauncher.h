#pragma once
// One weapon of an aircraft: the gun or a missile rack. Shoot() fires when the rate of
// fire allows and there is ammunition: first the Ammo the aircraft carries for this
// flight, then, one shot at a time, the reserve stored under AmmoKey ("Bullets",
// "Missiles"), which is written back as it is used. A seeker locks on to the target nearest
// its line of sight among objects with one of TargetTag, after holding it in view for
// TimeToLock seconds; its missiles home on the locked target.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace kes {

struct Sprite;
class AudioSource;

class WeaponLauncher : public Component {
public:
    // Builds one projectile: an object carrying a Projectile (gun round) or a Missile.
    Prefab Missile;
    float FireRate = 0.1f;  // seconds between shots
    float Spread = 0.0f;    // degrees of random scatter
    int NumBullet = 1;      // projectiles per shot
    // Muzzles fired from in turn; none = the launcher's own object.
    std::vector<Ref<GameObject>> MissileOuter;

    int Ammo = 500;
    bool InfinityAmmo = false;
    std::string AmmoKey;

    bool Seeker = false;
    std::vector<std::string> TargetTag{"Enemy"};
    float DistanceLock = 800.0f;
    // Cosine of the half angle of the cone a target must be in to be locked.
    float AimDirection = 0.9f;
    float TimeToLock = 0.5f;
    // The lock marker's picture. Dropped when the launcher is created during the in-level
    // tutorial ("levelNo1Tut" not 1), so no lock marker shows in that scene.
    std::shared_ptr<Sprite> TargetLockedTexture;
    bool DropLockTextureInTutorial = true;

    // Sounds when a shot leaves: from the start on every shot (a missile), or, with
    // SoundEveryShot off, only when it is not already sounding (a gun's burst runs on
    // while the trigger is held).
    Ref<AudioSource> ShootSound;
    bool SoundEveryShot = true;

    // Fires once if it can; whether a shot left.
    bool Shoot();
    bool ready() const;
    // Shots left: Ammo, plus the stored reserve when AmmoKey is set.
    int ammoLeft() const;
    int shotsFired() const { return shots_; }
    // The target being held in view, and the one locked after TimeToLock.
    GameObject* aimTarget() const { return aim_.get(); }
    GameObject* lockedTarget() const { return aimHeld_ >= TimeToLock ? aim_.get() : nullptr; }
    // The aircraft this launcher belongs to (its WeaponController's object).
    GameObject& owner() const;

    void awake() override;
    void update() override;

private:
    bool takeRound();
    void seek();
    Ref<GameObject> aim_;
    float aimHeld_ = 0.0f;
    double nextShot_ = 0.0;
    std::size_t nextMuzzle_ = 0;
    int shots_ = 0;
};

// The store key that marks the in-level tutorial as done (1).
inline constexpr const char* kTutorialDoneKey = "levelNo1Tut";

}  // namespace kes
