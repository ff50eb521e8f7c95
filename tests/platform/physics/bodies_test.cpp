/*
 * Checks how rigid bodies move against figures worked out by hand. Tests place objects with the
 * fixture's make and advance physics with steps, which calls the world's 0.02 s step directly, so
 * n steps are exactly n x 0.02 s and no engine frame runs. The tables that reuse one spot destroy
 * their body and then call backend.step, so it is gone before the next case.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace kes::test {
namespace {

TEST_F(PhysicsTest, ADynamicBodyFallsUnderGravityAndAFloatingOneDoesNot) {
    auto* falling = make("falling", {0, 100, 0})->addComponent<Rigidbody>();
    auto* floating = make("floating", {10, 100, 0})->addComponent<Rigidbody>();
    floating->useGravity = false;
    steps(50);  // one second
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    // The exact fall is 4.905. Moving in steps, with speed updated before position, gives 9.81 x
    // 0.0004 x 1275 = 5.00, so the tolerance has to allow for about 0.1.
    EXPECT_NEAR(falling->transform().position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating->transform().position(), glm::vec3(10, 100, 0));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirOwnRules) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one 0.02 s step, mass 2, push of 10 along x
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    // Expected speeds are 0.1, 0.2, 5 and 10. The mass of 2 sets apart the modes that divide by
    // it, and the 0.02 s those that act over time.
    for (const Case& c : cases) {
        auto* rb = make("body", {0, 0, 0})->addComponent<Rigidbody>();
        rb->gameObject().addComponent<SphereCollider>();
        rb->mass = 2.0f;
        rb->useGravity = false;
        rb->addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        // A force lasts one step only.
        steps(1);
        // A push that stayed on would have doubled the Force result to 0.2 in this second step.
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        engine.destroy(&rb->gameObject());
        // Without this frame the old sphere would still sit at the origin, where the next case
        // puts its own.
        backend.step();
    }
}

TEST_F(PhysicsTest, ExplosionForceFallsOffOverItsRadiusAndLiftsWithTheModifier) {
    struct Case {
        glm::vec3 at;
        float upwards;
        glm::vec3 expected;  // velocity change for force 10, radius 10
    } cases[] = {
        {{5, 0, 0}, 0.0f, {5, 0, 0}},                        // half way: half the push
        {{0, 0, 9}, 0.0f, {0, 0, 1}},                        // near the edge: a tenth
        {{11, 0, 0}, 0.0f, {0, 0, 0}},                       // outside: nothing
        {{5, 0, 0}, 5.0f, {5 * 0.70711f, 5 * 0.70711f, 0}},  // thrown up at 45 degrees
    };
    for (const Case& c : cases) {
        auto* rb = make("body", c.at)->addComponent<Rigidbody>();
        // The push is 10 x (1 - distance / 10). The modifier lowers the point that sets the
        // direction: from (0, -5, 0) to (5, 0, 0) is 45 degrees, while the strength stays 5, from
        // the true distance. Velocity is read with no step between, so gravity adds nothing.
        rb->addExplosionForce(10.0f, {0, 0, 0}, 10.0f, c.upwards, ForceMode::VelocityChange);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-3f);
        EXPECT_NEAR(rb->velocity().z, c.expected.z, 1e-3f);
        engine.destroy(&rb->gameObject());
        backend.step();
    }
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformAndIsNotPushed) {
    auto* k = make("kinematic", {0, 0, 0})->addComponent<Rigidbody>();
    k->isKinematic = true;
    k->gameObject().addComponent<BoxCollider>(glm::vec3(2, 2, 2));
    k->addForce({100, 0, 0}, ForceMode::VelocityChange);
    // Gives the body a first pose at the origin, from which the next step measures its move.
    steps(1);
    k->transform().setPosition({1, 0, 0});
    steps(1);
    EXPECT_EQ(k->transform().position(), glm::vec3(1, 0, 0));
    EXPECT_NEAR(k->velocity().x, 50.0f, 1e-3f);  // 1 unit in one 0.02 s step
}

TEST_F(PhysicsTest, ABallDroppedOnTheGroundRestsOnItAndHearsOneCollisionWithItsTag) {
    GameObject* ground = make("ground", {0, -1, 0});
    ground->setTag("Ground");
    ground->addComponent<BoxCollider>(glm::vec3(100, 2, 100));
    auto* groundLog = ground->addComponent<ContactLog>();
    GameObject* ball = make("ball", {0, 3, 0});
    ball->addComponent<SphereCollider>(0.5f);
    ball->addComponent<Rigidbody>()->freezeRotation = true;
    auto* log = ball->addComponent<ContactLog>();
    // 150 steps are 3 s. The ball drops 2.5 units in about 0.7 s, and the rest is time to settle.
    // The ground's top is at -1 + 1 = 0, so the centre rests at the radius, 0.5.
    steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.06f);
    // Resting for many steps must not count as entering again, so the total stays 1.
    EXPECT_EQ(log->count("collision+ground/Ground"), 1) << testing::PrintToString(log->lines);
    EXPECT_EQ(groundLog->count("collision+ball/Untagged"), 1);
    ASSERT_FALSE(log->normals.empty());
    EXPECT_GT(log->normals[0].y, 0.9f);  // from the ground toward the ball
}

TEST_F(PhysicsTest, ABodyTeleportedByTheGameKeepsItsVelocity) {
    auto* rb = make("body", {0, 0, 0})->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({0, 0, 10});
    steps(1);
    rb->transform().setPosition({50, 0, 0});
    steps(1);
    EXPECT_NEAR(rb->transform().position().x, 50.0f, 1e-4f);
    // The first step moves z to 0.2, the teleport sets it back to 0, and the second step adds 10 x
    // 0.02 = 0.2 again.
    EXPECT_NEAR(rb->transform().position().z, 0.2f, 1e-4f);
}

}  // namespace
}  // namespace kes::test
