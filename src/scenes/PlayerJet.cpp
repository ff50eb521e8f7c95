/*
 * Assembles a flyable jet from one content entry: a root object that carries physics, flight,
 * damage and control, with children for the model, the weapons and the cockpit view.
 * buildPlayerJet does the assembly and calls armPlayer for the two launchers. Each launcher is
 * given a prefab, a function that builds a fresh round or missile whenever it is called. Meshes
 * and materials for the shots are made on first use and then shared.
 */
#include "scenes/PlayerJet.h"

#include <memory>

#include "aircraft/PlayerController.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightHUD.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/PlayerDead.h"
#include "kits/flightkit/PlayerManager.h"
#include "kits/flightkit/Projectile.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "levelplay/LevelContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/ui/Icons.h"

namespace kes {

namespace {

constexpr float kGunFireRate = 0.08f;  // seconds between rounds
constexpr float kRackFireRate = 1.0f;  // seconds between missiles

// One material serves jets and missiles, so a change made through this pointer is a change for all
// of them.
std::shared_ptr<Material> litMaterial() {
    static auto lit = std::make_shared<Material>("Lit");
    return lit;
}

// A long, bright streak: at 1280×720 a round a few hundred metres out still covers pixels.
std::shared_ptr<Mesh> tracerMesh() {
    static auto m = [] {
        MeshBuilder b;
        b.setColor(rgb(0xfff2a0));
        b.box({0, 0, 0}, {1.1f, 1.1f, 22.0f});
        return b.build("Tracer");
    }();
    return m;
}

// Additive blending brightens what lies behind the streak, and with depth writes off a round does
// not hide things drawn after it.
std::shared_ptr<Material> tracerMaterial() {
    static auto glow = [] {
        auto m = std::make_shared<Material>("Unlit");
        m->blend = BlendMode::Additive;
        m->depthWrite = false;
        m->renderQueue = 3000;
        return m;
    }();
    return glow;
}

std::shared_ptr<Mesh> missileMesh() {
    static auto m = makeMissileMesh();
    return m;
}

// Heard from the jet, fading with distance like the blasts.
AudioSource* launcherSound(GameObject* launcher, Sfx sfx) {
    auto* sound = launcher->addComponent<AudioSource>();
    sound->clip = synthClip(sfx);
    sound->spatialBlend = 1.0f;
    sound->minDistance = 20.0f;
    return sound;
}

// The blocks follow the launcher numbering, gun 0 and rack 1, and CurrentWeapon = 1 relies on it
// to select the rack. Keep the two in step when adding a launcher.
void armPlayer(Engine& engine, GameObject* jetObj, const JetContent& jet) {
    auto* weapons = jetObj->addComponent<WeaponController>();
    auto* gunObj = engine.createObject("Gun", &jetObj->transform());
    gunObj->transform().setLocalPosition({0.0f, -0.3f, 8.0f});
    auto* gun = gunObj->addComponent<WeaponLauncher>();
    // The field is called Missile, but it holds whatever the launcher fires, here a gun round.
    gun->Missile = gunRoundPrefab(jet.flight.gunDamage);
    gun->FireRate = kGunFireRate;
    gun->Spread = jet.weapons.spread;
    gun->Ammo = jet.weapons.gunRounds;
    gun->AmmoKey = "Bullets";
    gun->TargetTag = {"Enemy", "Target"};
    auto* rackObj = engine.createObject("MissileRack", &jetObj->transform());
    rackObj->transform().setLocalPosition({0.0f, -0.8f, 2.0f});
    auto* rack = rackObj->addComponent<WeaponLauncher>();
    rack->Missile = missilePrefab(jet.flight.missileDamage);
    rack->FireRate = kRackFireRate;
    rack->Ammo = jet.weapons.missileRack;
    rack->AmmoKey = "Missiles";
    rack->Seeker = true;
    rack->TargetTag = {"Enemy", "Target"};
    rack->TargetLockedTexture = iconSprite(Icon::Crosshair);
    weapons->CurrentWeapon = 1;
    gun->ShootSound = launcherSound(gunObj, Sfx::GunBurst);
    gun->SoundEveryShot = false;
    rack->ShootSound = launcherSound(rackObj, Sfx::MissileLaunch);
}

}  // namespace

// Nothing is built here: the returned function makes one round per call. It holds its own copy of
// the damage, so a later change to the jet's content does not reach a launcher already armed.
Prefab gunRoundPrefab(float damage) {
    return [damage](Engine& engine) {
        auto* round = engine.createObject("Round");
        round->addComponent<MeshRenderer>(tracerMesh(), tracerMaterial());
        round->addComponent<Projectile>()->Damage = damage;
        return round;
    };
}

Prefab missilePrefab(float damage) {
    return [damage](Engine& engine) {
        auto* missile = engine.createObject("Missile");
        missile->addComponent<MeshRenderer>(missileMesh(), litMaterial());
        missile->addComponent<Missile>()->Damage = damage;
        return missile;
    };
}

// The HUD's labels, its lock marker and the damage manager's health bar are left unset, because
// they belong to the scene's canvas; buildInterface of the range fills them in afterwards.
GameObject* buildPlayerJet(Engine& engine, const JetContent& jet, const std::string& name) {
    auto* obj = engine.createObject(name);
    obj->setTag("Player");
    // The model is a child so that the dodge roll turns it and not the flying body.
    auto* model = engine.createObject("Model", &obj->transform());
    model->addComponent<MeshRenderer>(makeJetMesh(jetPreset(jet.meshPreset)), litMaterial());
    // This empty child is not turned here, so it keeps the body's own attitude while the model
    // beside it rolls. The pilot receives both below.
    auto* reference = engine.createObject("ReferenceAttitude", &obj->transform());
    obj->addComponent<CapsuleCollider>(1.5f, 14.0f, 2);
    // A free-flying body: the flight model sets its velocity, nothing pulls it down.
    auto* body = obj->addComponent<Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    auto* flight = obj->addComponent<FlightSystem>();
    flight->Speed = jet.flight.cruiseSpeed;
    flight->SpeedMax = jet.flight.maxSpeed;
    flight->MoveSpeed = jet.flight.cruiseSpeed;
    // The content's rates are divided by RateScale, so that SpeedRoll times RateScale gives the
    // content's figure again. A rate of 90 with a scale of 50, for example, would be stored as
    // 1.8.
    flight->SpeedRoll = jet.flight.rollRate / flight->RateScale;
    flight->SpeedPitch = jet.flight.pitchRate / flight->RateScale;
    flight->SpeedYaw = jet.flight.yawRate / flight->RateScale;
    auto* damage = obj->addComponent<DamageManager>();
    damage->HP = jet.flight.health;
    damage->BlastSize = 2.0f;
    obj->addComponent<PlayerDead>();
    obj->addComponent<PlayerManager>();
    armPlayer(engine, obj, jet);
    // The cockpit view the camera button cycles to; the player manager hands it to the rig.
    auto* cockpit = engine.createObject("CockpitView", &obj->transform());
    cockpit->transform().setLocalPosition(jet.cockpitOffset);
    auto* cockpitCamera = cockpit->addComponent<Camera>();
    cockpitCamera->farClipPlane = kPlayerViewDistance;
    // Off at first, so that it does not draw alongside the scene's main camera.
    cockpitCamera->setEnabled(false);
    obj->addComponent<FlightHUD>()->CockpitCamera = {cockpit};
    auto* pilot = obj->addComponent<PlayerController>();
    pilot->graphic = model;
    pilot->startpos = reference;
    obj->setActive(false);
    return obj;
}

}  // namespace kes
