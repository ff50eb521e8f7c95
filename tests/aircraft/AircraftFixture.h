/*
 * Base fixture for the flight tests, run frame by frame through the headless backend. SetUp
 * registers the level spy and captures the log; a test then builds what it needs, scripts the
 * input and steps the backend, and reads the results from the components or the captured lines.
 * TearDown undoes the registration and the log capture before the members go.
 */
#pragma once
// A headless gameplay corner: the player's jet with its controller, weapons and visual
// model, the camera rig, the focus easing, the touch-input kit and a level that writes
// down what the jet asks of the level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aircraft/FlightView.h"
#include "aircraft/PlayerController.h"
#include "aircraft/ValueLerp.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/PlayerManager.h"
#include "kits/flightkit/Projectile.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"

namespace kes::test {

// Keeps the finished flag as plain data, so a test can preset it to pose as a level that is
// already over, or read it to see whether setComp was called.
class LevelSpy : public FlightLevel {
public:
    bool comp = false;
    int gameOvers = 0;
    bool isComp() const override { return comp; }
    void setComp() override { comp = true; }
    void gameOver() override { ++gameOvers; }
};

class AircraftTest : public ::testing::Test {
protected:
    // The engine must stay the first member: the backend, store and input below are built from it,
    // and members are destroyed in reverse order.
    Engine engine;
    HeadlessBackend backend{engine};
    KeyValueStore* store = engine.addSystem(KeyValueStore::inMemory());
    TouchInput& input = TouchInput::of(engine);
    LevelSpy level;
    Registry::Registration levelRegistration;
    std::vector<std::string> log;

    GameObject* jet = nullptr;
    PlayerController* pc = nullptr;
    FlightSystem* flight = nullptr;
    WeaponController* weapons = nullptr;
    GameObject* graphic = nullptr;
    GameObject* startpos = nullptr;

    void SetUp() override {
        levelRegistration = FlightLevel::registerWith(engine, level);
        // The sink captures this fixture, so TearDown must replace it before the fixture is
        // destroyed.
        Log::setSink([this](LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        levelRegistration.reset();
        Log::setSink({});
    }

    static Prefab round() {
        return [](Engine& e) {
            GameObject* o = e.createObject("Round");
            o->addComponent<Projectile>();
            return o;
        };
    }

    // The player's jet as a scene builds it: weapons, visual model and reference attitude.
    void buildJet(bool withController = true) {
        engine.buildScope([&] {
            jet = engine.createObject("Jet");
            jet->setTag("Player");
            jet->transform().setPosition({0, 200, 0});
            auto* rb = jet->addComponent<Rigidbody>();
            // Gravity and physical rotation are off, so they do not disturb the velocities and
            // attitudes the tests measure.
            rb->useGravity = false;
            rb->freezeRotation = true;
            jet->addComponent<SphereCollider>(2.0f);
            flight = jet->addComponent<FlightSystem>();
            // The creation order matters to the tests: the gun is launcher 0 and the rack is
            // launcher 1, which CurrentWeapon selects below.
            for (const char* name : {"Gun", "Rack"}) {
                auto* l =
                    engine.createObject(name, &jet->transform())->addComponent<WeaponLauncher>();
                l->Missile = round();
                // No delay between shots and no ammunition limit, so neither can hide a shot a
                // test expects.
                l->FireRate = 0.0f;
                l->InfinityAmmo = true;
            }
            weapons = jet->addComponent<WeaponController>();
            weapons->CurrentWeapon = 1;
            jet->addComponent<PlayerManager>();
            graphic = engine.createObject("Graphic", &jet->transform());
            startpos = engine.createObject("StartPos", &jet->transform());
            if (withController) {
                pc = jet->addComponent<PlayerController>();
                pc->graphic = graphic;
                pc->startpos = startpos;
            }
        });
    }
    // Frames until the engine's clock has passed `seconds` more.
    void runFor(double seconds) { backend.run(static_cast<std::int64_t>(seconds * 60.0 + 0.5)); }
    int countLog(const std::string& line) const {
        int n = 0;
        // Compares whole lines, so a longer line that merely contains the text is not counted.
        for (auto& l : log) n += l == line;
        return n;
    }
    // Costs one frame, which callers subtract from their waits. The release is set after the step,
    // so the controller first sees it in the next frame.
    void tapRoll() {
        input.scriptHold("Roll", true);
        backend.step();
        input.scriptHold("Roll", false);
    }
};

}  // namespace kes::test
