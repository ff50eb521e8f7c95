/*
 * Turns level records into scene objects that stay hidden until something else activates them.
 * buildLevel makes one group per level, fills it through buildUnit, nests the second wave inside
 * it and returns a Level_Data that points at both. buildUnit chooses mesh, collider, health and
 * behaviour by unit kind. Meshes and the lit material are made on first use and then shared, so
 * changing one in place would show on other objects that use it.
 */
#include "scenes/GamePlayUnits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/HelicopterAIFly.h"
#include "enemies/HelicopterAIFlyForBase.h"
#include "enemies/Target2.h"
#include "kits/flightkit/AIController.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightSystem.h"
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
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "scenes/PlayerJet.h"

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
    // Indexed by the enum's integer value, so the array must be as long as the enum: a seventh
    // kind needs a larger array as well as its own case below.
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
            // A local copy of preset 7 with two colours replaced, so the enemy keeps that preset's
            // shape.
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
    // The static's initialiser runs the lambda once, on the first sea target; later pads reuse the
    // same mesh.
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

// An enemy's gun (launcher 0) on a child object, aimed at the player.
void armEnemy(Engine& engine, GameObject* aircraft, float gunDamage) {
    aircraft->addComponent<WeaponController>();
    // The launcher sits on a child object, which is why buildUnit has to search the children to
    // find it again.
    auto* gunObj = engine.createObject("Gun", &aircraft->transform());
    gunObj->transform().setLocalPosition({0.0f, -0.3f, 8.0f});
    auto* gun = gunObj->addComponent<WeaponLauncher>();
    gun->Missile = gunRoundPrefab(gunDamage);
    // Aircraft keep this rate; buildUnit overwrites it with 1.2 for both helicopter kinds.
    gun->FireRate = 0.5f;
    gun->Spread = 4.0f;
    gun->Ammo = 100000;  // enough for the fullest levels
    gun->TargetTag = {"Player"};
}

// A free-flying body: the flight model sets its velocity, nothing pulls it down.
void addFlyingBody(GameObject* obj) {
    auto* body = obj->addComponent<Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
}

}  // namespace

GameObject* buildUnit(Engine& engine, GameObject* parent, const UnitPlacement& unit,
                      int environment, int level) {
    auto* obj = engine.createObject(unitKindName(unit.kind), &parent->transform());
    glm::vec3 position = unit.position;
    // For ground targets the placement's y is an offset from the terrain, so y 0 rests on the
    // surface at that x and z. Flying units use their y unchanged.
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
            // Only the hunting helicopter reads targetDistance and heightSpeed from its placement;
            // for the base variant those two fields have no effect.
            if (unit.kind == UnitKind::Helicopter) {
                auto* hunt = obj->addComponent<HelicopterAIFly>();
                hunt->targetDistance = unit.targetDistance;
                hunt->heightSpeed = unit.heightSpeed;
            } else {
                obj->addComponent<HelicopterAIFlyForBase>();
            }
            obj->addComponent<SphereCollider>(6.0f);
            obj->addComponent<DamageManager>()->HP = unit.health;
            // Gunships hit harder level by level.
            armEnemy(engine, obj, 0.4f + 0.015f * static_cast<float>(level));
            // Has to come after armEnemy, because the child search below finds the launcher made
            // there and the next line writes to it.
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
            // At level 10 a round does 1.3 damage, against 0.55 for a helicopter's round at the
            // same level.
            armEnemy(engine, obj, 1.0f + 0.03f * static_cast<float>(level));
            // Slower to turn than the player's jets, a little quicker level by level, and no
            // steeper in a climb or dive than a player's jet can follow.
            auto* ai = obj->addComponent<AIController>();
            // Level 10 gives 33.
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
            // Only the sea gets a pad. As a child of the target it moves, hides and shows together
            // with it.
            if (environment == static_cast<int>(Environment::Sea)) {
                auto* pad = engine.createObject("Pad", &obj->transform());
                addMesh(pad, seaPadMesh());
            }
            break;
    }
    return obj;
}

// Copies the plain fields of the record and builds its units. Level numbers feed buildUnit's
// strength formulas, so renumbering a level also changes how hard its enemies hit.
Level_Data buildLevel(Engine& engine, const LevelRecordContent& level) {
    Level_Data d;
    auto* group = engine.createObject("Level" + std::to_string(level.number));
    for (const auto& unit : level.firstWave.units)
        buildUnit(engine, group, unit, level.environment, level.number);
    if (level.hasSecondWave) {
        auto* wave = engine.createObject("SecondWave", &group->transform());
        for (const auto& unit : level.secondWave.units)
            buildUnit(engine, wave, unit, level.environment, level.number);
        // The wave has its own hidden state besides the group's, so activating the level leaves
        // these units off until the wave itself is switched on.
        wave->setActive(false);
        d.secondaryEnemiesObject = wave;
        // Placed on the group and not on the wave, so that it is active with the level while the
        // wave is still hidden.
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
    // Counts the record's units whatever hasSecondWave says; secondaryEnemiesObject is assigned
    // only when that flag is set.
    d.secondaryEnemies = static_cast<int>(level.secondWave.units.size());
    return d;
}

// Places 24 boxes on a circle of radius 30 in the local xy plane, so the opening faces along z.
GameObject* buildCheckpoint(Engine& engine) {
    auto* obj = engine.createObject("level1checkPoint");
    MeshBuilder b;
    b.setColor(rgb(0xffc83a));
    constexpr int kSegments = 24;
    constexpr float kRadius = 30.0f;
    for (int i = 0; i < kSegments; ++i) {
        // Steps of 15 degrees: i = 0 sits at (30, 0) and i = 6 at about (0, 30).
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        b.box({kRadius * std::cos(a), kRadius * std::sin(a), 0.0f}, {5.0f, 5.0f, 3.0f});
    }
    obj->addComponent<MeshRenderer>(b.build("Checkpoint"), litMaterial());
    // A sphere of the ring's radius, so it reaches up to 30 units before and behind the opening
    // and a jet can touch it before crossing the ring's plane.
    auto* trigger = obj->addComponent<SphereCollider>(kRadius);
    trigger->isTrigger = true;
    obj->addComponent<detectCollision>();
    obj->setActive(false);
    return obj;
}

}  // namespace kes
