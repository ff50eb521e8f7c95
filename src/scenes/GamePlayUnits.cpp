#include "scenes/GamePlayUnits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "aircraft/PlayerController.h"
#include "enemies/HelicopterAIFly.h"
#include "enemies/HelicopterAIFlyForBase.h"
#include "enemies/Target2.h"
#include "kits/flightkit/AIController.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightHUD.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/PlayerDead.h"
#include "kits/flightkit/PlayerManager.h"
#include "kits/flightkit/Projectile.h"
#include "kits/flightkit/Target.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "levelplay/Level_Data.h"
#include "levelplay/SecondWaveTrigger.h"
#include "levelplay/TurretGunner.h"
#include "levelplay/detectCollision.h"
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

std::shared_ptr<Material> litMaterial() {
    static auto lit = std::make_shared<Material>("Lit");
    return lit;
}

MeshRenderer* addMesh(GameObject* obj, std::shared_ptr<Mesh> mesh) {
    return obj->addComponent<MeshRenderer>(std::move(mesh), litMaterial());
}

// Meshes are shared by every unit of a kind.
std::shared_ptr<Mesh> sharedMesh(UnitKind kind) {
    static std::shared_ptr<Mesh> meshes[6];
    auto& m = meshes[static_cast<int>(kind)];
    if (m) return m;
    switch (kind) {
        case UnitKind::Helicopter:
            m = makeHelicopterMesh();
            break;
        case UnitKind::BaseHelicopter:
            m = makeHelicopterMesh(rgb(0x6b5a3a));
            break;
        case UnitKind::Aircraft: {
            JetParams p = jetPreset(7);
            p.body = rgb(0x5a5f66);
            p.stripe = rgb(0xb01e1e);
            m = makeJetMesh(p);
            break;
        }
        case UnitKind::Tank:
            m = makeTankMesh();
            break;
        case UnitKind::MissileSite:
            m = makeMissileSiteMesh();
            break;
        case UnitKind::Bunker:
            m = makeBunkerMesh();
            break;
    }
    return m;
}

std::shared_ptr<Mesh> rotorMesh() {
    static auto m = makeRotorMesh();
    return m;
}

// A concrete pad that carries a ground target at sea.
std::shared_ptr<Mesh> seaPadMesh() {
    static std::shared_ptr<Mesh> m = [] {
        MeshBuilder b;
        b.setColor(rgb(0x6d6a62));
        b.box({0, -1.5f, 0}, {24, 3, 24});
        b.setColor(rgb(0x9a968c));
        b.box({0, -8, 0}, {4, 12, 4});
        return b.build("SeaPad");
    }();
    return m;
}

glm::quat yawRotation(float yaw) {
    return quatFromEuler({0.0f, yaw, 0.0f});
}

std::shared_ptr<Mesh> tracerMesh() {
    static auto m = [] {
        MeshBuilder b;
        b.setColor(rgb(0xffe07a));
        b.box({0, 0, 0}, {0.25f, 0.25f, 3.0f});
        return b.build("Tracer");
    }();
    return m;
}

std::shared_ptr<Mesh> missileMesh() {
    static auto m = makeMissileMesh();
    return m;
}

// A gun round: what the gun launcher fires.
Prefab roundPrefab(float damage) {
    return [damage](Engine& engine) {
        auto* round = engine.createObject("Round");
        addMesh(round, tracerMesh());
        round->addComponent<Projectile>()->Damage = damage;
        return round;
    };
}

Prefab missilePrefab(float damage) {
    return [damage](Engine& engine) {
        auto* missile = engine.createObject("Missile");
        addMesh(missile, missileMesh());
        missile->addComponent<Missile>()->Damage = damage;
        return missile;
    };
}

