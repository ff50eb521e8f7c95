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
// realSeconds(t), nextFrame(), waitUntil(condition), or another Sequence, which
// runs as a child. Parameters are taken by value; a capturing lambda must never
// be a coroutine (its captures die before the first resume).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace kes {

class Component;

namespace detail {

enum class WaitKind { None, Scaled, Real, NextFrame, Until };

struct Wait {
    WaitKind kind = WaitKind::None;
    double remaining = 0.0;
    std::int64_t startFrame = 0;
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

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
        wait.startFrame = currentFrame();
        h.promise().root->wait = std::move(wait);
        h.promise().root->leaf = h;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits t seconds of scaled game time (held while the time scale is 0).
inline detail::WaitAwaiter seconds(double t) {
    return {{detail::WaitKind::Scaled, t, 0, {}}};
}
// Waits t seconds of real time, paused or not.
inline detail::WaitAwaiter realSeconds(double t) {
    return {{detail::WaitKind::Real, t, 0, {}}};
}
// Waits until the next frame's sequence step.
inline detail::WaitAwaiter nextFrame() {
    return {{detail::WaitKind::NextFrame, 0, 0, {}}};
}
// Waits until condition() is true, checked once a frame from the next frame on.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{detail::WaitKind::Until, 0, 0, std::move(condition)}};
}

// Identifies one started sequence, for stopSequence.
using SequenceId = std::uint64_t;

}  // namespace kes
