// Frame overhead of the engine itself: many active components with empty updates.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

using namespace kes;

namespace {

// The update does nothing, so the time measured is the engine's own: walking the components and
// making one virtual call for each.
struct Idle : Component {
    void update() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    engine.buildScope([&] {
        for (int i = 0; i < count; ++i) engine.createObject("idle")->addComponent<Idle>();
    });
    // One-time work on new components falls into this untimed frame.
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
    state.SetLabel(std::to_string(count) + " components");
}

struct Waiter : Component {
    // The loop never ends, so each component keeps one suspended sequence for the whole run. At
    // 1/60 s a frame, half a second is about 30 frames.
    Sequence loop() {
        for (;;) co_await seconds(0.5);
    }
    void start() override { startSequence(loop()); }
};

void BM_FrameWithWaitingSequences(benchmark::State& state) {
    Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.createObject("w")->addComponent<Waiter>();
    engine.frame(1.0 / 60);
    // The waiters are created together and wait equally long, so they wake together: roughly one
    // frame in 30 resumes them all and the others only check the waits.
    for (auto _ : state) engine.frame(1.0 / 60);
}

}  // namespace

BENCHMARK(BM_FrameWithIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);