// The gun (launcher 0) and, for the player, a missile rack, on child objects.
void arm(Engine& engine, GameObject* aircraft, float gunDamage, float missileDamage, bool player) {
    auto* weapons = aircraft->addComponent<WeaponController>();
    auto* gunObj = engine.createObject("Gun", &aircraft->transform());
    gunObj->transform().setLocalPosition({0.0f, -0.3f, 8.0f});
    auto* gun = gunObj->addComponent<WeaponLauncher>();
    gun->Missile = roundPrefab(gunDamage);
    gun->FireRate = player ? 0.08f : 0.5f;
    gun->Spread = player ? 0.5f : 4.0f;
    gun->Ammo = player ? 600 : 100000;  // enough for the fullest levels
    if (player) gun->AmmoKey = "Bullets";
    gun->TargetTag =
        player ? std::vector<std::string>{"Enemy", "Target"} : std::vector<std::string>{"Player"};
    if (!player) return;
    auto* rackObj = engine.createObject("MissileRack", &aircraft->transform());
    rackObj->transform().setLocalPosition({0.0f, -0.8f, 2.0f});
    auto* rack = rackObj->addComponent<WeaponLauncher>();
    rack->Missile = missilePrefab(missileDamage);
    rack->FireRate = 1.0f;
    rack->Ammo = 8;
    rack->AmmoKey = "Missiles";
    rack->Seeker = true;
    rack->TargetTag = {"Enemy", "Target"};
    rack->TargetLockedTexture = iconSprite(Icon::Crosshair);
    // "Fire1" launches the selected weapon and "Fire4" always the gun: select the rack.
    weapons->CurrentWeapon = 1;
}

// A free-flying body: the flight model sets its velocity, nothing pulls it down.
void addFlyingBody(GameObject* obj) {
    auto* body = obj->addComponent<Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
}

}  // namespace

GameObject* buildPlayerJet(Engine& engine, const JetContent& jet, const char* name) {
    auto* obj = engine.createObject(name);
    obj->setTag("Player");
    // The model is a child so that the dodge roll turns it and not the flying body.
    auto* model = engine.createObject("Model", &obj->transform());
    addMesh(model, makeJetMesh(jetPreset(jet.meshPreset)));
    auto* reference = engine.createObject("ReferenceAttitude", &obj->transform());
    obj->addComponent<CapsuleCollider>(1.5f, 14.0f, 2);
    addFlyingBody(obj);
    auto* flight = obj->addComponent<FlightSystem>();
    flight->Speed = jet.flight.cruiseSpeed;
    flight->SpeedMax = jet.flight.maxSpeed;
    flight->MoveSpeed = jet.flight.cruiseSpeed;
    flight->SpeedRoll = jet.flight.rollRate / flight->RateScale;
    flight->SpeedPitch = jet.flight.pitchRate / flight->RateScale;
    flight->SpeedYaw = jet.flight.yawRate / flight->RateScale;
    auto* damage = obj->addComponent<DamageManager>();
    damage->HP = jet.flight.health;
    damage->BlastSize = 2.0f;
    obj->addComponent<PlayerDead>();
    obj->addComponent<PlayerManager>();
    arm(engine, obj, jet.flight.gunDamage, jet.flight.missileDamage, true);
    // The cockpit view the camera button cycles to; the player manager hands it to the rig.
    auto* cockpit = engine.createObject("CockpitView", &obj->transform());
    cockpit->transform().setLocalPosition({0.0f, 1.4f, 3.5f});
    auto* cockpitCamera = cockpit->addComponent<Camera>();
    cockpitCamera->farClipPlane = 6000.0f;
    cockpitCamera->setEnabled(false);
    obj->addComponent<FlightHUD>()->CockpitCamera = {cockpit};
    auto* pilot = obj->addComponent<PlayerController>();
    pilot->graphic = model;
    pilot->startpos = reference;
    obj->setActive(false);
    return obj;
}

