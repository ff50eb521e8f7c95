// Timed sequences: which clock each wait uses, and when a sequence ends.
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"

using namespace kes;

namespace {

// Test component whose sequences write down the frame on which they get past their wait. A field
// still at -1 means the sequence has not got that far, which is how the tests tell a held wait
// from a finished one.
class Timeline : public Component {
public:
    std::int64_t scaledDone = -1, realDone = -1, untilDone = -1, nextDone = -1, childDone = -1;
    int steps = 0;
    bool flag = false;
    bool destructed = false;
    bool* freed = &destructed;  // where the guard reports, so it can outlive the component

    Sequence scaledWait(double t) {
        co_await seconds(t);
        scaledDone = Time::frameCount();
    }
    Sequence realWait(double t) {
        co_await realSeconds(t);
        realDone = Time::frameCount();
    }
    Sequence untilFlag() {
        // The lambda captures this and reads the member when it is called, so a flag set after the
        // sequence has started still counts.
        co_await waitUntil([this] { return flag; });
        untilDone = Time::frameCount();
    }
    Sequence oneFrame() {
        co_await nextFrame();
        nextDone = Time::frameCount();
    }
    Sequence child() {
        // This first count comes before the wait, so it shows on starting; the second shows the
        // wait has ended. One full child adds 2.
        ++steps;
        co_await seconds(1);
        ++steps;
    }
    Sequence parent() {
        // The second child is not created until the first has finished, so the two one-second
        // waits add up instead of overlapping.
        co_await child();
        co_await child();
        childDone = Time::frameCount();
    }
    // Owns a guard whose destructor tells whether the frame was freed.
    struct Guard {
        // Holds a copy of the pointer taken when guarded() runs its first lines. Changing freed
        // after that has no effect on a guard already made.
        bool* flag;
        ~Guard() { *flag = true; }
    };
    Sequence guarded() {
        Guard g{freed};
        // 100 s is 6000 frames at 60 a second, far more than the tests run, so a raised flag means
        // the frame was freed early and not that the wait ran out.
        co_await seconds(100);
    }
    Sequence hideSelfThenWait() {
        co_await seconds(1);
        // The call comes from inside the running body. A coroutine may be destroyed only while
        // suspended, so its frame has to last until the next co_await.
        gameObject().setActive(false);
        co_await seconds(1);
        ++steps;  // never reached
    }
};

struct SequenceTest : ::testing::Test {
    // Members are built from top to bottom, and backend and t both need the engine, so it must
    // stay first.
    Engine engine;
    HeadlessBackend backend{engine};
    Timeline* t = engine.createObject("t")->addComponent<Timeline>();
    std::int64_t now() const { return engine.time().frameCount; }
};

}  // namespace

TEST_F(SequenceTest, ThreeScaledSecondsAtSixtyFramesEndOn180thFrame) {
    backend.step();
    const auto begin = now();
    t->startSequence(t->scaledWait(3.0));
    // 3 s at 60 frames a second is 180 frames. The 20 spare frames let a late finish show as a
    // wrong number instead of -1.
    backend.run(200);
    EXPECT_EQ(t->scaledDone - begin, 180);
}

TEST_F(SequenceTest, HalfTimeScaleDoublesTheFrames) {
    // At half scale a frame adds 1/120 s of game time, so 3 s takes 3 x 120 = 360 frames.
    engine.time().timeScale = 0.5;
    const auto begin = now();
    t->startSequence(t->scaledWait(3.0));
    backend.run(400);
    EXPECT_EQ(t->scaledDone - begin, 360);
}

TEST_F(SequenceTest, PauseHoldsScaledWaitsAndReleasesRealOnes) {
    const auto begin = now();
    t->startSequence(t->scaledWait(1.0));
    t->startSequence(t->realWait(1.0));
    // Both waits have begun but no frame has passed, so the scaled one still has its full second
    // to go when time stops.
    engine.time().timeScale = 0.0;
    backend.run(120);
    EXPECT_EQ(t->scaledDone, -1) << "a scaled wait is held while paused";
    EXPECT_EQ(t->realDone - begin, 60);
    engine.time().timeScale = 1.0;
    backend.run(60);
    // 120 paused frames add nothing to the wait, then 60 running frames make up its second: 120 +
    // 60 = 180.
    EXPECT_EQ(t->scaledDone - begin, 180);
}

TEST_F(SequenceTest, NextFrameAndWaitUntilResumeOnLaterFrames) {
    const auto begin = now();
    t->startSequence(t->oneFrame());
    t->startSequence(t->untilFlag());
    t->flag = true;  // true already, but checked from the next frame on
    EXPECT_EQ(t->untilDone, -1);
    backend.step();
    EXPECT_EQ(t->nextDone - begin, 1);
    EXPECT_EQ(t->untilDone - begin, 1);
}

