// Scenes: replacement, background loads, objects kept across loads.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Log.h"

using namespace kes;
using kes::test::Journal;
using kes::test::Recorder;

namespace {

// Members are destroyed in reverse order, so the backend goes before the engine it refers to, and
// the journal goes last.
struct SceneTest : ::testing::Test {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    HeadlessBackend backend{engine};
    std::vector<std::string> errors;

    void SetUp() override {
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
        // Returns a builder that fills a scene with numbered objects, so "m" with a count of 2
        // gives m0 and m1. Name and count are captured by value because the builder runs long
        // after SetUp has returned.
        auto make = [this](const std::string& scene, int count) {
            return [this, scene, count](Engine& e) {
                for (int i = 0; i < count; ++i) {
                    auto* o = e.createObject(scene + std::to_string(i));
                    o->addComponent<Recorder>(j, scene + std::to_string(i))->recordFrames = false;
                }
            };
        };
        engine.scenes().registerScene("menu", make("m", 2));
        engine.scenes().registerScene("play", make("p", 1));
        engine.scenes().registerScene("env", make("e", 1));
    }
    // The errors vector is destroyed before the engine. With the sink still set, an error logged
    // during teardown would write into a dead vector.
    void TearDown() override { Log::setSink(nullptr); }
};

}  // namespace

TEST_F(SceneTest, LoadReplacesEveryOpenSceneAtTheEndOfTheFrame) {
    engine.scenes().loadScene("menu");
    EXPECT_TRUE(engine.objects().empty()) << "nothing happens before the end of the frame";
    backend.step();
    EXPECT_TRUE(engine.scenes().isOpen("menu"));
    EXPECT_EQ(engine.objects().size(), 2u);
    // One more frame gets the start calls out of the way before the journal is cleared.
    backend.step();
    j.clear();

    engine.scenes().loadScene("play");
    backend.step();
    // Each root goes with its subtree (onDisable, then onDestroy), then the new scene wakes.
    EXPECT_EQ(j, (Journal{"m0:onDisable", "m0:onDestroy", "m1:onDisable", "m1:onDestroy",
                          "p0:awake", "p0:onEnable"}));
    EXPECT_FALSE(engine.scenes().isOpen("menu"));
    EXPECT_EQ(engine.objects().size(), 1u);
}

TEST_F(SceneTest, AdditiveLoadHoldsActivationUntilAllowed) {
    engine.scenes().loadScene("play");
    backend.step();
    auto load = engine.scenes().loadSceneAsync("env", LoadMode::Additive);
    ASSERT_TRUE(load);
    // Set before the next frame, so the load cannot finish first. Progress then stops at 0.9 and
    // nothing is built until this is allowed again.
    load->allowSceneActivation = false;
    backend.run(10);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_FALSE(engine.find("e0"));

    load->allowSceneActivation = true;
    backend.step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_TRUE(engine.find("e0"));
    EXPECT_TRUE(engine.find("p0")) << "the open scene stays";
    EXPECT_TRUE(engine.scenes().isOpen("env"));
    EXPECT_TRUE(engine.scenes().isOpen("play"));
}

TEST_F(SceneTest, KeptObjectSurvivesALoad) {
    engine.scenes().loadScene("menu");
    backend.step();
    auto* keeper = engine.createObject("keeper");
    auto* child = engine.createObject("keeperChild", &keeper->transform());
    // Keeping the root keeps its subtree too: the child is still found by its path after the load.
    engine.dontDestroyOnLoad(keeper);
    engine.scenes().loadScene("play");
    backend.step();
    EXPECT_EQ(engine.find("keeper"), keeper);
    EXPECT_EQ(engine.find("keeper/keeperChild"), child);
    EXPECT_FALSE(engine.find("m0"));
}

TEST_F(SceneTest, UnknownNameIsAnErrorAndChangesNothing) {
    engine.scenes().loadScene("menu");
    backend.step();
    engine.scenes().loadScene("nowhere");
    EXPECT_EQ(engine.scenes().loadSceneAsync("nowhere"), nullptr);
    backend.step();
    EXPECT_TRUE(engine.scenes().isOpen("menu"));
    EXPECT_EQ(engine.objects().size(), 2u);
    // One error from each of the two calls above. The assert stops the test here if the list is
    // shorter, before errors[0] is read.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("nowhere"), std::string::npos);
}

