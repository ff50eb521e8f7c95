/*
 * Checks which contact messages the physics world delivers to ContactLog components, and what its
 * sphere and ray queries return. The trigger cases share a fixture with a static box and a trigger
 * sphere; they set the sphere's position, run a step, and compare the logged lines, where
 * "trigger+name/tag" marks an enter and "trigger-name/tag" an exit. The other cases build their
 * own objects from the plain physics fixture. The last one leaves the stepping to the backend's
 * frames instead of calling it by hand.
 */
#include <algorithm>

#include "PhysicsFixture.h"

namespace kes::test {
namespace {

// A trigger sphere carried across a static box by its transform.
class TriggerTest : public PhysicsTest {
protected:
    GameObject* wall = nullptr;
    GameObject* probe = nullptr;
    ContactLog* wallLog = nullptr;
    ContactLog* probeLog = nullptr;

    void SetUp() override {
        wall = make("wall", {0, 0, 0});
        wall->setTag("Target");
        wall->addComponent<BoxCollider>(glm::vec3(2, 2, 2));
        wallLog = wall->addComponent<ContactLog>();
        probe = make("probe", {-5, 0, 0});
        probe->setTag("Bullet");
        probe->addComponent<SphereCollider>(0.5f)->isTrigger = true;
        probeLog = probe->addComponent<ContactLog>();
    }
    // Contacts are worked out in a step, not when the transform changes, so each position gets a
    // step of its own.
    void moveTo(float x) {
        probe->transform().setPosition({x, 0, 0});
        steps(1);
    }
};

TEST_F(TriggerTest, EnterAndExitReachBothSidesOnceWithTheOthersTag) {
    // Half steps are exact in binary, so x takes 21 values and ends on 5. The box spans -1 to 1
    // and the sphere adds 0.5, so the overlap lasts several steps; comparing whole logs catches a
    // repeated enter as well as a missing one.
    for (float x = -5; x <= 5; x += 0.5f) moveTo(x);
    EXPECT_EQ(probeLog->lines,
              (std::vector<std::string>{"trigger+wall/Target", "trigger-wall/Target"}));
    EXPECT_EQ(wallLog->lines,
              (std::vector<std::string>{"trigger+probe/Bullet", "trigger-probe/Bullet"}));
}

TEST_F(TriggerTest, ADestroyedColliderReportsNoExit) {
    moveTo(0);
    // Without a contact to begin with, the count of zero exits below would prove nothing.
    ASSERT_EQ(wallLog->count("trigger+probe/Bullet"), 1);
    engine.destroy(probe);
    // The destroy is carried out by the engine's frame, so one runs before the physics steps that
    // could report an exit.
    backend.step();
    steps(2);
    EXPECT_EQ(wallLog->count("trigger-probe/Bullet"), 0);
}

TEST_F(TriggerTest, AHiddenColliderShownAgainEntersAfreshWithoutAnExit) {
    moveTo(0);
    // The log sits on the probe, which stays active, so an exit sent for the hidden wall would
    // show up between the two enters.
    wall->setActive(false);
    steps(2);
    wall->setActive(true);
    steps(1);
    EXPECT_EQ(probeLog->lines,
              (std::vector<std::string>{"trigger+wall/Target", "trigger+wall/Target"}));
}

TEST_F(TriggerTest, LayersSetToIgnoreEachOtherNeverTouch) {
    probe->setLayer(8);
    // The wall was given no layer and stands on layer 0. The sweep below is the one that logs an
    // enter and an exit when the layers may touch.
    world.ignoreLayerCollision(8, 0);
    for (float x = -5; x <= 5; x += 0.5f) moveTo(x);
    EXPECT_TRUE(probeLog->lines.empty());
    world.ignoreLayerCollision(8, 0, false);
    // The sweep left the probe at x = 5, outside the wall, so coming back to 0 is a new overlap.
    moveTo(0);
    EXPECT_EQ(probeLog->count("trigger+wall/Target"), 1);
}

// Destroys itself and hides the other side from inside the callback.
class Hothead : public Component {
public:
    // Both calls change the very pair being reported, while the step is still handing out its
    // messages.
    void onTriggerEnter(Collider& other) override {
        engine().destroy(&gameObject());
        other.gameObject().setActive(false);
    }
};

TEST_F(TriggerTest, ACallbackMayDestroyAndHideObjects) {
    probe->addComponent<Hothead>();
    moveTo(0);
    backend.step();
    steps(3);
    EXPECT_FALSE(wall->activeSelf());
    // The probe is gone and the wall is hidden, and a hidden collider is not counted. The wall
    // itself still exists, so it may be read above.
    EXPECT_EQ(world.colliderCount(), 0);
}

// The contact pools are small; a crowd of touching pairs past them still reports every one.
TEST_F(TriggerTest, MorePairsThanTheContactPoolsHoldAllEnter) {
    // 600 is 30 columns by 20 rows. Probe 599 has column 29 and row 19, which puts it at (0.9, 0,
    // 0.9), still inside the box. Columns are about 0.062 apart and the spheres 0.04 wide, so they
    // touch the wall but not each other.
    constexpr int kProbes = 600;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < kProbes; ++i) {
        GameObject* p = make("crowd", {-0.9f + 1.8f * float(i % 30) / 29.0f, 0.0f,
                                       -0.9f + 1.8f * float(i / 30) / 19.0f});
        p->setTag("Bullet");
        p->addComponent<SphereCollider>(0.02f)->isTrigger = true;
        logs.push_back(p->addComponent<ContactLog>());
    }
    steps(1);
    EXPECT_EQ(wallLog->count("trigger+crowd/Bullet"), kProbes);
    for (auto* log : logs) EXPECT_EQ(log->count("trigger+wall/Target"), 1);
}

TEST_F(PhysicsTest, TwoStaticCollidersNeverReportEachOther) {
    auto* a = make("a", {0, 0, 0});
    a->addComponent<BoxCollider>();
    auto* log = a->addComponent<ContactLog>();
    make("b", {0.5f, 0, 0})->addComponent<BoxCollider>();
    steps(2);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatItTouchesByLayerAndTriggerRules) {
    make("near", {3, 0, 0})->addComponent<SphereCollider>(1.0f);
    make("far", {10, 0, 0})->addComponent<SphereCollider>(1.0f);
    auto* trig = make("trigger", {0, 3, 0})->addComponent<BoxCollider>();
    trig->isTrigger = true;
    auto* body = make("body", {-3, 0, 0});
    body->addComponent<Rigidbody>();
    body->addComponent<CapsuleCollider>(0.5f, 2.0f, 2);
    body->setLayer(5);

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (auto* c : found) out.push_back(c->gameObject().name());
        // The order in which a query returns its finds is not under test, so the names are sorted
        // before comparing.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3.0f)),
              (std::vector<std::string>{"body", "near", "trigger"}));
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3.0f, kAllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"body", "near"}));
    // The mask has one bit for each layer: 1u << 5 selects layer 5, where only the body is.
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3.0f, 1u << 5)),
              (std::vector<std::string>{"body"}));
    // Moved by the game since the last step: the query sees the new place.
    body->transform().setPosition({-30, 0, 0});
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3.0f, 1u << 5)), std::vector<std::string>{});
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestAcceptedHit) {
    auto* shooter = make("shooter", {0, 0, 0});
    shooter->addComponent<SphereCollider>(1.0f);
    make("first", {0, 0, 10})->addComponent<BoxCollider>(glm::vec3(2, 2, 2));
    make("second", {0, 0, 20})->addComponent<BoxCollider>(glm::vec3(2, 2, 2));

    RaycastHit hit;
    // The ray starts inside the shooter's own sphere, so the filter has to turn that collider
    // down.
    auto notShooter = [&](const Collider& c) { return &c.gameObject() != shooter; };
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 5}, 100.0f, &hit, kAllLayers,
                              QueryTriggers::Collide, notShooter));
    EXPECT_EQ(hit.gameObject()->name(), "first");
    // The near face is at 10 - 1 = 9. The direction passed in has length 5, so this also shows
    // that distance is in world units and not in multiples of the direction.
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    auto onlySecond = [](const Collider& c) { return c.gameObject().name() == "second"; };
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit, kAllLayers,
                              QueryTriggers::Collide, onlySecond));
    EXPECT_EQ(hit.gameObject()->name(), "second");
    // The first box begins at 9, beyond the limit of 5.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 5.0f, &hit, kAllLayers, QueryTriggers::Collide,
                               notShooter));
}

TEST_F(PhysicsTest, PhysicsStepsRunInsideTheEnginesFixedStep) {
    // Contacts are reported from the engine's own loop, with no manual stepping.
    auto* wall = make("wall", {0, 0, 0});
    wall->addComponent<BoxCollider>(glm::vec3(4, 4, 4));
    auto* ball = make("ball", {0, 0, -10});
    ball->addComponent<SphereCollider>(0.5f);
    auto* rb = ball->addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({0, 0, 20});
    auto* log = ball->addComponent<ContactLog>();
    backend.run(60);
    EXPECT_EQ(log->count("collision+wall/Untagged"), 1);
    // The wall's face is at z = -2, so a ball of radius 0.5 comes to rest near -2.5.
    EXPECT_LT(ball->transform().position().z, -2.0f);  // stopped by the wall
}

}  // namespace
}  // namespace kes::test
