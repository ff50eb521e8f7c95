// The helicopter components flying against a player object in a headless level.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/HelicopterAIFly.h"
#include "enemies/HelicopterAIFlyForBase.h"
#include "enemies/targetPlayer.h"
#include "kits/flightkit/FlightLevel.h"
#include "platform/backend/headless/HeadlessBackend.h"

using namespace kes;

namespace {

// A level that can be ended by hand and can name the jet flown; until it does, the jet
// is looked up the default way.
struct TestLevel : FlightLevel {
    bool over = false;
    // Null means the default lookup. Setting it swaps the jet in the middle of a test without
    // touching tags.
    GameObject* flown = nullptr;
    bool isComp() const override { return over; }
    GameObject* playerJet(const Engine& engine) const override {
        return flown ? flown : lookUpPlayerJet(engine);
    }
};

// Holds a running engine with one player at the origin, to which each test adds its own
// helicopters. Simulated time is counted in frames, 60 to the second.
class HelicopterFixture : public ::testing::Test {
protected:
    // The level is registered and the player tagged before a helicopter exists, so both can be
    // found from the first frame.
    void SetUp() override {
        registration = FlightLevel::registerWith(engine, level);
        player = engine.createObject("Jet");
        player->setTag("Player");
    }

    HelicopterAIFly* attacker(glm::vec3 at, float yawDegrees = 0.0f) {
        auto* o = engine.createObject("Helicopter");
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, yawDegrees, 0});
        return o->addComponent<HelicopterAIFly>();
    }
    // Yaw in degrees, read back from the quaternion.
    static float yawOf(const Transform& t) { return eulerFromQuat(t.rotation()).y; }
    // Height is left out because the circle radius and the height offset are separate rules,
    // checked separately.
    static float horizontalDistance(glm::vec3 a, glm::vec3 b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    // Members are destroyed in reverse order, so the registration goes before the level it was
    // made for, and the backend before the engine it refers to.
    Engine engine;
    HeadlessBackend backend{engine};
    TestLevel level;
    Registry::Registration registration;
    GameObject* player = nullptr;
};

// The delay is bracketed from both sides: after 90 frames the orbit speed is still 0 and the
// heading unchanged, and 6 frames later the speed is 10.
TEST_F(HelicopterFixture, AttackerCannotTurnUntilTheOrbitDelayHasPassed) {
    auto* heli = attacker({60, 0, 10});
    backend.run(90);  // 1.5 s
    EXPECT_EQ(heli->orbitSpeed, 0.0f);
    EXPECT_NEAR(yawOf(heli->transform()), 0.0f, 1e-3f);
    backend.run(6);  // 1.6 s
    EXPECT_EQ(heli->orbitSpeed, 10.0f);
}

// The player stands away from the origin, so a mix-up of world position and offset from the player
// would show.
TEST_F(HelicopterFixture, AttackerSettlesIntoACircleAroundAStillPlayer) {
    player->transform().setPosition({100, 200, -50});
    auto* heli = attacker({160, 200, 10});
    // Forty seconds is time for the approach to die out, so that what is measured next is the
    // steady circle.
    backend.run(60 * 40);
    const glm::vec3 p = player->transform().position();
    Transform& t = heli->transform();
    EXPECT_NEAR(horizontalDistance(t.position(), p), 20.0f, 1.0f);
    EXPECT_NEAR(t.position().y, p.y - 30.0f, 0.5f);

    const glm::vec3 before = t.position() - p;
    backend.run(60 * 3);
    const glm::vec3 after = t.position() - p;
    // The angle between the two horizontal offsets comes from atan2 of their cross and dot
    // products, turned into degrees by 57.29578. The absolute value accepts either direction of
    // circling. Three seconds at 10 degrees a second give 30.
    const float swept = std::abs(std::atan2(before.x * after.z - before.z * after.x,
                                            before.x * after.x + before.z * after.z)) *
                        57.29578f;
    EXPECT_NEAR(swept, 30.0f, 1.5f) << "about 10 degrees a second around the player";
    EXPECT_NEAR(horizontalDistance(t.position(), p), 20.0f, 1.0f);
}

// At such depth the offset is 3 instead of -30, so the height settles at -1000 + 3 = -997.
TEST_F(HelicopterFixture, AttackerDeepDownAimsJustAboveThePlayer) {
    player->transform().setPosition({0, -1000, 0});
    auto* heli = attacker({30, -1010, 0});
    backend.run(60 * 5);
    EXPECT_EQ(heli->targetHeight, 3.0f);
    EXPECT_NEAR(heli->transform().position().y, -997.0f, 0.1f);
}

// Position and rotation are compared exactly, not within a tolerance, since an ended level must
// leave the transform untouched.
TEST_F(HelicopterFixture, AfterTheLevelEndsNothingMovesButTheHeightRuleStillRuns) {
    player->transform().setPosition({0, -1000, 0});
    auto* heli = attacker({40, -560, 0});
    backend.run(120);
    level.over = true;
    const glm::vec3 at = {40, -600, 5};
    heli->transform().setPosition(at);
    // Taken after the last move by hand, so a difference later can only come from the frames that
    // follow.
    const glm::quat facing = heli->transform().rotation();
    backend.run(60);
    EXPECT_EQ(heli->transform().position(), at);
    EXPECT_EQ(heli->transform().rotation(), facing);
    EXPECT_EQ(heli->targetHeight, 3.0f) << "recomputed from the frozen height";
}