TEST_F(SequenceTest, ChildSequencesRunInTurn) {
    const auto begin = now();
    t->startSequence(t->parent());
    EXPECT_EQ(t->steps, 1) << "runs at once up to the first wait";
    backend.run(130);
    // One count at the start, two at frame 60 when the first child ends and the second begins, and
    // one at frame 120.
    EXPECT_EQ(t->steps, 4);
    EXPECT_EQ(t->childDone - begin, 120);
}

TEST_F(SequenceTest, HidingTheObjectEndsItsSequencesAndFreesTheirFrames) {
    t->startSequence(t->guarded());
    t->startSequence(t->scaledWait(0.5));
    EXPECT_EQ(t->runningSequences(), 2);
    t->gameObject().setActive(false);
    // No frame has run since the object was hidden, so the coroutine frame must be freed within
    // setActive itself.
    EXPECT_TRUE(t->destructed);
    EXPECT_EQ(t->runningSequences(), 0);
    t->gameObject().setActive(true);
    // The half-second wait would need 30 frames, so 60 is ample time for it to finish if it had
    // survived.
    backend.run(60);
    EXPECT_EQ(t->scaledDone, -1) << "showing the object again does not restart it";
}

TEST_F(SequenceTest, StopSequencesMidWaitFreesTheFrame) {
    t->startSequence(t->guarded());
    backend.run(3);
    t->stopSequences();
    EXPECT_TRUE(t->destructed);
    // Frames run on after the stop to show that nothing tries to resume the freed coroutine.
    backend.run(3);
}

TEST_F(SequenceTest, StopOneSequenceLeavesTheOthers) {
    const SequenceId g = t->startSequence(t->guarded());
    t->startSequence(t->scaledWait(0.5));
    t->stopSequence(g);
    EXPECT_TRUE(t->destructed);
    // 0.5 s is 30 frames, with one to spare.
    backend.run(31);
    EXPECT_NE(t->scaledDone, -1);
}

TEST_F(SequenceTest, DestroyingTheObjectEndsItsSequences) {
    // The component dies with its object, so its own destructed field could not be read
    // afterwards. The guard is pointed at this local before the sequence starts, because it copies
    // the pointer then.
    bool freed = false;
    t->freed = &freed;
    t->startSequence(t->guarded());
    engine.destroy(&t->gameObject());
    // The object is gone after the next frame has run, so the checks come after this step.
    backend.step();
    EXPECT_TRUE(freed);
    EXPECT_EQ(engine.objects().size(), 0u);
}

TEST_F(SequenceTest, ASequenceMayHideItsOwnObject) {
    t->startSequence(t->hideSelfThenWait());
    // Both waits together would take 120 frames, so if the second had lived on, steps would be 1
    // by now.
    backend.run(200);
    EXPECT_EQ(t->steps, 0);
    EXPECT_EQ(t->runningSequences(), 0);
}

TEST_F(SequenceTest, InactiveObjectsCannotStartSequences) {
    t->gameObject().setActive(false);
    // An id of 0 is the answer for a refused start.
    EXPECT_EQ(t->startSequence(t->scaledWait(1)), 0u);
    EXPECT_EQ(t->runningSequences(), 0);
}

TEST_F(SequenceTest, ARealWaitCountsTheWholeOfALongFrame) {
    // A 2 s hitch is capped to 1/3 s of game time, but it is still 2 s of real time.
    for (const double scale : {1.0, 0.0}) {
        SCOPED_TRACE(scale);
        engine.time().timeScale = scale;
        // The same component serves both passes, so the frame left by the first must be cleared or
        // it could hide a wait that did not end.
        t->realDone = -1;
        backend.step();
        t->startSequence(t->realWait(1.0));
        // One frame of 2 s covers the 1 s wait whole, at normal scale and when paused alike, so it
        // must end on this very frame.
        engine.frame(2.0);
        EXPECT_EQ(t->realDone, now());
    }
}

namespace {

// Counts how often its sequence and its invoke run; each case asks for a destroy its own way.
class Resumer : public Component {
public:
    // Points at a counter outside the component, because the test reads the count after the
    // component has been destroyed.
    int* resumes = nullptr;
    void tick() { ++*resumes; }
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            ++*resumes;
        }
    }
};

// Destroys `victim` from update, before the frame's sequences run.
class Destroyer : public Component {
public:
    std::function<void()> act;
    void update() override {
        // The exchange empties act before calling it, so the action runs once, and an empty act
        // afterwards proves that update ran.
        if (act) std::exchange(act, nullptr)();
    }
};

}  // namespace

