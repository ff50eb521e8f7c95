// Transforms: hierarchy maths, axes, Euler angles, look-at and rotation.
#include <functional>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace kes;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : ::testing::Test {
    Engine engine;
    Transform& make(const char* name, Transform* parent = nullptr) {
        return engine.createObject(name, parent)->transform();
    }
};

}  // namespace

TEST_F(TransformTest, ChildWorldPoseComposesParentPositionRotationAndScale) {
    Transform& p = make("p");
    Transform& c = make("c", &p);
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    p.setLocalScale(glm::vec3(2));
    c.setLocalPosition({0, 0, 1});
    expectNear(c.position(), {12, 0, 0});  // parent's forward is +X after a 90° yaw
    expectNear(c.forward(), {1, 0, 0});
    c.setPosition({10, 0, -4});
    expectNear(c.localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, AxesFollowYawPitchAndRoll) {
    struct Case {
        glm::vec3 euler, forward, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // positive yaw turns right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // positive pitch turns the nose down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},  // positive roll banks left
    };
    for (const auto& c : cases) {
        Transform& t = make("t");
        t.setEulerAngles(c.euler);
        expectNear(t.forward(), c.forward);
        expectNear(t.up(), c.up);
    }
}

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {-10, 200, 5}, {80, 359, 179}, {0, 0, 0}};
    for (const auto& e : cases) {
        Transform& t = make("t");
        t.setEulerAngles(e);
        const glm::vec3 back = t.eulerAngles();
        Transform& u = make("u");
        u.setEulerAngles(back);
        expectNear(u.forward(), t.forward());
        expectNear(u.up(), t.up());
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetKeepingUpUp) {
    Transform& t = make("t");
    t.setPosition({0, 0, 0});
    t.lookAt({10, 0, 10});
    expectNear(t.forward(), glm::normalize(glm::vec3(1, 0, 1)));
    expectNear(t.up(), {0, 1, 0});
    t.lookAt({0, 50, 0});  // straight up: still a valid rotation
    expectNear(t.forward(), {0, 1, 0});
}

TEST_F(TransformTest, RotateAboutOwnOrWorldAxes) {
    Transform& t = make("t");
    t.setEulerAngles({0, 0, 90});  // banked: own up is world -X
    Transform& u = make("u");
    u.setEulerAngles({0, 0, 90});
    t.rotate({0, 90, 0}, Space::Self);   // yaw about its own up
    u.rotate({0, 90, 0}, Space::World);  // yaw about world up
    expectNear(t.forward(), {0, 1, 0});
    expectNear(u.forward(), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Transform& p = make("p");
    p.setPosition({5, 0, 0});
    Transform& c = make("c");
    c.setPosition({1, 1, 1});
    c.setParent(&p, true);
    expectNear(c.position(), {1, 1, 1});
    c.setParent(nullptr, false);
    expectNear(c.position(), {-4, 1, 1});
    EXPECT_EQ(p.childCount(), 0);
}

TEST_F(TransformTest, FindByPath) {
    Transform& root = make("Canvas");
    Transform& panel = make("Panel", &root);
    Transform& button = make("Button", &panel);
    EXPECT_EQ(root.find("Panel/Button"), &button);
    EXPECT_EQ(root.find("Button"), nullptr) << "only direct children by plain name";
    EXPECT_EQ(engine.find("Canvas/Panel/Button"), &button.gameObject());
    EXPECT_EQ(engine.find("Button"), &button.gameObject());
}

// World poses are worked out once and kept until something moves: a child read before its
// grandparent changes must not keep the old answer, whichever way the change is made.
TEST_F(TransformTest, AWorldPoseReadOnceFollowsEveryLaterChangeAboveIt) {
    struct Case {
        const char* what;
        std::function<void(Transform& grand, Transform& parent, Transform& other)> change;
        glm::vec3 want;  // the grandchild's world position after the change
    } cases[] = {
        {"local position",
         [](Transform& g, Transform&, Transform&) {
             g.setLocalPosition({5, 0, 0});
         },
         {6, 0, 0}},
        {"world position",
         [](Transform& g, Transform&, Transform&) {
             g.setPosition({0, 3, 0});
         },
         {1, 3, 0}},
        {"local scale",
         [](Transform& g, Transform&, Transform&) { g.setLocalScale(glm::vec3(3)); },
         {3, 0, 0}},
        {"turn about its own axis",
         [](Transform& g, Transform&, Transform&) {
             g.rotate({0, 0, 90});
         },
         {0, 1, 0}},
        {"Euler angles",
         [](Transform& g, Transform&, Transform&) {
             g.setLocalEulerAngles({0, 0, 90});
         },
         {0, 1, 0}},
        {"new parent, local pose kept",
         [](Transform&, Transform& p, Transform& o) { p.setParent(&o, false); },
         {1, -7, 0}},
    };
    for (const Case& c : cases) {
        Engine e;
        Transform& grand = e.createObject("grand")->transform();
        Transform& parent = e.createObject("parent", &grand)->transform();
        Transform& child = e.createObject("child", &parent)->transform();
        Transform& other = e.createObject("other")->transform();
        other.setPosition({0, -7, 0});
        child.setLocalPosition({1, 0, 0});
        expectNear(child.position(), {1, 0, 0});  // read, and kept
        c.change(grand, parent, other);
        SCOPED_TRACE(c.what);
        expectNear(child.position(), c.want);
        expectNear(child.transformPoint({0, 0, 0}), c.want);
    }
}

// Reads and changes taking turns down a chain: each change reaches whatever was read below it
// since, however many changes above it came before.
TEST_F(TransformTest, ChangesAndReadsTakingTurnsKeepEveryWorldPoseTrue) {
    Engine e;
    Transform& a = e.createObject("a")->transform();
    Transform& b = e.createObject("b", &a)->transform();
    Transform& c = e.createObject("c", &b)->transform();
    c.setLocalPosition({1, 0, 0});
    expectNear(c.position(), {1, 0, 0});
    b.setLocalPosition({0, 2, 0});  // b and c go stale; a stays fresh
    expectNear(b.position(), {0, 2, 0});
    a.setLocalPosition({0, 0, 3});  // must still reach c, stale since b moved
    expectNear(c.position(), {1, 2, 3});
    a.setLocalPosition({0, 0, 4});
    a.setLocalPosition({0, 0, 5});  // twice while stale
    expectNear(b.position(), {0, 2, 5});
    b.setLocalScale(glm::vec3(2));
    expectNear(c.position(), {2, 2, 5});
    // A child made under a parent that has moved since it was last read.
    a.setLocalPosition({0, 0, 6});
    Transform& d = e.createObject("d", &c)->transform();
    expectNear(d.position(), {2, 2, 6});
    // A subtree read fresh and moved under a parent that has gone stale.
    Transform& other = e.createObject("other")->transform();
    expectNear(other.position(), {0, 0, 0});
    a.setLocalPosition({0, 0, 7});
    c.setParent(&a, false);
    expectNear(d.position(), {1, 0, 7});
}
