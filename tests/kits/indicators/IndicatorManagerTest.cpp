// The marker manager and its pools: registration through the target-state event, pool
// hand-out and growth, and marker drawing for targets on and off screen.
#include <gtest/gtest.h>

#include <limits>

#include "FakeMarkers.h"
#include "kits/indicators/IndicatorManager.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"

using namespace kes;
using kes::test::FakeMarker;
using kes::test::fakeMarkerTemplate;
using kes::test::FakeTarget;

namespace {

// Builds a pool whose fields are set inside the build scope, so that they are in place when the
// pool fills itself. On return it already holds its markers, hidden; no frame is needed.
IndicatorPool* makePool(Engine& engine, int type, int count, bool grow) {
    IndicatorPool* pool = nullptr;
    engine.buildScope([&] {
        pool =
            engine.createObject(type == 0 ? "BoxPool" : "ArrowPool")->addComponent<IndicatorPool>();
        pool->markerTemplate = fakeMarkerTemplate(type);
        pool->pooledAmount = count;
        pool->shouldExpand = grow;
    });
    return pool;
}

TEST(IndicatorPool, HandsOutTheFirstFreeMarkerAndGrowsOnlyWhenAllowed) {
    Engine engine;
    IndicatorPool* fixed = makePool(engine, 0, 2, false);
    ASSERT_EQ(fixed->size(), 2);
    IndicatorMarker* first = fixed->GetPooledObject();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Active()) << "handed out hidden; the manager shows it";
    EXPECT_EQ(fixed->GetPooledObject(), first) << "still free until shown";
    // Showing a marker is what takes it out of circulation; asking for it reserves nothing.
    first->Activate(true);
    IndicatorMarker* second = fixed->GetPooledObject();
    ASSERT_NE(second, first);
    second->Activate(true);
    // Both markers are shown and growth is off, so the answer is null and the caller has to cope
    // with it.
    EXPECT_EQ(fixed->GetPooledObject(), nullptr);
    // Hiding the marker is enough to make it available again.
    first->Activate(false);
    EXPECT_EQ(fixed->GetPooledObject(), first);

    IndicatorPool* growing = makePool(engine, 1, 1, true);
    // The one marker is now in use, so the next request makes a second, hidden like the prefilled
    // one.
    growing->GetPooledObject()->Activate(true);
    IndicatorMarker* extra = growing->GetPooledObject();
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->Active());
    EXPECT_EQ(growing->size(), 2);
    auto* extraObject = &dynamic_cast<FakeMarker*>(extra)->gameObject();
    EXPECT_EQ(extraObject->transform().parent(), &growing->transform());
}

TEST(IndicatorPool, WithoutATemplateGivesNothingAndSaysSo) {
    Engine engine;
    IndicatorPool* pool = nullptr;
    engine.buildScope([&] {
        pool = engine.createObject("Pool")->addComponent<IndicatorPool>();
        // Three are asked for, but with nothing to build them from the pool stays at size 0 and
        // hands out null.
        pool->pooledAmount = 3;
    });
    EXPECT_EQ(pool->size(), 0);
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
}

// A manager with a box pool and an arrow pool on a 1280 x 720 screen; a view that maps
// world points straight to screen points, the camera at the origin.
class MarkerDrawing : public ::testing::Test {
protected:
    // The box pool holds a single marker and may not grow, which makes shortage and reuse easy to
    // provoke; the arrow pool may grow. Both exist before the manager that refers to them.
    void SetUp() override {
        boxes = makePool(engine, 0, 1, false);
        arrows = makePool(engine, 1, 1, true);
        engine.buildScope([&] {
            manager = engine.createObject("Indicators")->addComponent<IndicatorManager>();
            manager->boxPool = boxes;
            manager->arrowPool = arrows;
        });
        // With this mapping a test's world x and y are its pixels, and z is the depth, negative
        // behind the camera.
        view.worldToScreenPoint = [](const glm::vec3& p) { return p; };
        view.screenWidth = 1280;
        view.screenHeight = 720;
    }

    FakeTarget* target(glm::vec3 at) {
        auto* o = engine.createObject("Enemy");
        o->transform().setPosition(at);
        // Adding the component enables it, which raises the event, so the target is registered
        // with the manager by the time this returns.
        return o->addComponent<FakeTarget>();
    }

