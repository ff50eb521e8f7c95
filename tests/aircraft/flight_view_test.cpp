/*
 * Tests the camera rig in three setups: the bare rig and its cycle of views, the rig chasing a
 * motionless jet, and the rig with the easing that changes its follow speed when the gun fires.
 * Each setup extends the one before or the bare one, and builds the rig ahead of the jet. The last
 * tests cover the stick handle and the rotator, which need no rig.
 */
#include "AircraftFixture.h"

#include "aircraft/handleRotation.h"
#include "kits/flightkit/FlightHUD.h"

namespace kes::test {
namespace {

// SetUp builds no rig, because each test chooses how many scene views come first. The rig has to
// exist before the jet's first frame when a test expects the cockpit views to join it.
class FlightViewTest : public AircraftTest {
protected:
    FlightView* rig = nullptr;
    std::vector<Camera*> sceneViews;

    // A rig with `listed` scene views ahead of its own camera.
    void buildRig(int listed) {
        engine.buildScope([&] {
            for (int i = 0; i < listed; ++i) {
                GameObject* v = engine.createObject("View" + std::to_string(i));
                sceneViews.push_back(v->addComponent<Camera>());
            }
            GameObject* chase = engine.createObject("ChaseCamera");
            chase->addComponent<Camera>();
            rig = chase->addComponent<FlightView>();
            for (Camera* c : sceneViews) rig->CamerasList.emplace_back(&c->gameObject());
        });
    }
    std::vector<std::string> enabledViews() const {
        std::vector<std::string> out;
        // Empty entries are skipped, and the names come out in list order, so a comparison also
        // shows that no second view is on.
        for (auto& c : rig->cameraComponents)
            if (c && c->enabled()) out.push_back(c->gameObject().name());
        return out;
    }
};

TEST_F(FlightViewTest, TheRigAppendsItsOwnViewAfterTheScenesAndStartsWithItsInitialValues) {
    buildRig(2);
    EXPECT_EQ(FlightView::instance, rig);
    ASSERT_EQ(rig->CamerasList.size(), 3u);
    EXPECT_EQ(rig->CamerasList[2].get(), &rig->gameObject());
    EXPECT_EQ(rig->cameraComponents.size(), 3u);
    EXPECT_EQ(rig->audioListenerComponents.size(), 3u);
    EXPECT_EQ(rig->Offset, glm::vec3(10, 0.5f, 10));
    EXPECT_FLOAT_EQ(rig->FollowSpeedMult, 0.5f);
    EXPECT_FLOAT_EQ(rig->TurnSpeedMult, 5.0f);
    EXPECT_TRUE(rig->RotateAlongTarget);
    EXPECT_EQ(rig->indexCamera, 0);
}

TEST_F(FlightViewTest, SwitchingFromTheLastOfThreeViewsGoesBackToTheFirstAndShowsOnlyIt) {
    buildRig(2);
    // Index 2 is the last of three, so the next one wraps to 0.
    rig->indexCamera = 2;
    rig->SwitchCameras();
    EXPECT_EQ(rig->indexCamera, 0);
    EXPECT_EQ(enabledViews(), std::vector<std::string>{"View0"});
}

TEST_F(FlightViewTest, TheJetsCockpitViewsJoinTheCycleAtTheEndSkippingEmptyEntries) {
    buildRig(1);
    rig->indexCamera = 1;
    buildJet();
    GameObject* cockpit = nullptr;
    engine.buildScope([&] {
        cockpit = engine.createObject("Cockpit", &jet->transform());
        cockpit->addComponent<Camera>()->setEnabled(false);
        auto* hud = jet->addComponent<FlightHUD>();
        // The empty first entry must add nothing to the list, which leaves the cockpit at index 2
        // behind View0 and the rig's own camera.
        hud->CockpitCamera = {nullptr, cockpit};
    });
    backend.step();  // the jet starts
    ASSERT_EQ(rig->CamerasList.size(), 3u);
    EXPECT_EQ(rig->CamerasList[2].get(), cockpit);
    EXPECT_EQ(rig->indexCamera, 1);
    EXPECT_EQ(rig->Target.get(), jet);  // found through the player manager
    std::vector<std::string> cycle;
    // Starting from index 1, three switches visit 2, 0 and 1, which gives the order expected
    // below. at(0) throws if a switch leaves no view on.
    for (int i = 0; i < 3; ++i) {
        rig->SwitchCameras();
        cycle.push_back(enabledViews().at(0));
    }
    EXPECT_EQ(cycle, (std::vector<std::string>{"Cockpit", "View0", "ChaseCamera"}));
}

TEST_F(FlightViewTest, TheTransitionalCameraGoesTheFirstTimeAViewIsShown) {
    buildRig(0);
    // Held through a Ref because the test asks afterwards whether the object still exists; a raw
    // pointer could not tell.
    Ref<GameObject> transitional = engine.createObject("LerpCam");
    rig->lerpCam = transitional.get();
    rig->enableThisCam = true;
    // Switches off the rig's only view, so that the next frame finds none on and has to show the
    // current one.
    rig->cameraComponents[0]->setEnabled(false);
    backend.step();  // no view on: the rig shows the current one
    EXPECT_EQ(enabledViews(), std::vector<std::string>{"ChaseCamera"});
    EXPECT_TRUE(rig->destroyed);
    backend.step();
    EXPECT_FALSE(transitional);
}

// The jet has no controller and no speed, so the goal the camera moves toward stands still and
// distances can be checked exactly.
class ChaseTest : public FlightViewTest {
protected:
    void SetUp() override {
        FlightViewTest::SetUp();
        buildRig(0);
        buildJet(false);
        flight->Speed = flight->MoveSpeed = 0.0f;
        rig->Target = jet;
    }
};

TEST_F(ChaseTest, TheCameraSettlesBehindAndAboveTheJetLookingAhead) {
    // The pull weakens as the gap closes, so the camera creeps in at the end.
    backend.run(600);
    const glm::vec3 cam = rig->transform().position();
    const glm::vec3 at = jet->transform().position();
    // The goal is ten times (0, 0.5, -1), so 5 above and 10 behind. The wide tolerance allows for
    // the slow approach at the end, and a dot product of 0.999 allows about 2.6 degrees of aim
    // error.
    EXPECT_NEAR(cam.x - at.x, 0.0f, 0.05f);
    EXPECT_NEAR(cam.y - at.y, 5.0f, 0.3f);
    EXPECT_NEAR(cam.z - at.z, -10.0f, 0.3f);
    const glm::vec3 look = glm::normalize(at + glm::vec3(0, 0, 10) - cam);
    EXPECT_GT(glm::dot(rig->transform().forward(), look), 0.999f);
}

TEST_F(ChaseTest, TheChaseCameraRollsWithTheJetOnlyWhenAskedTo) {
    jet->transform().setEulerAngles({0, 0, 90});
    // The order matters: the first pass leaves the camera rolled by 90 degrees, so the second also
    // proves that it returns to level within five frames.
    for (bool along : {true, false}) {
        rig->RotateAlongTarget = along;
        backend.run(5);
        const float roll = rig->transform().eulerAngles().z;
        const float off = std::min(std::fabs(roll - 90.0f), std::fabs(roll));
        EXPECT_LT(off, 0.5f) << along;
        EXPECT_NEAR(roll, along ? 90.0f : 0.0f, 0.5f) << along;
    }
}

TEST_F(ChaseTest, ACameraHundredUnitsFromItsGoalCatchesUpInOneStep) {
    rig->positionTargetUp = glm::vec3(0, 0.5f, -1);
    // With the jet at (0, 200, 0) the goal is (0, 205, -10). The position update is called
    // directly, so no frame runs in between and each call is exactly one step.
    const glm::vec3 goal = jet->transform().position() + rig->positionTargetUp * 10.0f;
    rig->transform().setPosition(goal + glm::vec3(0, 0, -100));
    rig->FollowSpeedMult = 0.5f;
    rig->UpdateCameraPosition();  // fraction 0.02 × 100 × 0.5 = 1
    EXPECT_LT(glm::length(rig->transform().position() - goal), 1e-3f);
    // Ten units off, it closes a tenth of the gap.
    rig->transform().setPosition(goal + glm::vec3(0, 0, -10));
    // The fraction is 0.02 × 10 × 0.5 = 0.1, so one unit is closed and nine remain.
    rig->UpdateCameraPosition();
    EXPECT_NEAR(glm::length(rig->transform().position() - goal), 9.0f, 1e-3f);
}

// This jet has no controller to start a focus easing, so the easing component keeps writing zero
// to the rig. A zero multiplier makes the step's fraction zero, which is why the position is
// compared exactly.
TEST_F(ChaseTest, WithNothingCallingTheFocusTheMultiplierIsHeldAtZeroAndTheCameraStays) {
    engine.createObject("ValueLerp")->addComponent<ValueLerp>();
    rig->transform().setPosition({0, 0, -500});
    backend.run(120);
    EXPECT_FLOAT_EQ(rig->FollowSpeedMult, 0.0f);
    EXPECT_EQ(rig->transform().position(), glm::vec3(0, 0, -500));
}

// Adds the easing component and a jet with its controller, so the fire input reaches the camera's
// follow speed through the same path as in play.
class FocusTest : public FlightViewTest {
protected:
    ValueLerp* lerp = nullptr;
    void SetUp() override {
        FlightViewTest::SetUp();
        buildRig(0);
        lerp = engine.createObject("ValueLerp")->addComponent<ValueLerp>();
        buildJet();
    }
};

TEST_F(FocusTest, WithTheGunNeverFiredTheMultiplierRisesTowardOneHalf) {
    // Eight samples a quarter second apart cover two seconds; each may equal the one before but
    // never fall below it.
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        runFor(0.25);
        seen.push_back(rig->FollowSpeedMult);
    }
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_LE(seen.back(), 0.5f + 1e-4f);
    EXPECT_GT(seen.back(), 0.3f);
}

TEST_F(FocusTest, FiringAfterALongReleaseEasesFromAboutOneHalfTowardOneAndAHalf) {
    runFor(8.0);
    EXPECT_NEAR(rig->FollowSpeedMult, 0.5f, 0.02f);
    input.scriptHold("Fire4", true);
    backend.step();
    // One frame after the press the value must still be near one half, which shows that the easing
    // starts from the present value and does not jump.
    EXPECT_NEAR(rig->FollowSpeedMult, 0.5f, 0.03f);
    runFor(3.0);
    EXPECT_GT(rig->FollowSpeedMult, 1.2f);
    EXPECT_LE(rig->FollowSpeedMult, 1.5f + 1e-4f);
    input.scriptHold("Fire4", false);
    runFor(3.0);
    EXPECT_LT(rig->FollowSpeedMult, 0.8f);
}

TEST_F(FlightViewTest, TheStickHandleTiltsWithTheLookAxesAndEasesBack) {
    GameObject* handle = engine.createObject("Handle");
    handle->addComponent<handleRotation>();
    // 6 radians about X is the attitude of -16.23 degrees; the second easing, toward the
    // quaternion's own x taken as an angle, holds the handle part of the way there.
    input.scriptAxis("Mouse Y", 1.0f);
    runFor(5.0);
    float x = handle->transform().localEulerAngles().x;
    // Euler angles are read here as 0 to 360, so -16.23 degrees appears as 343.77. The window runs
    // from just past that attitude to 10 degrees off level.
    EXPECT_GT(x, 360.0f - 16.3f);
    EXPECT_LT(x, 360.0f - 10.0f);
    input.scriptAxis("Mouse Y", 0.0f);
    input.scriptAxis("Mouse X", -1.0f);
    runFor(8.0);
    const glm::vec3 e = handle->transform().localEulerAngles();
    // Takes the shorter way round to zero, so 359.5 counts as half a degree.
    EXPECT_LT(std::min(e.x, 360.0f - e.x), 1.0f);
    EXPECT_GT(e.z, 10.0f);  // toward -6 radians about Z
    EXPECT_LT(e.z, 16.3f);
    input.scriptAxis("Mouse X", 0.0f);
    runFor(10.0);
    x = handle->transform().localEulerAngles().z;
    EXPECT_LT(std::min(x, 360.0f - x), 0.5f);
}

TEST_F(FlightViewTest, TheRotatorTurnsItsObjectSteadily) {
    GameObject* pivot = engine.createObject("Pivot");
    pivot->addComponent<CameraRotator>()->speedRotator = 30.0f;
    runFor(1.0);
    // Sixty frames at 30 degrees a second make 30 degrees; the tolerance is a little over one
    // frame's turn of 0.5.
    EXPECT_NEAR(pivot->transform().eulerAngles().y, 30.0f, 0.6f);
}

}  // namespace
}  // namespace kes::test
