// The gunsight's lead and the artificial horizon's rungs, as a newcomer reads them.
#include <cmath>

#include <gtest/gtest.h>

#include "levelplay/GunSight.h"
#include "levelplay/HorizonCue.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace kes {
namespace {

// No stored answers are compared. The round's flight time to the lead point is worked out, the
// target is moved on by that time, and the two must meet. For the crossing target the time is
// about 0.806 s, so the lead lies about 48 to the side at the same depth of 400.
TEST(GunSightLead, TheLeadIsWhereARoundAndTheTargetArriveTogether) {
    const struct {
        const char* what;
        glm::vec3 target, velocity;
    } cases[] = {
        {"a target holding still", {0, 0, 400}, {0, 0, 0}},
        {"a target crossing", {0, 0, 400}, {60, 0, 0}},
        {"a target climbing away", {50, 20, 300}, {0, 15, 40}},
        {"a target coming head on", {0, 0, 600}, {0, 0, -80}},
    };
    const glm::vec3 gun(0.0f);
    const float speed = 500.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 lead = gunsight::leadPoint(gun, c.target, c.velocity, speed);
        const float t = glm::length(lead - gun) / speed;
        const glm::vec3 there = c.target + c.velocity * t;
        EXPECT_NEAR(glm::distance(lead, there), 0.0f, 0.05f);
    }
    // At 800 against 500 the gap grows by 300 every second, so no meeting time exists and the
    // target's present position is returned.
    EXPECT_EQ(gunsight::leadPoint(gun, {0, 0, 400}, {0, 0, 800}, speed), glm::vec3(0, 0, 400))
        << "a target faster than the rounds, flying away, is aimed at where it is";
}

class HorizonTest : public ::testing::Test {
protected:
    HorizonTest() : backend(engine) {
        GameObject* o = engine.createObject("Camera");
        o->setTag("MainCamera");
        camera = o->addComponent<Camera>();
        backend.step();
    }
    void look(float pitch, float roll) {
        // The pitch is negated so that a positive value lifts the nose. The fixed height of 100
        // and zero heading leave pitch and roll as the only things that change the view.
        camera->transform().setPositionAndRotation({0, 100, 0},
                                                   quatFromEuler({-pitch, 0.0f, roll}));
    }
    Engine engine;
    HeadlessBackend backend;
    Camera* camera = nullptr;
};

TEST_F(HorizonTest, TheHorizonLineTiltsWithTheRollAndTheRungsMoveWithThePitch) {
    const glm::vec2 middle(640.0f, 360.0f);
    look(0.0f, 0.0f);
    horizon::Rung level = horizon::placeRung(*camera, 0.0f);
    ASSERT_TRUE(level.visible);
    EXPECT_NEAR(glm::distance(level.screen, middle), 0.0f, 1.0f);
    EXPECT_NEAR(level.angle, 0.0f, 0.5f);
    // Screen y grows upwards here, so a rung higher in the sky has the larger y.
    EXPECT_GT(horizon::placeRung(*camera, 10.0f).screen.y, middle.y + 20.0f)
        << "the rung above the horizon is above the middle";

    look(10.0f, 0.0f);  // nose up ten degrees: the ten-degree rung is straight ahead
    EXPECT_NEAR(glm::distance(horizon::placeRung(*camera, 10.0f).screen, middle), 0.0f, 2.0f);
    // With the nose raised, the horizon itself sinks below the middle.
    EXPECT_LT(horizon::placeRung(*camera, 0.0f).screen.y, middle.y - 20.0f);

    for (float roll : {30.0f, -45.0f}) {
        look(0.0f, roll);
        const horizon::Rung tilted = horizon::placeRung(*camera, 0.0f);
        EXPECT_NEAR(std::abs(tilted.angle), std::abs(roll), 1.0f) << roll;
        // Size and sign are checked apart: a roll of 30 must give an angle near -30, and a roll of
        // -45 one near 45.
        EXPECT_NE(tilted.angle > 0.0f, roll > 0.0f) << "the horizon turns against the roll";
    }
}

// Looking up at 89 degrees, the rung at -20 is 109 degrees away, more than a right angle and so
// behind the camera. The rung at 80 is only 9 degrees off the view.
TEST_F(HorizonTest, ARungBehindTheCameraIsNotShown) {
    look(89.0f, 0.0f);
    EXPECT_FALSE(horizon::placeRung(*camera, -20.0f).visible);
    EXPECT_TRUE(horizon::placeRung(*camera, 80.0f).visible);
}

}  // namespace
}  // namespace kes
