// The level seam as the kit sees it, and the one way everything turns toward a heading.
#include <gtest/gtest.h>

#include <cmath>

#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/PlayerManager.h"
#include "kits/flightkit/Turning.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace kes::test {
namespace {

TEST(FlightLevelSeam, WithNoLevelTheJetIsThePlayerManagersBeforeATaggedObject) {
    Engine engine;
    EXPECT_EQ(FlightLevel::of(engine).playerJet(engine), nullptr) << "nothing to fly";
    GameObject* decoy = engine.createObject("Decoy");
    decoy->setTag("Player");
    EXPECT_EQ(FlightLevel::of(engine).playerJet(engine), decoy);
    GameObject* jet = engine.createObject("Jet");
    jet->addComponent<PlayerManager>();
    EXPECT_EQ(FlightLevel::of(engine).playerJet(engine), jet);
    jet->setActive(false);
    EXPECT_EQ(FlightLevel::of(engine).playerJet(engine), decoy) << "a hidden jet is not flown";
    decoy->setActive(false);
    EXPECT_EQ(FlightLevel::of(engine).playerJet(engine), nullptr);
}

struct OverLevel : FlightLevel {
    bool isComp() const override { return true; }
};

TEST(FlightLevelSeam, EachEngineAsksItsOwnLevelAndOnlyWhileItIsRegistered) {
    Engine first, second;
    OverLevel level;
    {
        auto registration = FlightLevel::registerWith(first, level);
        EXPECT_TRUE(FlightLevel::of(first).isComp());
        EXPECT_FALSE(FlightLevel::of(second).isComp()) << "another engine's level";
        auto kept = std::move(registration);
        EXPECT_TRUE(FlightLevel::of(first).isComp()) << "a moved registration still holds";
    }
    EXPECT_FALSE(FlightLevel::of(first).isComp()) << "dropped with its owner";
    // The level with no one registered never ends and takes reports without effect.
    FlightLevel::of(first).setComp();
    EXPECT_FALSE(FlightLevel::of(first).isComp());
}

// Headings as yaw angles, so that every case reads in compass degrees.
glm::quat yaw(float degrees) {
    return quatFromEuler({0.0f, degrees, 0.0f});
}
glm::vec3 heading(float degrees) {
    return yaw(degrees) * glm::vec3(0, 0, 1);
}
float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(std::fabs(glm::dot(a, b)), 1.0f)));
}

TEST(RotateTowards, TurnsAtMostTheGivenAngleAlongTheShorterArc) {
    const struct {
        float from, to, maxDegrees, expected;
    } cases[] = {
        {0, 30, 10, 10},     // cut short
        {0, 300, 10, 350},   // 60 degrees the other way round: the shorter arc
        {0, 30, 90, 30},     // within reach: there
        {0, 30, 30, 30},     // exactly within reach
        {0, 30, 0, 0},       // no turn allowed, no turn
        {0, 30, -5, 0},      // nor a negative one
        {350, 20, 10, 0},    // across north
        {10, 190.5f, 5, 5},  // nearly opposite: still the shorter way
    };
    for (const auto& c : cases) {
        const glm::quat turned = rotateTowards(yaw(c.from), yaw(c.to), c.maxDegrees);
        EXPECT_NEAR(angleBetween(turned, yaw(c.expected)), 0.0f, 0.05f)
            << c.from << " toward " << c.to << " by " << c.maxDegrees;
        EXPECT_NEAR(glm::length(turned), 1.0f, 1e-5f);
    }
}

TEST(TurnToward, ADirectionTurnsTheSameWayAboutTheAxisSquareToBoth) {
    const glm::vec3 up(0, 1, 0);
    const struct {
        glm::vec3 from, to;
        float maxDegrees;
        glm::vec3 expected;
    } cases[] = {
        {heading(0), heading(90), 30, heading(30)},
        {heading(0), heading(-90), 30, heading(-30)},
        {heading(0), heading(20), 30, heading(20)},
        {heading(0), heading(90), 0, heading(0)},
        {{0, 0, 1}, {0, 1, 0}, 45, glm::normalize(glm::vec3(0, 1, 1))},  // a climb
        {{0, 0, 1}, {0, 0, -1}, 90, {1, 0, 0}},  // opposite: about the given axis
    };
    for (const auto& c : cases) {
        const glm::vec3 turned = turnToward(c.from, c.to, c.maxDegrees, up);
        EXPECT_NEAR(glm::distance(turned, c.expected), 0.0f, 1e-4f)
            << c.maxDegrees << " degrees toward (" << c.to.x << ", " << c.to.y << ", " << c.to.z
            << ")";
    }
    const glm::vec3 near = heading(5);
    EXPECT_EQ(turnToward(heading(0), near, 10, up), near) << "within reach it is the goal exactly";
}

}  // namespace
}  // namespace kes::test
