/*
 * Flies one computer-controlled jet against a player's jet that stands still, and checks how it
 * hunts, when it fires and where it refuses to fly. The fixture places the enemy so that it has to
 * turn before it can attack. Tests then move the jets or end the level, run frames, and read the
 * enemy's position, heading, target and shot count. Loops that step one frame at a time keep the
 * best or worst value seen, because a limit broken for a moment would not show at the end. The
 * aiming rule is checked separately, without an engine.
 */
#include "FlightKitFixture.h"

#include "kits/flightkit/AIController.h"

namespace kes::test {
namespace {

class EnemyAircraftTest : public FlightKitTest {
protected:
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;
    AIController* ai = nullptr;

    void SetUp() override {
        // The base fixture registers the level, so it has to run before a jet is built.
        FlightKitTest::SetUp();
        player = makeJet("player", {0, 200, 0});
        // With both speeds at zero the player stays a still target, and the angles measured depend
        // on the enemy alone.
        player->getComponent<FlightSystem>()->Speed = 0.0f;
        player->getComponent<FlightSystem>()->MoveSpeed = 0.0f;
        // Off to the side and flying away: it has to turn round to attack.
        enemy = makeJet("enemy", {300, 200, 300}, "Enemy");
        enemy->transform().setEulerAngles({0, 90, 0});
        auto* f = enemy->getComponent<FlightSystem>();
        f->Speed = f->MoveSpeed = 40.0f;
        ai = enemy->addComponent<AIController>();
    }
    // The angle in degrees between the enemy's nose and the line to the player. At the start the
    // nose points along +X and the player lies toward (-1, 0, -1), which gives 135.
    float offNose() const {
        const glm::vec3 to =
            glm::normalize(player->transform().position() - enemy->transform().position());
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the clamp prevents that.
        return glm::degrees(
            std::acos(std::clamp(glm::dot(enemy->transform().forward(), to), -1.0f, 1.0f)));
    }
    // Launcher 0 is the gun, so missiles are not counted.
    int shots() const { return enemy->getComponent<WeaponController>()->launcher(0)->shotsFired(); }
};

TEST_F(EnemyAircraftTest, ItTurnsToHuntThePlayerAndFiresOnceItHasHimInItsSights) {
    EXPECT_GT(offNose(), 90.0f);
    backend.run(20);
    EXPECT_EQ(ai->target(), player);
    EXPECT_EQ(shots(), 0);
    float best = 180.0f;
    // Stops at the first shot or after ten seconds. Since the loop ends there, the best angle
    // belongs to the approach and not to flying on after firing.
    for (int i = 0; i < 600 && shots() == 0; ++i) {
        backend.step();
        best = std::min(best, offNose());
    }
    EXPECT_LT(best, 6.0f);
    EXPECT_GT(shots(), 0);
}

// The enemy is put 200 behind the player with its nose on him, the very position in which it would
// otherwise fire.
TEST_F(EnemyAircraftTest, OnceTheLevelIsOverItNeitherTurnsNorFires) {
    backend.run(5);
    level.comp = true;
    enemy->transform().setPosition(player->transform().position() + glm::vec3(0, 0, -200));
    enemy->transform().setEulerAngles({0, 0, 0});  // the player dead ahead, in range
    backend.run(120);
    EXPECT_EQ(shots(), 0);
    // The absolute value treats a quaternion and its negative as the same rotation. The bound
    // allows a turn of about 1.6 degrees.
    EXPECT_GT(glm::abs(glm::dot(enemy->transform().rotation(), quatFromEuler({0, 0, 0}))), 0.9999f);
}

// It starts below its floor with the nose 20 degrees down, so it has to pull up and climb past its
// starting height within four seconds.
TEST_F(EnemyAircraftTest, ItKeepsAboveItsFloor) {
    ai->MinAltitude = 150.0f;
    enemy->transform().setPositionAndRotation({300, 120, 300},
                                              quatFromEuler({20, 0, 0}));  // nose down
    backend.run(240);
    EXPECT_GT(enemy->transform().position().y, 120.0f);
}

TEST_F(EnemyAircraftTest, OnceTheLevelIsOverADivingOneLevelsOutAboveItsFloor) {
    backend.run(5);
    level.comp = true;
    // At 89.9 degrees hardly any of the heading is horizontal, the hardest case for finding a way
    // back to level flight.
    for (float pitch : {30.0f, 89.9f}) {  // diving, and straight down
        enemy->transform().setPositionAndRotation({300, 150, 300}, quatFromEuler({pitch, 0, 0}));
        // Starts anew for each pitch. The lowest point must stay above ground, while only the
        // final height has to be above the floor.
        float lowest = 1e9f;
        for (int i = 0; i < 600; ++i) {
            backend.step();
            lowest = std::min(lowest, enemy->transform().position().y);
        }
        EXPECT_GT(lowest, 0.0f) << pitch;
        EXPECT_GT(enemy->transform().position().y, ai->MinAltitude) << pitch;
        // The y part of the forward vector is the sine of the pitch, so -0.05 allows a descent of
        // about 3 degrees.
        EXPECT_GT(enemy->transform().forward().y, -0.05f) << pitch << ": flying on level";
    }
    EXPECT_EQ(shots(), 0);
}

TEST_F(EnemyAircraftTest, ItGivesUpAHiddenJetForTheOneBeingFlown) {
    backend.run(20);
    ASSERT_EQ(ai->target(), player);
    GameObject* other = makeJet("other", {-300, 200, -300});
    other->getComponent<FlightSystem>()->Speed = 0.0f;
    player->setActive(false);
    // Read without a frame in between: target() must reject a hidden jet by itself, even before
    // the next search.
    EXPECT_EQ(ai->target(), nullptr) << "a hidden jet is not hunted";
    backend.run(60);
    EXPECT_EQ(ai->target(), other);
}

TEST_F(EnemyAircraftTest, ItClimbsAndDivesNoSteeperThanItsLimit) {
    ai->MaxPitch = 25.0f;
    // The sine of 25 degrees is about 0.423, so the steepest value may reach 0.433 and has to pass
    // 0.383.
    const float limit = std::sin(glm::radians(25.0f)) + 0.01f;
    for (float above : {2000.0f, -150.0f}) {  // the jet high above, then below
        // With only 100 to the side, the direct line is about 87 degrees up in the first case and
        // 56 down in the second, both far beyond the limit of 25.
        player->transform().setPosition(enemy->transform().position() + glm::vec3(0, above, 100));
        float steepest = 0.0f;
        for (int i = 0; i < 240; ++i) {
            backend.step();
            steepest = std::max(steepest, std::fabs(enemy->transform().forward().y));
        }
        EXPECT_LT(steepest, limit) << above;
        EXPECT_GT(steepest, limit - 0.05f) << above << ": it does climb or dive at the limit";
    }
}

TEST(LeadPoint, AimsWhereAMovingTargetWillBe) {
    // For the second row, the round flies 50t and the target moves 30t sideways from 100 away:
    // 100² + (30t)² = (50t)² gives t = 2.5, so x = 75. Where no meeting time exists, the target's
    // present position is expected.
    struct Case {
        glm::vec3 target, velocity;
        float speed;
        glm::vec3 expected;
    } cases[] = {
        {{0, 0, 100}, {0, 0, 0}, 100.0f, {0, 0, 100}},   // still: at it
        {{0, 0, 100}, {30, 0, 0}, 50.0f, {75, 0, 100}},  // meets it after 2.5 s
        {{0, 0, 100}, {0, 0, 80}, 50.0f, {0, 0, 100}},   // cannot catch it: at it
        {{0, 0, 100}, {0, 0, 10}, 0.0f, {0, 0, 100}},    // no rounds: at it
    };
    for (const Case& c : cases) {
        const glm::vec3 p = leadPoint({0, 0, 0}, c.target, c.velocity, c.speed);
        EXPECT_NEAR(p.x, c.expected.x, 1e-2f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-2f);
    }
}

}  // namespace
}  // namespace kes::test
