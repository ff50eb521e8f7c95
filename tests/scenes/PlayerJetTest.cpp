// The player's jet is the same in the gameplay scene and on the range, and both fly the
// jet that content/jets.json describes for the selected index.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/Projectile.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "kits/touchinput/TouchInput.h"
#include "levelplay/LevelContent.h"
#include "levelplay/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"
#include "scenes/SceneList.h"

namespace kes {
namespace {

// What a player flies, read off the scene's objects.
struct FlownJet {
    // Plain values and no pointers into a scene: the level's jet is read before the range is
    // loaded, and the two are compared only after that.
    glm::vec3 cockpit{0.0f};
    float cockpitFar = 0, chaseFar = 0;
    float spread = 0, gunDamage = 0, missileDamage = 0;
    int rounds = 0, rack = 0;
    float health = 0, cruiseSpeed = 0, topSpeed = 0;
};

// Runs the real scenes on a headless backend with a store held in memory, so the selection and
// ammunition a test writes come from no earlier run.
class PlayerJetTest : public ::testing::Test {
protected:
    PlayerJetTest() : backend(engine) {
        store = engine.addSystem(KeyValueStore::inMemory());
        registerAllScenes(engine);
        // Level 2 with the tutorial marked as done makes the gameplay scene open an ordinary
        // level, where Player is the jet to examine.
        store->setInt(keys::kLevel, 2);
        store->setInt(keys::kLevelNo1Tut, 1);
    }

    // Opens the scene with jet `index` selected, as the hangar leaves it.
    GameObject* fly(const char* scene, int index) {
        // Has to be stored before the scene is loaded, because the scene sets up its jet from this
        // index.
        store->setInt(keys::kCurrentPlayer, index);
        engine.scenes().loadScene(scene);
        backend.run(2);
        // The range's jet is found by its object name, the level's through LevelManager. Either
        // way the result can be null, so callers assert on it before using it.
        if (std::string(scene) == "range") return engine.find("Jet");
        return LevelManager::Instance ? LevelManager::Instance->Player.get() : nullptr;
    }

    FlownJet read(GameObject* jet) {
        FlownJet f;
        auto* weapons = jet->getComponent<WeaponController>();
        // Launcher 0 is the gun and launcher 1 the missile rack; the trigger tests rely on the
        // same order.
        WeaponLauncher* gun = weapons->launcher(0);
        WeaponLauncher* rack = weapons->launcher(1);
        GameObject* cockpit = &jet->transform().find("CockpitView")->gameObject();
        f.cockpit = cockpit->transform().localPosition();
        f.cockpitFar = cockpit->getComponent<Camera>()->farClipPlane;
        f.chaseFar = engine.findWithTag("MainCamera")->getComponent<Camera>()->farClipPlane;
        f.spread = gun->Spread;
        f.rounds = gun->Ammo;
        f.rack = rack->Ammo;
        // The damage sits on the projectile and not on the launcher, so one of each kind is really
        // made, read and then destroyed, which keeps the two from staying in the scene.
        GameObject* round = gun->Missile(engine);
        f.gunDamage = round->getComponent<Projectile>()->Damage;
        GameObject* missile = rack->Missile(engine);
        f.missileDamage = missile->getComponent<Missile>()->Damage;
        engine.destroy(round);
        engine.destroy(missile);
        f.health = jet->getComponent<DamageManager>()->HP;
        f.cruiseSpeed = jet->getComponent<FlightSystem>()->Speed;
        f.topSpeed = jet->getComponent<FlightSystem>()->SpeedMax;
        return f;
    }

