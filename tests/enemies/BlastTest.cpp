// Blasts: the sound pick and swap, the push on bodies in range and the health-bar nick.
#include <gtest/gtest.h>

#include <set>

#include "enemies/Blast.h"
#include "enemies/BlastRules.h"
#include "enemies/explosionForce.h"
#include "kits/flightkit/Blast.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"

using namespace kes;

namespace {

TEST(BlastSoundPick, NeverTakesIndexZero) {
    // A fixed seed keeps the draws the same on each run, and 200 of them are plenty for both
    // allowed indices to turn up.
    Random::seed(3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(blast::pickSound(3));
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    // With one sound there is nothing else to choose, so index 0 is allowed after all; with none
    // the answer is -1, which must not be used as an index.
    EXPECT_EQ(blast::pickSound(1), 0);
    EXPECT_EQ(blast::pickSound(0), -1);
}

TEST(BlastSoundPick, ThePlayedClipTakesIndexZero) {
    std::vector<std::string> clips{"A", "B", "C"};
    // The played clip and the first one change places. A rotation would give C, A, B instead and
    // fail here.
    blast::rememberPlayed(clips, 2);
    EXPECT_EQ(clips, (std::vector<std::string>{"C", "B", "A"}));
    blast::rememberPlayed(clips, 7);  // out of range: nothing moves
    EXPECT_EQ(clips, (std::vector<std::string>{"C", "B", "A"}));
}

// A level with a player, a health bar and two loose crates beside the blast point.
class BlastFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Counts only the lines logged as errors. The sink holds this fixture's address, so
        // TearDown has to take it out before the fixture is gone.
        Log::setSink(
            [this](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
        // The blast is never handed this store, yet the test with sound switched off steers it
        // through the store, so it lives as long as the fixture.
        store = KeyValueStore::inMemory();
        player = engine.createObject("Jet");
        player->setTag("Player");
        GameObject* bar = engine.createObject("Health");
        bar->setTag("HealthBar");
        healthBar = bar->addComponent<Image>();
        // One crate on each side of the origin, so a push away from a blast there gives them
        // opposite signs in x. Without gravity, any speed they pick up comes from the blast.
        for (float x : {-1.5f, 1.5f}) {
            GameObject* crate = engine.createObject("Crate");
            crate->transform().setPosition({x, 0, 0});
            crate->addComponent<SphereCollider>(0.5f);
            auto* body = crate->addComponent<Rigidbody>();
            body->useGravity = false;
            crates.push_back(body);
        }
        clips = {makeTone(200, 0.2f), makeTone(300, 0.2f), makeTone(400, 0.2f)};
    }
    void TearDown() override { Log::setSink({}); }

    // Builds a blast with its own copy of the clip list, so reordering explodeSounds leaves the
    // fixture's clips as they were. The blast goes off when the backend steps, not here, so a test
    // can still change its fields after this returns. The pointer is good only until the blast
    // removes itself or is destroyed.
    explosionForce* blastAt(glm::vec3 at) {
        explosionForce* blast = nullptr;
        engine.buildScope([&] {
            GameObject* o = engine.createObject("Blast");
            o->transform().setPosition(at);
            o->addComponent<AudioSource>();
            blast = o->addComponent<explosionForce>();
            blast->explodeSounds = clips;
        });
        return blast;
    }

    Engine engine;
    // Built from the engine, so it must be declared after it: members are constructed in the order
    // of their declaration.
    HeadlessBackend backend{engine};
    std::unique_ptr<KeyValueStore> store;
    GameObject* player = nullptr;
    Image* healthBar = nullptr;
    std::vector<Rigidbody*> crates;
    std::vector<std::shared_ptr<AudioClip>> clips;
    int errors = 0;
};

TEST_F(BlastFixture, PlaysAClipOtherThanTheFirstAtASlightlyLowPitchAndRemembersIt) {
    Random::seed(11);
    // The pick is random, so one round could avoid the first clip by luck; twelve rounds, each
    // starting from the same list order, make that unlikely.
    for (int i = 0; i < 12; ++i) {
        explosionForce* blast = blastAt({0, 0, 0});
        backend.step();
        AudioSource* audio = blast->myaudio.get();
        ASSERT_NE(audio, nullptr);
        EXPECT_NE(audio->clip, clips[0]);
        EXPECT_TRUE(audio->isPlaying());
        EXPECT_GE(audio->pitch(), 0.9f);
        EXPECT_LE(audio->pitch(), 1.0f);
        EXPECT_EQ(blast->explodeSounds[0], audio->clip) << "the clip played moves to the front";
        // The former first clip must sit where the played one came from. If clips[1] was played
        // the list is now 1, 0, 2, so it is at index 1; if clips[2] was played the list is 2, 1,
        // 0, so it is at index 2.
        EXPECT_EQ(clips[0], blast->explodeSounds[audio->clip == clips[1] ? 1 : 2]);
        engine.destroy(&blast->gameObject());
    }
}

TEST_F(BlastFixture, PushesEveryBodyInRangeAwayFromTheBlast) {
    GameObject* far = engine.createObject("Far crate");
    far->transform().setPosition({30, 0, 0});
    far->addComponent<SphereCollider>(0.5f);
    auto* farBody = far->addComponent<Rigidbody>();
    farBody->useGravity = false;
    explosionForce* blast = blastAt({0, 0, 0});
    backend.run(3);
    // Only the two crates count: the far one is out of reach and the player has no Rigidbody.
    EXPECT_EQ(blast->bodiesPushed(), 2);
    EXPECT_LT(crates[0]->velocity().x, 0.0f);
    EXPECT_GT(crates[1]->velocity().x, 0.0f);
    EXPECT_GT(crates[1]->velocity().y, 0.0f) << "thrown upward too";
    EXPECT_EQ(farBody->velocity(), glm::vec3(0.0f));
}

TEST_F(BlastFixture, WithSoundSwitchedOffTheBlastIsSilentButStillPushes) {
    // Set before the blast is built, so the setting is in place when the blast goes off.
    store->setInt("Sound", 0);
    explosionForce* blast = blastAt({0, 0, 0});
    backend.run(3);
    EXPECT_FALSE(blast->myaudio->isPlaying());
    EXPECT_EQ(blast->bodiesPushed(), 2);
    EXPECT_GT(crates[1]->velocity().x, 0.0f);
}

// The player's distance from the blast and the fill the health bar should show afterwards,
// starting from a full bar.
struct NickCase {
    float playerDistance;
    float fill;
};

class HealthBarNick : public BlastFixture, public ::testing::WithParamInterface<NickCase> {};

TEST_P(HealthBarNick, OnlyStrictlyWithinFiveUnitsOfThePlayerOncePerBody) {
    // The blast is at the origin, so moving the player along one axis makes the distance exactly
    // the parameter.
    player->transform().setPosition({0, GetParam().playerDistance, 0});
    // A second collider on one crate: still one body.
    crates[0]->gameObject().addComponent<BoxCollider>(glm::vec3(1.0f));
    blastAt({0, 0, 0});
    backend.step();
    // Each body in range takes 0.00005 off, so two crates leave 0.9999. Counting the extra
    // collider as a third body would leave 0.99985, an error some 500 times the tolerance.
    EXPECT_NEAR(healthBar->fillAmount(), GetParam().fill, 1e-7f);
}

// Just inside the limit, exactly on it and far away. The case at 5.0 fails if the comparison ever
// becomes "less than or equal".
INSTANTIATE_TEST_SUITE_P(Distances, HealthBarNick,
                         ::testing::Values(NickCase{4.9f, 1.0f - 2 * 0.00005f},
                                           NickCase{5.0f, 1.0f}, NickCase{40.0f, 1.0f}));

TEST_F(BlastFixture, TurnsToItsAnglesAndRemovesItselfAfterItsWaitTime) {
    explosionForce* blast = blastAt({0, 0, 0});
    // A quarter turn about y takes the forward axis from +z to +x, which the dot product checks
    // below.
    blast->myrotation = {0, 90, 0};
    blast->waitTime = 2.0f;
    Ref<GameObject> object = &blast->gameObject();
    backend.step();
    EXPECT_NEAR(glm::dot(object->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    // With the step above this makes 119 frames, just short of two seconds at 60 a second, so the
    // blast must still exist. The two frames after it pass the mark.
    backend.run(60 * 2 - 2);
    EXPECT_TRUE(object);
    backend.run(2);
    EXPECT_FALSE(object);
}

// One clip is played as it is; only a blast with none has nothing to play and says so.
TEST_F(BlastFixture, OneSoundPlaysQuietlyAndNoSoundIsReportedWhileTheBlastStillGoesOff) {
    explosionForce* one = blastAt({0, 0, 0});
    // Replaced after building but before the first step, which is early enough for the blast to
    // use the new list.
    one->explodeSounds = {clips[0]};
    explosionForce* none = blastAt({0, 0, 0});
    none->explodeSounds.clear();
    backend.step();
    EXPECT_EQ(one->myaudio->clip, clips[0]);
    EXPECT_TRUE(one->myaudio->isPlaying());
    EXPECT_EQ(none->bodiesPushed(), 2);
    // Only the blast without clips logs an error. The one with a single clip must not complain
    // that it has no other to choose.
    EXPECT_EQ(errors, 1);
}

TEST_F(BlastFixture, TheBlastPrefabFlashesBurnsThrowsDebrisSmokesAndCleansUp) {
    GameObject* b = spawnBlast(engine, {0, 0, 0});
    // A Ref turns false once its object is destroyed, while the plain pointer b would dangle. The
    // last check therefore goes through the Ref.
    Ref<GameObject> blast = b;
    backend.step();
    auto* effect = b->getComponent<BlastEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(b->transform().find("Flash"), nullptr);
    EXPECT_GE(b->getComponentsInChildren<Component>().size(), 8u);
    EXPECT_NE(b->getComponent<AudioSource>()->clip, nullptr);
    EXPECT_GT(b->getComponent<explosionForce>()->bodiesPushed(), 0);
    ASSERT_NE(b->transform().find("Fireball"), nullptr);
    Transform* chunk = b->transform().find("Debris");
    ASSERT_NE(chunk, nullptr);
    // Each stage is checked at about its own second: at one the flash is over but the fire burns,
    // at two fire and debris are off while smoke remains, and at five the whole object is gone.
    backend.run(60);
    EXPECT_FALSE(b->transform().find("Flash")->gameObject().activeSelf()) << "the flash is over";
    EXPECT_TRUE(b->transform().find("Fireball")->gameObject().activeSelf()) << "the fire burns on";
    EXPECT_GT(glm::length(chunk->localPosition()), 5.0f) << "debris is thrown out";
    backend.run(60);
    EXPECT_FALSE(b->transform().find("Fireball")->gameObject().activeSelf());
    EXPECT_FALSE(chunk->gameObject().activeSelf()) << "the debris has fallen away";
    EXPECT_TRUE(b->transform().find("Smoke")->gameObject().activeSelf()) << "smoke outlives fire";
    backend.run(60 * 3);
    EXPECT_FALSE(blast);
}

}  // namespace

namespace {

TEST(InstalledBlasts, TheFlightKitSetsOffFullBlastsForKillsAndFlashesForSparks) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto store = KeyValueStore::inMemory();
    // Makes Blast::spawn build the blasts of this game. The calls below differ in size: 1.0 gives
    // a full explosionForce, 0.2 only a BlastFlash.
    installBlasts();
    Blast::spawn(engine, {10, 20, 30}, 1.0f);
    Blast::spawn(engine, {0, 0, 5}, 0.2f);
    backend.step();
    const auto blasts = engine.findObjectsOfType<explosionForce>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->transform().position(), glm::vec3(10, 20, 30));
    EXPECT_TRUE(blasts[0]->myaudio->isPlaying());
    EXPECT_EQ(engine.findObjectsOfType<BlastFlash>().size(), 1u);
    // The factory is set on the class, not on this engine, so it would outlive the test and change
    // what later tests spawn.
    Blast::setFactory(nullptr);
}

}  // namespace