    Engine engine;
    IndicatorPool* boxes = nullptr;
    IndicatorPool* arrows = nullptr;
    IndicatorManager* manager = nullptr;
    ScreenView view;
};

TEST_F(MarkerDrawing, ScreenCentreAndBoundsAreFixedAtCreation) {
    // The centre is half of 1280 x 720 and the bounds are 0.9 of that half: 640 * 0.9 = 576 and
    // 360 * 0.9 = 324. Arrows are held within these distances of the centre.
    EXPECT_EQ(manager->screenCentre(), glm::vec3(640, 360, 0));
    EXPECT_EQ(manager->screenBounds(), glm::vec3(576, 324, 0));
}

TEST_F(MarkerDrawing, TargetsRegisterWhileEnabledWithoutADuplicateCheck) {
    FakeTarget* t = target({100, 100, 10});
    EXPECT_EQ(manager->targets(), std::vector<IndicatorTarget*>{t});
    // Raised by hand for a target that is already registered, so the list now holds it twice; the
    // disable events below take the entries out one at a time.
    TargetStateEvent::raise(*t, true);
    EXPECT_EQ(manager->targets().size(), 2u);
    TargetStateEvent::raise(*t, false);
    EXPECT_EQ(manager->targets().size(), 1u) << "one entry removed per disable";
    t->gameObject().setActive(false);
    EXPECT_TRUE(manager->targets().empty());
}

TEST_F(MarkerDrawing, AnOnScreenTargetGetsABoxOverIt) {
    FakeTarget* t = target({300, 200, 40});
    t->color = colors::yellow;
    manager->drawIndicators(view);
    FakeMarker* m = t->fake();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Type(), 0);
    EXPECT_TRUE(m->Active());
    // The depth of 40 is dropped from the marker's position but does count in the distance, about
    // 362.8.
    EXPECT_EQ(m->position, glm::vec3(300, 200, 0));
    EXPECT_EQ(m->color, colors::yellow);
    EXPECT_NEAR(m->distance, glm::length(glm::vec3(300, 200, 40)), 1e-3f);
    EXPECT_EQ(m->textRotation, glm::quat(1, 0, 0, 0));
}

TEST_F(MarkerDrawing, ATargetOnTheLeftEdgeGetsAnArrowTurnedTowardIt) {
    // x = 0 already counts as off screen. Seen from the centre the target lies at (-640, 0), which
    // is cut to the bound of -576, so the arrow sits at 640 - 576 = 64. Its angle is 180 degrees
    // because 0 points right.
    FakeTarget* t = target({0, 360, 10});
    manager->drawIndicators(view);
    FakeMarker* m = t->fake();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Type(), 1);
    EXPECT_NEAR(m->position.x, 64.0f, 0.01f);
    EXPECT_NEAR(m->position.y, 360.0f, 0.01f);
    EXPECT_NEAR(eulerFromQuat(m->rotation).z, 180.0f, 0.01f);
    EXPECT_EQ(m->textRotation, glm::quat(1, 0, 0, 0)) << "the text stays upright";
}

TEST_F(MarkerDrawing, ATargetBehindTheCameraIsPointedAtFromTheMirroredSide) {
    // From the centre this point is at (1360, 100). Being behind the camera, it has its offset
    // flipped to (-1360, -100) and then brought in to the left bound, 640 - 576 = 64.
    FakeTarget* t = target({2000, 460, -10});  // right of centre, behind
    manager->drawIndicators(view);
    ASSERT_NE(t->fake(), nullptr);
    EXPECT_NEAR(t->fake()->position.x, 64.0f, 0.01f) << "drawn on the left";
}

TEST_F(MarkerDrawing, WithoutDistanceTextTheMarkerGetsTheEmptyValue) {
    FakeTarget* t = target({300, 200, 40});
    t->distanceText = false;
    manager->drawIndicators(view);
    ASSERT_NE(t->fake(), nullptr);
    // The lowest float marks the absence of text; a real distance is not negative, so the two
    // cannot be confused.
    EXPECT_EQ(t->fake()->distance, std::numeric_limits<float>::lowest());
}