// Deactivating the player is enough to make the lookup come back empty. Both kinds of helicopter
// must then run their frames without a target and stay exactly where they were put.
TEST_F(HelicopterFixture, WithoutAPlayerTheHelicoptersHoldStill) {
    player->setActive(false);
    auto* heli = attacker({40, 0, 0});
    auto* base = engine.createObject("Guard")->addComponent<HelicopterAIFlyForBase>();
    base->transform().setPosition({0, 50, 300});
    backend.run(120);
    EXPECT_EQ(heli->transform().position(), glm::vec3(40, 0, 0));
    EXPECT_EQ(base->transform().position(), glm::vec3(0, 50, 300));
    EXPECT_EQ(heli->targetObject.get(), nullptr);
}

// The level names the jet here, so the swap is seen through playerJet(). A single frame after the
// change has to be enough, which means the target cannot be kept from an earlier lookup.
TEST_F(HelicopterFixture, ASwappedInJetIsHuntedFromTheNextFrame) {
    level.flown = player;
    auto* heli = attacker({40, 0, 0});
    backend.run(10);
    EXPECT_EQ(heli->targetObject.get(), player);

    GameObject* spare = engine.createObject("Spare jet");
    spare->transform().setPosition({-500, 0, 0});
    level.flown = spare;
    backend.step();
    EXPECT_EQ(heli->targetObject.get(), spare);
}

// The guard hangs under a base at height -20, so its local height 25 is world height 5. The band
// is chosen by the local height, while the easing works on the world height. The distance is
// sqrt(20² + 95² + 20²), about 99.1, just inside the bound of 100.
TEST_F(HelicopterFixture, BaseGuardEasesHeightAndSizeInOneFrameAndFacesThePlayer) {
    player->transform().setPosition({0, 100, 0});
    GameObject* site = engine.createObject("Base");
    site->transform().setPosition({0, -20, 0});
    GameObject* guard = engine.createObject("Guard", &site->transform());
    guard->transform().setLocalPosition({20, 25, 20});  // local height 25, about 99 away
    auto* ai = guard->addComponent<HelicopterAIFlyForBase>();
    backend.step();

    // One frame covers 1/60 of the remaining gap. The height goes from 5 to 5 + 25/60, about
    // 5.417, and the scale from 1 to 1 - 0.65/60, about 0.989.
    const float c = 1.0f / 60.0f;
    const glm::vec3 p = guard->transform().position();
    EXPECT_NEAR(p.y, 5.0f + (30.0f - 5.0f) * c, 1e-4f) << "from 5 toward 100 - 70";
    EXPECT_NEAR(p.x, 20.0f, 1e-4f);
    EXPECT_NEAR(guard->transform().localScale().x, 1.0f + (0.35f - 1.0f) * c, 1e-5f);
    // Measured from the position after the height ease, so the guard has to face the player from
    // where it ends the frame.
    const glm::vec3 toPlayer = glm::normalize(player->transform().position() - p);
    EXPECT_NEAR(glm::dot(guard->transform().forward(), toPlayer), 1.0f, 1e-4f);
    EXPECT_EQ(ai->targetObject.get(), player);
}

// The distance starts near 603 and shrinks to 600 as the height closes in, so the guard stays in
// one band for the whole run. Ten seconds of easing leave almost nothing of the initial gap of 60.
TEST_F(HelicopterFixture, BaseGuardInTheMiddleBandFollowsThePlayersHeight) {
    player->transform().setPosition({0, 100, 0});
    auto* ai = engine.createObject("Guard")->addComponent<HelicopterAIFlyForBase>();
    ai->transform().setPosition({0, 40, 600});
    backend.run(60 * 10);
    EXPECT_NEAR(ai->transform().position().y, 100.0f, 0.5f);
    EXPECT_NEAR(ai->transform().localScale().y, 0.45f, 0.01f);
    EXPECT_EQ(ai->transform().position().z, 600.0f) << "never moves sideways";
}

// About 64 from the player, the guard is well inside the bands that would ease both height and
// size, so standing still is due to the ended level alone.
TEST_F(HelicopterFixture, BaseGuardFreezesWhenTheLevelIsOver) {
    level.over = true;
    auto* ai = engine.createObject("Guard")->addComponent<HelicopterAIFlyForBase>();
    ai->transform().setPosition({0, 40, 50});
    backend.run(30);
    EXPECT_EQ(ai->transform().position(), glm::vec3(0, 40, 50));
    EXPECT_EQ(ai->transform().localScale(), glm::vec3(1.0f));
}

// Without a player the turret keeps the identity rotation. Once given the jet on +X, its forward
// axis turns to +X within one frame. The last two frames have no expectation of their own: they
// only have to run after the jet is destroyed.
TEST(TargetPlayer, AimsAtItsPlayerAndLeavesItselfAloneWithoutOne) {
    Engine engine;
    HeadlessBackend backend(engine);
    GameObject* jet = engine.createObject("Jet");
    jet->transform().setPosition({10, 0, 0});
    auto* turret = engine.createObject("Turret")->addComponent<targetPlayer>();
    backend.step();
    EXPECT_EQ(turret->transform().rotation(), glm::quat(1, 0, 0, 0));
    turret->player = jet;
    backend.step();
    EXPECT_NEAR(glm::dot(turret->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    engine.destroy(jet);
    backend.step();
    backend.step();  // a destroyed player reads as none
}

}  // namespace
