// The order of the hooks the engine calls: the lifecycle contract.
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "platform/backend/headless/HeadlessBackend.h"

using namespace kes;
using kes::test::Journal;
using kes::test::Recorder;

namespace {

// Keeps the entries of one hook in their original order. The colon makes the whole hook name
// match, whatever label stands before it.
Journal only(const Journal& j, const std::string& hook) {
    Journal out;
    for (auto& e : j)
        if (e.ends_with(":" + hook)) out.push_back(e);
    return out;
}

}  // namespace

TEST(Lifecycle, OneFrameCallsHooksInTheDocumentedOrder) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    engine.buildScope([&] {
        auto* parent = engine.createObject("parent");
        parent->addComponent<Recorder>(j, "p");
        auto* child = engine.createObject("child", &parent->transform());
        child->addComponent<Recorder>(j, "c");
        // Nothing is awoken while the builder is still wiring fields.
        EXPECT_TRUE(j.empty());
    });
    // Waking goes component by component: the parent is awake and enabled before the child's
    // awake. The frame below runs phase by phase instead, with every start before the first
    // fixedUpdate.
    EXPECT_EQ(j, (Journal{"p:awake", "p:onEnable", "c:awake", "c:onEnable"}));
    j.clear();

    engine.frame(0.02);  // exactly one fixed step
    EXPECT_EQ(j, (Journal{"p:start", "c:start", "p:fixedUpdate", "c:fixedUpdate", "p:update",
                          "c:update", "p:lateUpdate", "c:lateUpdate"}));
    j.clear();
    engine.frame(0.02);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:start"), 0) << "start runs once";
}

TEST(Lifecycle, AddedOutsideABuildIsAwokenAtOnceAndStartsBeforeItsFirstUpdate) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    auto* o = engine.createObject("o");
    auto* r = o->addComponent<Recorder>(j, "o");
    // Turned off after the component was added, so awake and onEnable were already noted. The
    // frame below still updates it, but start stays the last entry.
    r->recordFrames = false;
    EXPECT_EQ(j, (Journal{"o:awake", "o:onEnable"}));
    engine.frame(1.0 / 60);
    EXPECT_EQ(j.back(), "o:start");
}

TEST(Lifecycle, ObjectCreatedInactiveWaitsForItsFirstActivation) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    auto* o = engine.createObject("hidden");
    // Has to come before addComponent, which would otherwise wake the recorder at once.
    o->setActive(false);
    o->addComponent<Recorder>(j, "h");
    engine.frame(0.02);
    EXPECT_TRUE(j.empty()) << "no awake, start or update while never shown";
    o->setActive(true);
    EXPECT_EQ(j, (Journal{"h:awake", "h:onEnable"}));
    j.clear();
    engine.frame(0.02);
    EXPECT_EQ(j.front(), "h:start");
}

TEST(Lifecycle, HidingAParentDisablesTheSubtreeAndShowingItEnablesWithoutASecondAwake) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    auto* parent = engine.createObject("parent");
    auto* child = engine.createObject("child", &parent->transform());
    parent->addComponent<Recorder>(j, "p")->recordFrames = false;
    child->addComponent<Recorder>(j, "c")->recordFrames = false;
    engine.frame(0.02);
    j.clear();

    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Hiding the parent leaves the child's own flag alone. That is how the child comes back by
    // itself when the parent is shown.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(j, (Journal{"p:onDisable", "c:onDisable"}));
    j.clear();
    engine.frame(0.02);
    EXPECT_TRUE(j.empty()) << "hidden objects get no per-frame calls";

    parent->setActive(true);
    // An exact match, so it also rules out a second awake.
    EXPECT_EQ(j, (Journal{"p:onEnable", "c:onEnable"}));
}

TEST(Lifecycle, HiddenChildStaysHiddenWhenItsParentIsShown) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    auto* parent = engine.createObject("parent");
    auto* child = engine.createObject("child", &parent->transform());
    child->addComponent<Recorder>(j, "c")->recordFrames = false;
    // Clears the child's own flag, which showing the parent must not override.
    child->setActive(false);
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(only(j, "onEnable").size(), 1u) << "only the first enable, before it was hidden";
}

TEST(Lifecycle, DisablingAComponentSkipsItsUpdatesButNotItsSiblings) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    auto* o = engine.createObject("o");
    auto* a = o->addComponent<Recorder>(j, "a");
    o->addComponent<Recorder>(j, "b");
    engine.frame(1.0 / 60);
    j.clear();
    a->setEnabled(false);
    engine.frame(1.0 / 60);
    EXPECT_EQ(only(j, "update"), (Journal{"b:update"}));
    EXPECT_EQ(only(j, "onDisable"), (Journal{"a:onDisable"}));
}