TEST_F(SequenceTest, SequencesAndInvokesOfWhatIsMarkedForDestroyDoNotRun) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Resumer&)> destroy;
    };
    const Case cases[] = {
        {"its object", [](Engine& e, Resumer& r) { e.destroy(&r.gameObject()); }},
        {"its parent",
         [](Engine& e, Resumer& r) { e.destroy(&r.transform().parent()->gameObject()); }},
        {"the component", [](Engine& e, Resumer& r) { e.destroy(&r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = engine.createObject("parent");
        // Held as a Ref because in the parent case this object is already destroyed when the
        // clean-up below asks for it.
        const Ref<GameObject> left = parent;
        auto* r = engine.createObject("r", &parent->transform())->addComponent<Resumer>();
        auto* d = engine.createObject("d")->addComponent<Destroyer>();
        int resumes = 0;
        r->resumes = &resumes;
        r->startSequence(r->everyFrame());
        // With no delay and a period of one frame, tick runs once in the first step, as the
        // sequence does: 1 + 1 = 2.
        r->invokeRepeating(&Resumer::tick, 0.0, 1.0 / 60);
        backend.step();
        ASSERT_EQ(resumes, 2) << "the sequence and the invoke";
        // Captures locals by reference, which is sound because act is used up in the step just
        // below, within the same pass of the loop.
        d->act = [&] { c.destroy(engine, *r); };
        backend.step();
        EXPECT_FALSE(d->act) << "the destroy was asked for in this frame's update";
        // The count would be 3 or 4 if the sequence, the invoke or both had still run in the frame
        // that asked for the destroy.
        EXPECT_EQ(resumes, 2);
        engine.destroy(left.get());  // what the case left standing
        engine.destroy(&d->gameObject());
        backend.step();
    }
}

namespace {

// A per-step countdown written as the steps it counts.
class StepCounter : public Component {
public:
    // Must be set before the first fixed step, since fixedUpdate writes through it without a
    // check.
    std::vector<std::string>* journal = nullptr;
    int stepsLeft = 0;
    void fixedUpdate() override { journal->push_back("fixedUpdate"); }
    Sequence countDown(int steps) {
        // The loop counter is a member so the test can read progress between frames. It drops
        // after a resume: 5 at the start, 2 after three steps.
        for (stepsLeft = steps; stepsLeft > 0; --stepsLeft) {
            co_await nextFixedStep();
            // to_string gives six decimals, "0.020000", and the first four characters leave
            // "0.02". Inside a fixed step deltaTime is the step's length, not the frame's.
            journal->push_back("step " + std::to_string(Time::deltaTime()).substr(0, 4));
        }
    }
};

}  // namespace

TEST_F(SequenceTest, NextFixedStepResumesAfterEachFixedStepAndNotWhilePaused) {
    std::vector<std::string> j;
    auto* c = engine.createObject("c")->addComponent<StepCounter>();
    c->journal = &j;
    backend.step();
    // Drops whatever fixedUpdate wrote during the warm-up frame, so the journal holds just the
    // steps of the long frame.
    j.clear();
    c->startSequence(c->countDown(5));
    engine.frame(0.06);  // three fixed steps
    EXPECT_EQ(j, (std::vector<std::string>{"fixedUpdate", "step 0.02", "fixedUpdate", "step 0.02",
                                           "fixedUpdate", "step 0.02"}));
    EXPECT_EQ(c->stepsLeft, 2);
    engine.time().timeScale = 0.0;
    // Ten frames at normal speed would hold about eight fixed steps, more than the two still to
    // count.
    backend.run(10);
    EXPECT_EQ(c->stepsLeft, 2) << "no fixed steps while paused";
    engine.time().timeScale = 1.0;
    // Two steps of 0.02 s bring stepsLeft from 2 to 0; the loop then ends and the sequence
    // finishes without being stopped.
    engine.frame(0.04);
    EXPECT_EQ(c->stepsLeft, 0);
    EXPECT_EQ(c->runningSequences(), 0);
}

namespace {

// A system's own sequence: a wait on game time, then one on fixed steps.
class Announcer : public System {
public:
    std::int64_t spoke = -1;
    int steps = 0;
    // The sequence starts while the system is being built, before addSystem receives it, and its
    // one-second wait still has to be driven by the engine afterwards.
    Announcer() { startSequence(announce()); }
    void stop() { stopSequences(); }
    int running() const { return runningSequences(); }

private:
    Sequence announce() {
        co_await seconds(1);
        spoke = Time::frameCount();
        // This loop has no end of its own, so the sequence stays on the running list until stop()
        // is called.
        for (;;) {
            co_await nextFixedStep();
            ++steps;
        }
    }
};

}  // namespace

TEST_F(SequenceTest, ASystemOwnsSequencesUntilItStopsThem) {
    const auto begin = now();
    auto* a = engine.addSystem(std::make_unique<Announcer>());
    backend.run(60);
    EXPECT_EQ(a->spoke - begin, 60);
    // The frame that ends the one-second wait adds no fixed step to the count; counting starts
    // with the next frame.
    EXPECT_EQ(a->steps, 0);
    engine.frame(0.04);
    EXPECT_EQ(a->steps, 2);
    a->stop();
    EXPECT_EQ(a->running(), 0);
    engine.frame(0.04);
    // Another 0.04 s would have added two more steps, giving 4, had the sequence still been alive.
    EXPECT_EQ(a->steps, 2);
}