    // Must be declared before backend, whose constructor takes it: members are built in order of
    // declaration and destroyed in reverse.
    Engine engine;
    HeadlessBackend backend;
    KeyValueStore* store;
};

TEST_F(PlayerJetTest, BothScenesFlyTheJetTheContentDescribesForTheSelectedIndex) {
    const auto& jets = gameContent().jets;
    // Several indexes are tried because a scene that ignored the selection and flew jet 0
    // throughout would pass with index 0 alone.
    for (const int index : {0, 4, 11}) {
        SCOPED_TRACE("jet " + std::to_string(index));
        const JetContent& want = jets[static_cast<std::size_t>(index)];
        GameObject* played = fly("DevadiGamePlay", index);
        ASSERT_NE(played, nullptr);
        const FlownJet inLevel = read(played);
        GameObject* practised = fly("range", index);
        ASSERT_NE(practised, nullptr);
        const FlownJet onRange = read(practised);
        // Both are held against the content and not just against each other, so a mistake shared
        // by the two scenes shows too. Exact equality suits the floats, as they should be carried
        // over unchanged.
        for (const FlownJet& f : {inLevel, onRange}) {
            EXPECT_EQ(f.cockpit, want.cockpitOffset);
            EXPECT_EQ(f.spread, want.weapons.spread);
            EXPECT_EQ(f.rounds, want.weapons.gunRounds);
            EXPECT_EQ(f.rack, want.weapons.missileRack);
            EXPECT_EQ(f.gunDamage, want.flight.gunDamage);
            EXPECT_EQ(f.missileDamage, want.flight.missileDamage);
            EXPECT_EQ(f.health, want.flight.health);
            EXPECT_EQ(f.cruiseSpeed, want.flight.cruiseSpeed);
            EXPECT_EQ(f.topSpeed, want.flight.maxSpeed);
        }
        // The far planes are compared between scenes and between cameras, not with the content.
        EXPECT_EQ(inLevel.cockpitFar, onRange.cockpitFar);
        EXPECT_EQ(inLevel.chaseFar, onRange.chaseFar);
        EXPECT_EQ(inLevel.cockpitFar, inLevel.chaseFar) << "the cockpit sees as far as the chase";
    }
}

TEST_F(PlayerJetTest, FiringTheGunAndTheMissilesSoundsInBothScenes) {
    for (const char* scene : {"range", "DevadiGamePlay"}) {
        SCOPED_TRACE(scene);
        // Set again for each scene, so that both start from the same stock whatever was fired
        // before.
        store->setInt(keys::kBullets, 40);
        store->setInt(keys::kMissiles, 3);
        GameObject* jet = fly(scene, 0);
        ASSERT_NE(jet, nullptr);
        // Makes the jet active whether or not the scene has already brought it into play.
        jet->setActive(true);
        auto* weapons = jet->getComponent<WeaponController>();
        TouchInput& kit = TouchInput::of(engine);
        // Fire4 works the gun, launcher 0, and Fire1 the missiles, launcher 1.
        for (const auto& [button, index] : {std::pair{"Fire4", 0}, std::pair{"Fire1", 1}}) {
            SCOPED_TRACE(button);
            WeaponLauncher* launcher = weapons->launcher(index);
            AudioSource* sound = launcher->ShootSound.get();
            ASSERT_NE(sound, nullptr);
            ASSERT_NE(sound->clip, nullptr);
            // In the second round this also shows that the gun, which has just fired, did not set
            // off the missiles' sound.
            EXPECT_FALSE(sound->isPlaying()) << "silent before the trigger";
            kit.scriptHold(button, true);
            backend.run(3);
            kit.scriptHold(button, false);
            EXPECT_GT(launcher->shotsFired(), 0);
            EXPECT_TRUE(sound->isPlaying());
            EXPECT_EQ(&sound->gameObject(), &launcher->gameObject());
        }
        EXPECT_NE(weapons->launcher(0)->ShootSound->clip, weapons->launcher(1)->ShootSound->clip);
    }
}

TEST_F(PlayerJetTest, PractisingOnTheRangeSpendsNoStoredAmmunition) {
    store->setInt(keys::kBullets, 40);
    store->setInt(keys::kMissiles, 3);
    GameObject* jet = fly("range", 0);
    ASSERT_NE(jet, nullptr);
    auto* weapons = jet->getComponent<WeaponController>();
    TouchInput& kit = TouchInput::of(engine);
    kit.scriptHold("Fire4", true);
    backend.run(60 * 60);  // more rounds than the jet carries
    kit.scriptHold("Fire4", false);
    // More shots than the gun holds means that it was refilled during the 3600 frames. The stored
    // counts are thus unchanged after a refill, not merely because the gun ran dry.
    EXPECT_GT(weapons->launcher(0)->shotsFired(), weapons->launcher(0)->Ammo);
    EXPECT_EQ(store->getInt(keys::kBullets, 0), 40);
    EXPECT_EQ(store->getInt(keys::kMissiles, 0), 3);
}

TEST_F(PlayerJetTest, TheViewKeySwitchesTheRangeToTheCockpitAndBack) {
    auto* device = engine.addSystem(std::make_unique<DeviceInput>());
    GameObject* jet = fly("range", 0);
    ASSERT_NE(jet, nullptr);
    Camera* cockpit = jet->transform().find("CockpitView")->gameObject().getComponent<Camera>();
    Camera* chase = engine.findWithTag("MainCamera")->getComponent<Camera>();
    // The first press must end in the cockpit and the second in the chase view. Both cameras are
    // checked each time, so that exactly one of them is on.
    for (const bool inCockpit : {true, false}) {
        device->feedKey(Key::C, true);
        backend.run(10);  // held: one switch
        device->feedKey(Key::C, false);
        // Lets the release register, so that the key going down in the next round counts as a new
        // press.
        backend.step();
        EXPECT_EQ(cockpit->enabled(), inCockpit);
        EXPECT_EQ(chase->enabled(), !inCockpit);
    }
}

}  // namespace
}  // namespace kes
