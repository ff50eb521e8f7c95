#pragma once
// Timed sequences: C++20 coroutines owned by the component that starts them.
//
//   Sequence LevelManager::activateLevel() {
//       co_await seconds(4);          // scaled game time
//       ...
//   }
//
// A sequence runs at once up to its first wait and is then resumed by the frame
// loop after update. Waits: seconds(t) (scaled, held while the time scale is 0),
// realSeconds(t) (real, uncapped frame time), nextFrame(), nextFixedStep() (resumed
// right after the next fixed step), waitUntil(condition), or another Sequence, which
// runs as a child. A component or a System owns the sequences it starts. Parameters are taken by
// value; a capturing lambda must never be a coroutine (its captures die before the first resume).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kes {

class Component;

namespace detail {

enum class WaitKind { None, Scaled, Real, NextFrame, FixedStep, Until };

struct Wait {
    WaitKind kind = WaitKind::None;
    double remaining = 0.0;
    std::int64_t startFrame = 0;
    std::int64_t startFixedStep = 0;
    std::function<bool()> until;
};

// Shared by every coroutine frame of one started sequence (the root and its children).
struct SequenceRoot {
    std::coroutine_handle<> leaf;  // the innermost frame: the one that waits
    Wait wait;
    bool finished = false;
};

}  // namespace detail

class Sequence {
public:
    struct promise_type {
        detail::SequenceRoot* root = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.root->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.root) p.root->finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a sequence runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& pp = parent.promise();
        handle_.promise().root = pp.root;
        handle_.promise().continuation = parent;
        pp.root->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
std::int64_t currentFrame();
std::int64_t currentFixedStep();

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
        wait.startFrame = currentFrame();
        wait.startFixedStep = currentFixedStep();
        h.promise().root->wait = std::move(wait);
        h.promise().root->leaf = h;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits t seconds of scaled game time (held while the time scale is 0).
inline detail::WaitAwaiter seconds(double t) {
    return {{detail::WaitKind::Scaled, t, 0, 0, {}}};
}
// Waits t seconds of real time, paused or not, however long a frame took.
inline detail::WaitAwaiter realSeconds(double t) {
    return {{detail::WaitKind::Real, t, 0, 0, {}}};
}
// Waits until the next frame's sequence step.
inline detail::WaitAwaiter nextFrame() {
    return {{detail::WaitKind::NextFrame, 0, 0, 0, {}}};
}
// Waits until right after the next fixed step (its fixedUpdates and physics); a frame
// with three steps resumes it three times, a paused one not at all.
inline detail::WaitAwaiter nextFixedStep() {
    return {{detail::WaitKind::FixedStep, 0, 0, 0, {}}};
}
// Waits until condition() is true, checked once a frame from the next frame on.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{detail::WaitKind::Until, 0, 0, 0, std::move(condition)}};
}

// Identifies one started sequence, for stopSequence.
using SequenceId = std::uint64_t;

// The sequences one owner (a component or a system) has started. Destroying the set
// frees every coroutine frame still waiting.
class SequenceSet {
public:
    SequenceSet() = default;
    SequenceSet(const SequenceSet&) = delete;
    SequenceSet& operator=(const SequenceSet&) = delete;
    ~SequenceSet() { stopAll(); }

    // Runs the sequence at once up to its first wait.
    SequenceId start(Sequence sequence);
    void stop(SequenceId id);
    void stopAll();
    int running() const;
    bool empty() const { return sequences_.empty(); }

    // Where in the frame the engine resumes sequences.
    enum class Phase { Frame, FixedStep };
    struct Clock {
        double scaledDt = 0.0;
        double realDt = 0.0;  // uncapped
        std::int64_t frame = 0;
        std::int64_t fixedStep = 0;
    };
    // Resumes every sequence whose wait is over in this phase; stops early once
    // halted() says the owner is going.
    void step(const Clock& clock, Phase phase, const std::function<bool()>& halted);

private:
    struct Running {
        SequenceId id;
        Sequence::Handle handle;
        std::unique_ptr<detail::SequenceRoot> root;
        bool resuming = false;
        bool cancelled = false;
    };
    static void destroy(Running& s);

    std::vector<std::unique_ptr<Running>> sequences_;
    SequenceId nextId_ = 1;
};

}  // namespace kes