GameObject* buildUnit(Engine& engine, GameObject* parent, const UnitPlacement& unit,
                      int environment, int level) {
    auto* obj = engine.createObject(unitKindName(unit.kind), &parent->transform());
    glm::vec3 position = unit.position;
    if (isGroundTarget(unit.kind))
        position.y += groundHeight(static_cast<Environment>(environment), position.x, position.z);
    obj->transform().setPositionAndRotation(position, yawRotation(unit.yaw));
    addMesh(obj, sharedMesh(unit.kind));
    obj->addComponent<Target2>();
    switch (unit.kind) {
        case UnitKind::Helicopter:
        case UnitKind::BaseHelicopter: {
            obj->setTag("Enemy");
            auto* rotor = engine.createObject("Rotor", &obj->transform());
            rotor->transform().setLocalPosition({0.0f, 2.4f, 0.0f});
            addMesh(rotor, rotorMesh());
            if (unit.kind == UnitKind::Helicopter)
                obj->addComponent<HelicopterAIFly>();
            else
                obj->addComponent<HelicopterAIFlyForBase>();
            obj->addComponent<SphereCollider>(6.0f);
            obj->addComponent<DamageManager>()->HP = unit.health;
            // Gunships hit harder level by level.
            arm(engine, obj, 0.4f + 0.015f * static_cast<float>(level), 0.0f, false);
            auto* gunner = obj->addComponent<TurretGunner>();
            gunner->gun = obj->getComponentInChildren<WeaponLauncher>(true);
            gunner->gun->FireRate = 1.2f;
            gunner->range = 350.0f;
            break;
        }
        case UnitKind::Aircraft: {
            obj->setTag("Enemy");
            obj->addComponent<CapsuleCollider>(1.5f, 14.0f, 2);
            addFlyingBody(obj);
            auto* flight = obj->addComponent<FlightSystem>();
            flight->Speed = flight->MoveSpeed = 45.0f;
            flight->SpeedMax = 70.0f;
            obj->addComponent<DamageManager>()->HP = unit.health;
            arm(engine, obj, 1.0f + 0.03f * static_cast<float>(level), 0.0f, false);
            // Slower to turn than the player's jets, a little quicker level by level, and no
            // steeper in a climb or dive than a player's jet can follow.
            auto* ai = obj->addComponent<AIController>();
            ai->TurnSpeed = 28.0f + 0.5f * static_cast<float>(level);
            ai->MaxPitch = 25.0f;
            break;
        }
        case UnitKind::Tank:
        case UnitKind::MissileSite:
        case UnitKind::Bunker:
            obj->setTag("Target");
            obj->addComponent<BoxCollider>(glm::vec3(10.0f, 6.0f, 10.0f));
            // Strikes it takes: one per 30 points of its health.
            obj->addComponent<Target>()->HP =
                std::max(1, static_cast<int>(std::lround(unit.health / 30.0f)));
            if (environment == static_cast<int>(Environment::Sea)) {
                auto* pad = engine.createObject("Pad", &obj->transform());
                addMesh(pad, seaPadMesh());
            }
            break;
    }
    return obj;
}

Level_Data buildLevel(Engine& engine, const LevelRecordContent& level) {
    Level_Data d;
    auto* group = engine.createObject("Level" + std::to_string(level.number));
    for (const auto& unit : level.firstWave.units)
        buildUnit(engine, group, unit, level.environment, level.number);
    if (level.hasSecondWave) {
        auto* wave = engine.createObject("SecondWave", &group->transform());
        for (const auto& unit : level.secondWave.units)
            buildUnit(engine, wave, unit, level.environment, level.number);
        wave->setActive(false);
        d.secondaryEnemiesObject = wave;
        group->addComponent<SecondWaveTrigger>()->releaseAfterKills = level.secondWaveAfterKills;
    }
    group->setActive(false);
    d.LevelObject = group;
    d.SpawnPoint.position = level.spawnPoint.position;
    d.SpawnPoint.rotation = quatFromEuler(level.spawnPoint.euler);
    d.Objectives = level.objective;
    d.secondaryObjectives = level.secondaryObjective;
    d.envNum = level.environment;
    d.totalEnimies = level.killTarget;
    d.haveSecondaryEnemies = level.hasSecondWave;
    d.secondaryEnemies = static_cast<int>(level.secondWave.units.size());
    return d;
}

GameObject* buildCheckpoint(Engine& engine) {
    auto* obj = engine.createObject("Checkpoint");
    MeshBuilder b;
    b.setColor(rgb(0xffc83a));
    constexpr int kSegments = 24;
    constexpr float kRadius = 30.0f;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        b.box({kRadius * std::cos(a), kRadius * std::sin(a), 0.0f}, {5.0f, 5.0f, 3.0f});
    }
    obj->addComponent<MeshRenderer>(b.build("Checkpoint"), litMaterial());
    auto* trigger = obj->addComponent<SphereCollider>(kRadius);
    trigger->isTrigger = true;
    obj->addComponent<detectCollision>();
    obj->setActive(false);
    return obj;
}

}  // namespace kes