TEST_F(SceneTest, SystemsHearOfSceneChanges) {
    struct Listener : System {
        int changes = 0;
        void sceneChanged() override { ++changes; }
    };
    auto* l = engine.addSystem(std::make_unique<Listener>());
    engine.scenes().loadScene("menu");
    backend.step();
    engine.scenes().loadSceneAsync("env");
    // A background load may take several frames, but it must still count as a single change.
    backend.run(5);
    EXPECT_EQ(l->changes, 2);
}

TEST_F(SceneTest, SystemsAreFoundByTheirTypeABaseOrAnInterface) {
    // Not a System itself, so it can be found only through what the added object really is. The
    // virtual destructor makes it polymorphic, which a cast at run time needs.
    struct Painter {
        virtual ~Painter() = default;
    };
    struct Base : System {};
    struct Derived : Base, Painter {};
    struct Other : System {};
    auto* base = engine.addSystem(std::make_unique<Base>());
    auto* derived = engine.addSystem(std::make_unique<Derived>());
    EXPECT_EQ(engine.system<Derived>(), derived);
    // The first registered that is one, in the order they were added.
    EXPECT_EQ(engine.system<Base>(), base);
    EXPECT_EQ(engine.system<Painter>(), derived);
    EXPECT_EQ(engine.system<Other>(), nullptr);
}

namespace {

// Leaves something behind when it goes, as a wreck or a parting sound would.
class LeavesBehind : public Component {
public:
    bool underItself = false;
    void onDestroy() override {
        // Either a new root in the closing scene or a child of the object being destroyed. Both
        // appear while the teardown is already under way, so a list of objects made beforehand
        // would miss them.
        Transform* parent = underItself ? &transform() : nullptr;
        engine().createObject(gameObject().name() + "-left", parent);
    }
};

}  // namespace

TEST_F(SceneTest, WhatTheClosingSceneLeavesBehindGoesWithIt) {
    engine.scenes().registerScene("wrecks", [](Engine& e) {
        e.createObject("loose")->addComponent<LeavesBehind>();
        e.createObject("nested")->addComponent<LeavesBehind>()->underItself = true;
    });
    engine.scenes().loadScene("wrecks");
    backend.step();
    engine.scenes().loadScene("play");
    backend.step();
    EXPECT_FALSE(engine.find("loose-left")) << "created in onDestroy while its scene closed";
    EXPECT_FALSE(engine.find("nested-left")) << "created under an object being destroyed";
    // Catches any other survivor too, whatever its name.
    for (auto& o : engine.objects()) EXPECT_EQ(o->name(), "p0");
}

TEST_F(SceneTest, AKeptObjectsDelayedDestroyTakesItsSecondHoweverManyLoadsHappen) {
    auto* keeper = engine.createObject("keeper");
    engine.dontDestroyOnLoad(keeper);
    engine.destroy(keeper, 1.0);
    // Fifty-nine frames, each replacing the open scene, bring the clock just short of the one
    // second delay. The step after the loop is the sixtieth and completes it.
    for (int frame = 1; frame < 60; ++frame) {
        engine.scenes().loadScene(frame % 2 ? "menu" : "play");
        backend.step();
        // An assert, so an early loss ends the test at its first frame instead of failing again on
        // every later one.
        ASSERT_EQ(engine.find("keeper"), keeper) << "frame " << frame;
    }
    backend.step();
    EXPECT_FALSE(engine.find("keeper"));
}

TEST_F(SceneTest, AReplaceCancelsTheAdditiveLoadsOfTheScenesItCloses) {
    engine.scenes().loadScene("menu");
    backend.step();
    auto held = engine.scenes().loadSceneAsync("env", LoadMode::Additive);
    held->allowSceneActivation = false;
    // Gives the background part time to finish, so activation is the only thing the additive load
    // still waits for.
    backend.run(5);
    j.clear();

    // Activation allowed in the very frame the menu is replaced.
    held->allowSceneActivation = true;
    engine.scenes().loadScene("play");
    backend.step();
    EXPECT_EQ(j, (Journal{"m0:onDisable", "m0:onDestroy", "m1:onDisable", "m1:onDestroy",
                          "p0:awake", "p0:onEnable"}))
        << "the additive scene is never built";
    // A cancelled load never becomes done, so code that waits on a load has to check both flags.
    EXPECT_TRUE(held->cancelled);
    EXPECT_FALSE(held->isDone);
    EXPECT_FALSE(engine.scenes().isOpen("env"));

    // A load the new scene begins goes on.
    auto next = engine.scenes().loadSceneAsync("env", LoadMode::Additive);
    backend.run(3);
    EXPECT_TRUE(next->isDone);
    EXPECT_TRUE(engine.scenes().isOpen("env"));
}
