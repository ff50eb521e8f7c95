#include "FlightKitFixture.h"

namespace kes::test {
namespace {

// The contract the flight controller relies on, one row at a time. Every call is made
// after one 1/60 s frame, so the frame time is 1/60.
class FlightContract : public FlightKitTest {
protected:
    FlightSystem* flight = nullptr;
    void SetUp() override {
        FlightKitTest::SetUp();
        flight = engine.createObject("jet")->addComponent<FlightSystem>();
        backend.step();
    }
    static constexpr float dt = 1.0f / 60.0f;
};

TEST_F(FlightContract, StartsWithTheKitsDefaults) {
    EXPECT_EQ(flight->LimitAxisControl, glm::vec2(2, 1));
    EXPECT_FLOAT_EQ(flight->SpeedRoll, 3.0f);
    EXPECT_FLOAT_EQ(flight->SpeedPitch, 2.0f);
    EXPECT_FLOAT_EQ(flight->SpeedYaw, 1.0f);
    EXPECT_FLOAT_EQ(flight->Speed, 50.0f);
    EXPECT_FLOAT_EQ(flight->SpeedMax, 60.0f);
    EXPECT_FLOAT_EQ(flight->MoveSpeed, 10.0f);
    EXPECT_FALSE(flight->SimpleControl);
}

TEST_F(FlightContract, AxisControlClampsScalesAndEasesTheRollAndPitchRates) {
    struct Case {
        float x, y, roll, pitch;  // rates after one call from rest
    } cases[] = {
        {1.75f, 1.75f, 1.75f * 3 * dt, 1.0f * 2 * dt},  // pitch clamped to 1
        {5.0f, -5.0f, 2.0f * 3 * dt, -1.0f * 2 * dt},   // both clamped
        {-0.5f, 0.25f, -0.5f * 3 * dt, 0.25f * 2 * dt},
    };
    for (const Case& c : cases) {
        auto* f = engine.createObject("jet")->addComponent<FlightSystem>();
        f->AxisControl(c.x, c.y);
        EXPECT_NEAR(f->rollRate(), c.roll, 1e-6f) << c.x;
        EXPECT_NEAR(f->pitchRate(), c.pitch, 1e-6f) << c.y;
    }
    // A second call eases on from where the first left off.
    flight->AxisControl(1.0f, 0.0f);
    flight->AxisControl(1.0f, 0.0f);
    const float once = 3 * dt;
    EXPECT_NEAR(flight->rollRate(), once + (3 - once) * dt, 1e-6f);
}

TEST_F(FlightContract, TurnControlGrowsTheYawRate) {
    flight->TurnControl(0.75f);
    flight->TurnControl(0.75f);
    EXPECT_NEAR(flight->yawRate(), 2 * 0.75f * 1.0f * dt, 1e-6f);
    flight->SpeedYaw = 2.0f;
    flight->TurnControl(-1.0f);
    EXPECT_NEAR(flight->yawRate(), 2 * 0.75f * dt - 2.0f * dt, 1e-6f);
}

TEST_F(FlightContract, SpeedUpEasesMoveSpeedTowardTheTopSpeedAndIgnoresNegativeThrottle) {
    flight->SpeedUp(0.5f);
    EXPECT_NEAR(flight->MoveSpeed, 10.0f + 50.0f * (0.5f * 10.0f * dt), 1e-4f);
    const float before = flight->MoveSpeed;
    flight->SpeedUp(-1.0f);
    EXPECT_EQ(flight->MoveSpeed, before);
    flight->SpeedUp(100.0f);  // factor clamped: no overshoot
    EXPECT_FLOAT_EQ(flight->MoveSpeed, 60.0f);
}

TEST_F(FlightContract, SimpleControlLevelsOnlyTheFixedAxesByATenthPerPhysicsStep) {
    struct Case {
        bool simple, fixedX, fixedZ;
        float pitch, roll;  // degrees after one physics step from (20, 0, 30)
    } cases[] = {
        {true, false, true, 20.0f, 27.0f},
        {true, true, true, 18.0f, 27.0f},
        {false, true, true, 20.0f, 30.0f},
    };
    for (const Case& c : cases) {
        GameObject* jet = engine.createObject("jet");
        auto* f = jet->addComponent<FlightSystem>();
        f->SimpleControl = c.simple;
        f->FixedX = c.fixedX;
        f->FixedZ = c.fixedZ;
        f->Speed = f->MoveSpeed = 0.0f;
        jet->transform().setEulerAngles({20, 0, 30});
        physics.physicsStep(0.02f);
        f->fixedUpdate();
        const glm::vec3 e = jet->transform().eulerAngles();
        EXPECT_NEAR(e.x, c.pitch, 1e-3f);
        EXPECT_NEAR(e.z, c.roll, 1e-3f);
    }
    EXPECT_FLOAT_EQ(levelTowardZero(1.05f), 0.0f);  // within a degree: level
    EXPECT_FLOAT_EQ(levelTowardZero(-10.0f), -9.0f);
}

TEST_F(FlightContract, TheJetFliesWhereItsNoseTurns) {
    GameObject* jet = makeJet("jet", {0, 100, 0});
    auto* f = jet->getComponent<FlightSystem>();
    f->MoveSpeed = f->Speed = 50.0f;
    backend.run(60);
    EXPECT_NEAR(jet->getComponent<Rigidbody>()->velocity().z, 50.0f, 0.5f);
    EXPECT_GT(jet->transform().position().z, 35.0f);
    // Stick right: the jet banks right and its path bends toward +X.
    for (int i = 0; i < 120; ++i) {
        f->AxisControl(1.75f, -1.0f);
        backend.step();
    }
    EXPECT_GT(jet->transform().position().x, 5.0f);
    const float roll = jet->transform().eulerAngles().z;
    EXPECT_GT(roll, 180.0f);  // negative roll: banked right
}

}  // namespace
}  // namespace kes::test
