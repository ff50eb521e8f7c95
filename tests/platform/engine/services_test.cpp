// Invokes, finding, messages, the random source and the log.
#include <gtest/gtest.h>

#include <set>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

using namespace kes;

namespace {

// Counts its calls and keeps the frame of the first ring alone: firstRing is written while
// negative and left as it is after that.
struct Bell : Component {
    int rings = 0, chimes = 0;
    std::int64_t firstRing = -1;
    void ring() {
        if (firstRing < 0) firstRing = Time::frameCount();
        ++rings;
    }
    void chime() { ++chimes; }
};

}  // namespace

TEST(Invoke, DelayedAndRepeatingInvokesOnScaledTime) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto* b = engine.createObject("b")->addComponent<Bell>();
    b->invoke(&Bell::ring, 0.5);
    b->invokeRepeating(&Bell::chime, 0.0, 0.25);
    EXPECT_TRUE(b->isInvoking(&Bell::ring));
    backend.run(60);
    EXPECT_EQ(b->rings, 1);
    // 0.5 s at 60 frames a second is frame 30 of a new engine.
    EXPECT_EQ(b->firstRing, 30);
    EXPECT_EQ(b->chimes, 5);  // frames 1, 15, 30, 45 and 60: every 0.25 s of game time
    EXPECT_FALSE(b->isInvoking(&Bell::ring));

    b->cancelInvoke(&Bell::chime);
    // A second of game time would have brought four more chimes, so a steady 5 shows that the
    // cancel took hold.
    backend.run(60);
    EXPECT_EQ(b->chimes, 5);

    b->invoke(&Bell::ring, 0.1);
    engine.time().timeScale = 0;
    // The 0.1 s delay is 6 frames at normal scale, so 60 paused frames leave no doubt that the
    // invoke is held.
    backend.run(60);
    EXPECT_EQ(b->rings, 1) << "invokes wait on scaled time";
    // Without an argument this drops whatever is pending, here the ring held back by the pause,
    // and isInvoking() without one asks about any method.
    b->cancelInvoke();
    EXPECT_FALSE(b->isInvoking());
}

TEST(Find, ByTypeTagAndNameAmongActiveObjects) {
    Engine engine;
    auto* a = engine.createObject("a");
    a->setTag("Enemy");
    a->addComponent<Bell>();
    auto* hidden = engine.createObject("hidden");
    hidden->setTag("Enemy");
    hidden->addComponent<Bell>();
    // This object matches the other in tag and component, so the counts of 1 below can come only
    // from leaving out inactive objects.
    hidden->setActive(false);
    EXPECT_EQ(engine.findObjectOfType<Bell>(), a->getComponent<Bell>());
    EXPECT_EQ(engine.findObjectsOfType<Bell>().size(), 1u);
    EXPECT_EQ(engine.findWithTag("Enemy"), a);
    EXPECT_EQ(engine.findGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(engine.find("hidden"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
}

TEST(Messages, ReachEveryHandlerOnTheObjectAndBroadcastReachesChildren) {
    Engine engine;
    struct Listener : Component {
        int dead = 0;
        void awake() override {
            // Registered in awake, so the handler is in place once addComponent has returned.
            onMessage("OnDead", [this](const std::any&) { ++dead; });
        }
    };
    auto* o = engine.createObject("o");
    auto* child = engine.createObject("child", &o->transform());
    auto* l1 = o->addComponent<Listener>();
    auto* l2 = o->addComponent<Listener>();
    auto* l3 = child->addComponent<Listener>();
    EXPECT_TRUE(o->sendMessage("OnDead"));
    // The result tells whether a handler was there for the name; a message without one is no
    // error.
    EXPECT_FALSE(o->sendMessage("OnUnknown"));
    EXPECT_EQ(l1->dead + l2->dead, 2);
    EXPECT_EQ(l3->dead, 0);
    o->broadcastMessage("OnDead");
    EXPECT_EQ(l3->dead, 1);
}

TEST(RandomSource, RangesAndSeeding) {
    // A fixed seed makes the 2000 draws the same on each run, so the check that 0, 1 and 2 all
    // turn up cannot fail by chance.
    Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound of an int range is exclusive";
        seen.insert(v);
        const float f = Random::range(0.9f, 1.0f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    // With equal bounds the exclusive upper end would leave nothing to choose from; the lower
    // bound comes back instead.
    EXPECT_EQ(Random::range(5, 5), 5);

    Random::seed(42);
    const int a = Random::range(0, 1000000);
    Random::seed(42);
    EXPECT_EQ(Random::range(0, 1000000), a);
}

TEST(LogLines, CanBeSwitchedOff) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
    Log::info("kills ", 3);
    Log::setEnabled(false);
    Log::error("hidden");
    // The switch and the sink belong to Log as a whole, so both are put back for later tests. The
    // sink also holds a reference to lines, which ends with this test.
    Log::setEnabled(true);
    Log::setSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"kills 3"});
}