TEST_F(MarkerDrawing, ATargetLeavingTheScreenTradesItsBoxForAnArrow) {
    FakeTarget* t = target({300, 200, 40});
    manager->drawIndicators(view);
    // This pointer stays usable after the switch, since a returned marker is hidden and not
    // destroyed.
    FakeMarker* box = t->fake();
    t->transform().setPosition({-300, 200, 40});
    manager->drawIndicators(view);
    EXPECT_FALSE(box->Active()) << "back in its pool";
    ASSERT_NE(t->fake(), nullptr);
    EXPECT_EQ(t->fake()->Type(), 1);
    // With one fixed box in the pool, a new box can only be the old one, free again.
    t->transform().setPosition({400, 300, 40});
    manager->drawIndicators(view);
    EXPECT_EQ(t->fake(), box) << "the free box is taken again";
}

TEST_F(MarkerDrawing, ABoxlessTargetKeepsItsArrowWhereItWasOnceOnScreen) {
    FakeTarget* t = target({-500, 360, 10});
    t->box = false;
    manager->drawIndicators(view);
    FakeMarker* arrow = t->fake();
    ASSERT_NE(arrow, nullptr);
    const glm::vec3 edge = arrow->position;
    // Now at the centre, where a box would be due. As the target wants none, the manager leaves
    // the arrow shown and does not place it again: one placement in total.
    t->transform().setPosition({640, 360, 10});
    manager->drawIndicators(view);
    EXPECT_EQ(t->fake(), arrow);
    EXPECT_TRUE(arrow->Active());
    EXPECT_EQ(arrow->position, edge);
    EXPECT_EQ(arrow->placements, 1);
}

TEST_F(MarkerDrawing, DisablingATargetReturnsItsMarkerAtOnce) {
    FakeTarget* t = target({300, 200, 40});
    manager->drawIndicators(view);
    FakeMarker* box = t->fake();
    // Disabling the component raises the event, and in response the manager hides the marker and
    // clears the target's pointer, with no draw in between.
    t->setEnabled(false);
    EXPECT_FALSE(box->Active());
    EXPECT_EQ(t->marker, nullptr);
    EXPECT_TRUE(manager->targets().empty());
}

TEST_F(MarkerDrawing, AnEmptyPoolThatMayNotGrowLeavesTheTargetWithoutAMarker) {
    // Both targets want a box and there is one; the target registered first gets it.
    FakeTarget* a = target({300, 200, 40});
    FakeTarget* b = target({500, 200, 40});
    manager->drawIndicators(view);
    EXPECT_NE(a->fake(), nullptr);
    EXPECT_EQ(b->fake(), nullptr);
    a->setEnabled(false);
    manager->drawIndicators(view);
    EXPECT_NE(b->fake(), nullptr) << "the returned box serves the next frame";
}

TEST_F(MarkerDrawing, ADestroyedManagerStopsListening) {
    // Compared with a count taken here, since the listeners are counted by a static call and not
    // per manager.
    const int before = TargetStateEvent::listenerCount();
    engine.destroy(&manager->gameObject());
    // The destroy is carried out by the frame, so the count is read after it.
    engine.frame(1.0 / 60);
    EXPECT_EQ(TargetStateEvent::listenerCount(), before - 1);
    FakeTarget* t = target({300, 200, 40});
    t->setEnabled(false);  // nobody listens: nothing happens
    EXPECT_EQ(t->marker, nullptr);
}

// Moves its object in lateUpdate, the last per-frame step before the markers are drawn.
class LateMover : public Component {
public:
    glm::vec3 to{0.0f};
    // Repeats every frame, so a target that starts at depth 50 stands at 100 by the time the
    // markers are drawn; a measured distance of 50 would mean they were drawn too early.
    void lateUpdate() override { transform().setPosition(to); }
};

TEST_F(MarkerDrawing, TheFrameDrawsMarkersForTheMainCameraAfterEveryPerFrameStep) {
    GameObject* eye = engine.createObject("Main Camera");
    eye->setTag("MainCamera");
    eye->addComponent<Camera>();
    FakeTarget* t = target({0, 0, 50});
    auto* mover = t->gameObject().addComponent<LateMover>();
    mover->to = {0, 0, 100};
    // No view is passed in this test: stepping the frame finds the camera by its tag and draws the
    // markers itself.
    HeadlessBackend backend(engine);
    backend.step();
    ASSERT_NE(t->fake(), nullptr);
    EXPECT_NEAR(t->fake()->position.x, 640.0f, 0.01f);
    EXPECT_NEAR(t->fake()->position.y, 360.0f, 0.01f);
    EXPECT_NEAR(t->fake()->distance, 100.0f, 1e-3f) << "measured after lateUpdate";
}

}  // namespace
