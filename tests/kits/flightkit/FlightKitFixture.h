/*
 * Gives the flight kit tests a world to run in: engine, headless backend, in-memory store, physics
 * and a level that records the kit's reports. SetUp registers that level and replaces the blast
 * effect with a counter, and TearDown undoes both. The builders return objects ready to fly, shoot
 * or be hit, and a test then steps the backend and reads the records. A derived fixture with its
 * own SetUp has to call this one first, because the kit finds its level through the registration.
 */
#pragma once
// A headless engine with physics and an in-memory store, a level that writes down what
// the kit reports, and builders for a jet and its weapons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kits/flightkit/Blast.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/Projectile.h"
#include "kits/flightkit/Target.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"

namespace kes::test {

// Records names rather than pointers, so a report can still be read after the object it was about
// has been destroyed. Calls are counted or appended, never merged, so a doubled report shows up.
class FakeLevel : public FlightLevel {
public:
    // Set by the kit through setComp() or directly by a test that wants the level ended.
    bool comp = false;
    int gameOvers = 0;
    std::vector<std::string> units, targets;
    std::vector<float> health;
    bool isComp() const override { return comp; }
    void setComp() override { comp = true; }
    void gameOver() override { ++gameOvers; }
    void unitDestroyed(GameObject& unit) override { units.push_back(unit.name()); }
    void targetDestroyed(GameObject& target, bool isPlayer) override {
        // A target reported as the player's is told apart by its suffix: "Tower" becomes
        // "Tower/player".
        targets.push_back(target.name() + (isPlayer ? "/player" : ""));
    }
    void playerHealth(float percent) override { health.push_back(percent); }
};

class FlightKitTest : public ::testing::Test {
protected:
    // Declaration order matters: the backend, the store and the physics world are each set up from
    // the engine, so it has to come first.
    Engine engine;
    HeadlessBackend backend{engine};
    KeyValueStore* store = engine.addSystem(KeyValueStore::inMemory());
    PhysicsWorld& physics = PhysicsWorld::of(engine);
    FakeLevel level;
    Registry::Registration levelRegistration;
    int blasts = 0;

    void SetUp() override {
        levelRegistration = FlightLevel::registerWith(engine, level);
        // The factory is shared by the whole process and captures this fixture, so it must not
        // outlive the test.
        Blast::setFactory([this](Engine&, glm::vec3, float) { ++blasts; });
    }
    void TearDown() override {
        levelRegistration.reset();
        // Drops the lambda that points at this fixture before the fixture is destroyed.
        Blast::setFactory({});
    }

    // The prefab is a function that builds a new round on each call. It copies the damage, since
    // it runs long after this function has returned.
    static Prefab gunRound(float damage = 10.0f) {
        return [damage](Engine& e) {
            GameObject* o = e.createObject("Round");
            o->addComponent<Projectile>()->Damage = damage;
            return o;
        };
    }
    static Prefab missile() {
        return [](Engine& e) {
            GameObject* o = e.createObject("Missile");
            o->addComponent<Missile>();
            return o;
        };
    }

    // A jet flying along +Z with a gun (launcher 0) and a missile rack (launcher 1).
    GameObject* makeJet(const std::string& name, glm::vec3 at, const std::string& tag = "Player") {
        GameObject* jet = engine.createObject(name);
        jet->setTag(tag);
        jet->transform().setPosition(at);
        // The whole jet, with gun and rack as children, is put together in one build scope. The
        // gun is made before the rack, in line with launcher numbers 0 and 1, and the controller
        // that works with them is added last.
        engine.buildScope([&] {
            auto* rb = jet->addComponent<Rigidbody>();
            // Without gravity or physical rotation, the jet's path is left to the flight code.
            rb->useGravity = false;
            rb->freezeRotation = true;
            jet->addComponent<SphereCollider>(2.0f);
            jet->addComponent<FlightSystem>();
            auto* gun =
                engine.createObject("Gun", &jet->transform())->addComponent<WeaponLauncher>();
            gun->Missile = gunRound();
            gun->transform().setLocalPosition({0, 0, 4});
            auto* rack =
                engine.createObject("Rack", &jet->transform())->addComponent<WeaponLauncher>();
            rack->Missile = missile();
            // The rack carries 4 missiles and seeks its targets; the gun keeps its default rate
            // and ammunition.
            rack->FireRate = 1.0f;
            rack->Ammo = 4;
            rack->Seeker = true;
            rack->transform().setLocalPosition({0, -1, 4});
            jet->addComponent<WeaponController>();
        });
        return jet;
    }
    // A Target has a box to be hit and no DamageManager, unlike a unit, which has hit points.
    GameObject* makeTarget(const std::string& name, glm::vec3 at, bool isPlayer = false) {
        GameObject* o = engine.createObject(name);
        o->setTag("Enemy");
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>(glm::vec3(6, 6, 6));
        o->addComponent<Target>()->IsPlayer = isPlayer;
        return o;
    }
    // The hit points are set by the caller, so a test can choose how many rounds of 10 damage it
    // takes.
    GameObject* makeUnit(const std::string& name, glm::vec3 at, float hp) {
        GameObject* o = engine.createObject(name);
        o->setTag("Enemy");
        o->transform().setPosition(at);
        o->addComponent<SphereCollider>(3.0f);
        o->addComponent<DamageManager>()->HP = hp;
        return o;
    }
};

}  // namespace kes::test
