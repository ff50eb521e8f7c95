/*
 * Tests the player's controller through scripted input: steering, the dodge roll with its reset,
 * firing, camera focus, and the loss of the jet. Time is counted in frames of 1/60 s, and the
 * roll's stages are followed through the lines it logs and its number of running sequences.
 * Several tests depend on exact frame counts, so an added or removed step changes their meaning.
 */
#include "AircraftFixture.h"

namespace kes::test {
namespace {

// The extra frame lets the controller start before a test begins, so tests see a jet already in
// play.
class PlayerControllerTest : public AircraftTest {
protected:
    void SetUp() override {
        AircraftTest::SetUp();
        buildJet();
        backend.step();
    }
};

TEST_F(PlayerControllerTest, StartsWithItsInitialValues) {
    EXPECT_EQ(PlayerController::instance, pc);
    EXPECT_EQ(pc->flight.get(), flight);
    EXPECT_TRUE(pc->Active);
    EXPECT_FALSE(pc->SimpleControl);
    EXPECT_FALSE(pc->Acceleration);
    EXPECT_FLOAT_EQ(pc->AccelerationSensitivity, 5.0f);
    EXPECT_FLOAT_EQ(pc->Sensitivity, 0.5f);
    EXPECT_FLOAT_EQ(pc->dodgeRollSpeed, 10.0f);
    EXPECT_FLOAT_EQ(pc->dodgeForce, 50.0f);
    EXPECT_FLOAT_EQ(pc->dodgeTime, 1.0f);
    EXPECT_FLOAT_EQ(pc->dodgeCooldown, 1.0f);
    EXPECT_TRUE(flight->FixedX && !flight->FixedY && flight->FixedZ);  // stick mode
}

// A full axis times the sensitivity of 0.5 gives 0.5, and 5 × 0.7 × 0.5 = 1.75 reaches the flight
// model; the yaw is 1.5 × 0.5 = 0.75. Each case needs two steps because a frame steers with the
// direction read in the frame before.
TEST_F(PlayerControllerTest, StickInputReachesTheFlightModelOneFrameLateWithTheStatedGains) {
    struct Case {
        float mouseX, mouseY;
        glm::vec2 command;
        float yaw;
    } cases[] = {
        {1.0f, 0.0f, {1.75f, 0.0f}, 0.75f},
        {0.0f, 1.0f, {0.0f, 1.75f}, 0.0f},
        {-1.0f, -1.0f, {-1.75f, -1.75f}, -0.75f},
    };
    for (const Case& c : cases) {
        input.scriptAxis("Mouse X", c.mouseX);
        input.scriptAxis("Mouse Y", c.mouseY);
        backend.step();  // read into dir
        backend.step();  // steered by it
        EXPECT_NEAR(flight->axisInput().x, c.command.x, 1e-5f) << c.mouseX << "," << c.mouseY;
        EXPECT_NEAR(flight->axisInput().y, c.command.y, 1e-5f) << c.mouseX << "," << c.mouseY;
        EXPECT_NEAR(flight->turnInput(), c.yaw, 1e-5f);
    }
    // Released: the frame after still steers with the old values.
    input.scriptAxis("Mouse X", 0.0f);
    input.scriptAxis("Mouse Y", 0.0f);
    backend.step();
    EXPECT_NEAR(flight->axisInput().x, -1.75f, 1e-5f);
    backend.step();
    EXPECT_EQ(flight->axisInput(), glm::vec2(0.0f));
}

// At sensitivity 2 the direction is read as (2, -2), with a length of about 2.83, and the next
// frame scales it down to length 1, so 0.70711 on each axis. At 0.5 the length is about 0.71 and
// it passes unchanged.
TEST_F(PlayerControllerTest, DirIsLimitedToALengthOfOneOnlyWhenLonger) {
    struct Case {
        float sensitivity;
        glm::vec2 dir, steered;  // as read, and as the next frame steers with it
    } cases[] = {
        {0.5f, {0.5f, -0.5f}, {0.5f, -0.5f}},
        {2.0f, {2.0f, -2.0f}, {0.70711f, -0.70711f}},
    };
    for (const Case& c : cases) {
        pc->AdjustSens(c.sensitivity);
        input.scriptAxis("Mouse X", 1.0f);
        input.scriptAxis("Mouse Y", 1.0f);
        backend.step();
        EXPECT_NEAR(pc->dir.x, c.dir.x, 1e-5f);
        EXPECT_NEAR(pc->dir.y, c.dir.y, 1e-5f);
        backend.step();
        // AxisControl(S × dir.x × 0.7, −0.7 × S × dir.y) with S = 5.
        EXPECT_NEAR(flight->axisInput().x / 3.5f, c.steered.x, 1e-4f);
        EXPECT_NEAR(-flight->axisInput().y / 3.5f, c.steered.y, 1e-4f);
    }
}

// Unlike the stick, tilt acts in the same frame, so one step is enough. The sideways 0.2 times the
// acceleration sensitivity of 5 gives 1, and -0.3 on the second axis gives no pitch.
TEST_F(PlayerControllerTest, TiltModeSteersByTheDeviceAcceleration) {
    auto* device = engine.addSystem(std::make_unique<DeviceInput>());
    pc->Acceleration = true;
    device->feedAcceleration({0.2f, -0.3f, -0.9f});
    backend.step();
    EXPECT_NEAR(flight->axisInput().x, 1.0f, 1e-5f);
    EXPECT_NEAR(flight->axisInput().y, 0.0f, 1e-5f);  // the neutral tilt
    EXPECT_NEAR(flight->turnInput(), 1.0f, 1e-5f);
    EXPECT_TRUE(!flight->FixedX && !flight->FixedY && flight->FixedZ);
}

TEST_F(PlayerControllerTest,
       ARollPressIsIgnoredAfterOneAndAHalfSecondsAndAcceptedAfterTwoPointOne) {
    tapRoll();
    EXPECT_EQ(countLog("Rolling!"), 1);
    EXPECT_EQ(countLog("axis2"), 1);
    EXPECT_GT(pc->dodgeTimer, 0.0f);
    // The tap itself takes a frame, so 89 frames here and one in the tap make 90, or 1.5 s. The
    // next wait adds 35 and one more, 126 in all, or 2.1 s.
    runFor(1.5 - 1.0 / 60.0);
    tapRoll();  // 1.5 s after the accepted press
    EXPECT_EQ(countLog("Rolling!"), 1);
    runFor(0.6 - 1.0 / 60.0);
    tapRoll();  // 2.1 s after it
    EXPECT_EQ(countLog("Rolling!"), 2);
    // The first roll has ended by now and the second has just begun, so its end is not yet logged.
    EXPECT_EQ(countLog("Roll Over!"), 1);
}

TEST_F(PlayerControllerTest, TheRollTurnsTheVisualModelPushesTheBodyAndEndsWithAReset) {
    const glm::vec3 before = jet->getComponent<Rigidbody>()->velocity();
    tapRoll();
    EXPECT_NE(graphic->transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_NE(jet->getComponent<Rigidbody>()->velocity(), before);
    // Passes the roll time of 1 s with a small margin, so the roll has ended and the reset has
    // begun.
    runFor(1.1);
    EXPECT_EQ(countLog("Roll Over!"), 1);
    EXPECT_EQ(countLog("reset rotation jet"), 1);
    EXPECT_LE(pc->dodgeTimer, 0.0f);
    // The reset brings the model back toward the reference attitude.
    runFor(3.0);
    // A dot product of 1 between unit quaternions means the same attitude.
    EXPECT_NEAR(glm::dot(graphic->transform().rotation(), startpos->transform().rotation()), 1.0f,
                1e-4f);
}

TEST_F(PlayerControllerTest, ASecondRollRestartsTheSharedResetCounterAndBothResetsEndTogether) {
    tapRoll();
    runFor(2.1 - 1.0 / 60.0);
    tapRoll();
    EXPECT_EQ(pc->runningSequences(), 2);  // the first reset and the second roll
    runFor(1.1);
    EXPECT_EQ(pc->runningSequences(), 2);  // two resets now
    // Ending the second roll set the shared counter back to zero; without that the first reset
    // would have carried it well beyond 0.5.
    EXPECT_LT(pc->time, 0.5f);
    int frames = 0;
    // The frame limit keeps a reset that never ends from hanging the test run.
    while (pc->runningSequences() == 2 && frames < 2000) {
        backend.step();
        ++frames;
    }
    // The one that saw the counter reach its end went; the other goes in the next frame.
    EXPECT_LE(pc->runningSequences(), 1);
    backend.step();
    EXPECT_EQ(pc->runningSequences(), 0);
    // Each reset adds 0.0125 a frame, so two add 0.025 and reach 10 after 400 frames. The counter
    // can overshoot by one step when both add in the last frame.
    EXPECT_NEAR(frames, 400, 20);  // two resets advance the counter twice as fast
    EXPECT_NEAR(pc->time, 10.0f, 0.0125f);
}

TEST_F(PlayerControllerTest, ASingleResetLastsEightHundredFrames) {
    tapRoll();
    std::int64_t began = -1;
    // Steps one frame at a time to catch the exact frame in which the reset begins, as the count
    // below allows no tolerance.
    while (began < 0 && engine.time().frameCount < 200) {
        backend.step();
        if (countLog("reset rotation jet") == 1) began = engine.time().frameCount;
    }
    ASSERT_GE(began, 0);
    while (pc->runningSequences() > 0 && engine.time().frameCount < began + 2000) backend.step();
    EXPECT_EQ(engine.time().frameCount - began, 800);
    EXPECT_NEAR(pc->time, 10.0f, 0.005f);  // 800 steps of 0.0125
}

TEST_F(PlayerControllerTest, NothingFiresWhileInactiveButTheCoolDownRunsOn) {
    pc->Active = false;
    pc->dodgeCool = 0.5f;
    input.scriptHold("Fire1", true);
    input.scriptHold("Fire4", true);
    runFor(0.25);
    EXPECT_EQ(weapons->launcher(0)->shotsFired(), 0);
    EXPECT_EQ(weapons->launcher(1)->shotsFired(), 0);
    // A quarter second off 0.5 leaves 0.25; the tolerance is a little over one frame.
    EXPECT_NEAR(pc->dodgeCool, 0.25f, 0.02f);
    // The buttons are still held, so the first active frame fires both weapons without a new
    // press.
    pc->Active = true;
    backend.step();
    EXPECT_EQ(weapons->launcher(1)->shotsFired(), 1);  // "Fire1": the selected missile rack
    EXPECT_EQ(weapons->launcher(0)->shotsFired(), 1);  // "Fire4": the gun
}

TEST_F(PlayerControllerTest,
       TheGunKeepsTheCameraFocusingEveryFrameAndReleasingItRelaxesEveryFrame) {
    auto* lerp = engine.createObject("ValueLerp")->addComponent<ValueLerp>();
    input.scriptHold("Fire4", true);
    SequenceId last = 0;
    // start and stop hold sequence ids. A larger id each frame shows that the easing was started
    // anew, and zero in the other shows that the opposite easing is not held at the same time.
    for (int i = 0; i < 5; ++i) {
        backend.step();
        EXPECT_GT(lerp->start, last) << "a new focus easing every frame";
        EXPECT_EQ(lerp->stop, 0u);
        last = lerp->start;
    }
    input.scriptHold("Fire4", false);
    // Goes back to zero because the loop below compares ids of the other easing, whose first one
    // only has to be above zero.
    last = 0;
    for (int i = 0; i < 5; ++i) {
        backend.step();
        EXPECT_GT(lerp->stop, last) << "a new relaxing easing every frame";
        EXPECT_EQ(lerp->start, 0u);
        last = lerp->stop;
    }
}

TEST_F(PlayerControllerTest, LosingTheJetFailsTheLevelOnlyWhileItRuns) {
    // Poses as a level already finished, so losing the jet must not count as a failure.
    level.comp = true;
    engine.destroy(jet);
    backend.step();
    EXPECT_EQ(level.gameOvers, 0);
    EXPECT_EQ(PlayerController::instance, nullptr);

    level.comp = false;
    // The destroyed jet's pointers are stale; building again replaces them before they are used.
    buildJet();
    backend.step();
    engine.destroy(jet);
    backend.step();
    EXPECT_EQ(level.gameOvers, 1);
    // The controller marks the level finished itself, so a later loss would take the first branch
    // of this test.
    EXPECT_TRUE(level.comp);
}

TEST_F(PlayerControllerTest, TheViewButtonNeedsARigAndSensitivityStartsAtOneHalfEveryFlight) {
    pc->ChangeVieew();  // no rig: nothing happens
    pc->AdjustSens(1.25f);
    EXPECT_FLOAT_EQ(pc->Sensitivity, 1.25f);
    // Destroying the jet takes the changed sensitivity with it, and the new controller must not
    // pick up the 1.25.
    engine.destroy(jet);
    backend.step();
    buildJet();
    backend.step();
    EXPECT_FLOAT_EQ(pc->Sensitivity, 0.5f);
}

TEST_F(PlayerControllerTest, WithoutAFlightModelOnlyTheCoolDownRuns) {
    // Removes the flight model alone; the jet and its controller stay and go on receiving frames.
    engine.destroy(flight);
    pc->dodgeCool = 1.0f;
    backend.step();
    tapRoll();
    backend.step();
    EXPECT_EQ(countLog("Rolling!"), 0);
    EXPECT_LT(pc->dodgeCool, 1.0f);
}

}  // namespace
}  // namespace kes::test