TEST(Lifecycle, DestroyDuringAFrameStopsFurtherCallsAndTearsDownAtTheEndOfTheFrame) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    struct Killer : Component {
        GameObject* victim = nullptr;
        // Only a request: the victim's remaining hooks are skipped from here on, but the objects
        // stay in place until the frame ends.
        void update() override { engine().destroy(victim); }
    };
    auto* killerObj = engine.createObject("killer");
    auto* victim = engine.createObject("victim");
    auto* victimChild = engine.createObject("victimChild", &victim->transform());
    killerObj->addComponent<Killer>()->victim = victim;  // updates before the victim
    victim->addComponent<Recorder>(j, "v");
    victimChild->addComponent<Recorder>(j, "vc");
    // Unlike the raw victim pointer, which dangles after the frame, this can still be tested once
    // the object is gone.
    Ref<GameObject> ref = victim;
    engine.frame(1.0 / 60);

    EXPECT_EQ(std::count(j.begin(), j.end(), "v:update"), 0)
        << "no update after the destroy request in the same frame";
    EXPECT_EQ(std::count(j.begin(), j.end(), "v:lateUpdate"), 0);
    // Teardown: every onDisable of the subtree, then every onDestroy.
    Journal tail(j.end() - 4, j.end());
    EXPECT_EQ(tail, (Journal{"v:onDisable", "vc:onDisable", "v:onDestroy", "vc:onDestroy"}));
    EXPECT_FALSE(ref) << "a reference reads null once the object is gone";
    EXPECT_EQ(engine.objects().size(), 1u);
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    auto* o = engine.createObject("o");
    auto* a = o->addComponent<Recorder>(j, "a");
    o->addComponent<Recorder>(j, "b")->recordFrames = false;
    a->recordFrames = false;
    engine.frame(1.0 / 60);
    j.clear();
    engine.destroy(a);
    engine.frame(1.0 / 60);
    EXPECT_EQ(j, (Journal{"a:onDisable", "a:onDestroy"}));
    EXPECT_EQ(o->components().size(), 1u);
    // With a gone, the lookup by type finds b, which must still be enabled.
    EXPECT_EQ(o->getComponent<Recorder>()->isActiveAndEnabled(), true);
}

TEST(Lifecycle, DelayedDestroyWaitsScaledTime) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto* o = engine.createObject("o");
    Ref<GameObject> ref = o;
    engine.destroy(o, 0.5);
    // Half a second is 30 frames at 60 a second. After 29 of them, about 0.483 s, the object must
    // still be there.
    backend.run(29);
    EXPECT_TRUE(ref);
    backend.run(1);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, FixedStepsFollowScaledTimeWithACatchUpCap) {
    Engine engine;
    struct Counter : Component {
        int fixed = 0, updates = 0;
        void fixedUpdate() override { ++fixed; }
        void update() override { ++updates; }
    };
    auto* c = engine.createObject("c")->addComponent<Counter>();
    HeadlessBackend backend(engine);
    backend.run(60);  // one second at 60 fps: 50 fixed steps of 0.02 s
    EXPECT_EQ(c->fixed, 50);
    EXPECT_EQ(c->updates, 60);

    engine.time().timeScale = 0.0;
    backend.run(30);
    EXPECT_EQ(c->fixed, 50) << "no fixed steps while paused";
    EXPECT_EQ(c->updates, 90) << "frames still run while paused";

    engine.time().timeScale = 1.0;
    // Without a cap, five seconds would ask for 250 fixed steps in a single frame.
    engine.frame(5.0);  // a long hitch is capped
    EXPECT_LE(c->fixed - 50, engine.time().maxFixedStepsPerFrame);
    EXPECT_NEAR(engine.time().deltaTime, engine.time().maximumDeltaTime, 1e-9);
}

TEST(Lifecycle, TimeDuringAFixedStepIsTheStepLength) {
    Engine engine;
    struct Probe : Component {
        // No real delta is negative, so a -1 left at the end would mean the hook was never called.
        float inFixed = -1, inUpdate = -1;
        void fixedUpdate() override { inFixed = Time::deltaTime(); }
        void update() override { inUpdate = Time::deltaTime(); }
    };
    auto* p = engine.createObject("p")->addComponent<Probe>();
    // The frame's 0.1 s becomes 0.05 s of game time, enough for two fixed steps of 0.02 s with
    // 0.01 s left over. The scale changes how many steps run, not how long each one is.
    engine.time().timeScale = 0.5;
    engine.frame(0.1);
    EXPECT_FLOAT_EQ(p->inFixed, 0.02f);
    EXPECT_FLOAT_EQ(p->inUpdate, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.05f);
}

TEST(Lifecycle, ApplicationQuitReachesActiveComponentsBeforeTheyAreDestroyed) {
    // Declared outside the block so it can be read after the engine's destructor has run. The
    // exact match then also shows that shutdown followed by destruction does not call the hooks
    // twice.
    Journal j;
    {
        Engine engine;
        engine.createObject("o")->addComponent<Recorder>(j, "o")->recordFrames = false;
        engine.frame(0.01);
        j.clear();
        engine.shutdown();
    }
    EXPECT_EQ(j, (Journal{"o:onApplicationQuit", "o:onDisable", "o:onDestroy"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    struct Spawner : Component {
        Journal* j = nullptr;
        // Without this flag every update would add another recorder, and the second frame would
        // note extra hooks.
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            gameObject().addComponent<Recorder>(*j, "n");
        }
    };
    engine.createObject("s")->addComponent<Spawner>()->j = &j;
    engine.frame(1.0 / 60);
    // The new recorder notes per-frame hooks, so a lateUpdate in the frame that created it would
    // show up here.
    EXPECT_EQ(j, (Journal{"n:awake", "n:onEnable"}));
    j.clear();
    engine.frame(1.0 / 60);
    // Two frames of 1/60 s pass the 0.02 s step, so a fixedUpdate is due in this frame as well,
    // and start must come ahead of it.
    EXPECT_EQ(j.front(), "n:start");
    EXPECT_EQ(only(j, "update").size(), 1u);
}
