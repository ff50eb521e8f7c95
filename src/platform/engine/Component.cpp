/*
 * Keeps a component's enabled state, timed sequences, delayed calls and message handlers. Starting
 * a sequence or adding an invoke also notes the component with the engine as an owner. stepInvokes
 * then counts the pending calls down by scaled time. Cancelling only flags an entry, and the sweep
 * at the end of stepInvokes removes it, so callbacks may add or cancel freely during the loop.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace kes {

namespace {
constexpr double kWaitEpsilon = 1e-6;
}

Component::~Component() {
    // While every member is still there for the frames' locals to touch.
    sequences_.stopAll();
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object only the flag changes, with no hook called.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (on)
        engine_->componentActivated(this);
    else if (enabledCalled_) {
        // Cleared before the hook, so disabling again from inside onDisable cannot run it twice.
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

SequenceId Component::startSequence(Sequence sequence) {
    if (!sequence.valid()) return 0;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || going()) {
        Log::error("sequence not started: object '", gameObject_ ? gameObject_->name() : "?",
                   "' is inactive");
        return 0;
    }
    engine_->noteSequenceOwner(this);
    return sequences_.start(std::move(sequence));
}

void Component::stopSequence(SequenceId id) {
    sequences_.stop(id);
}

void Component::stopSequences() {
    sequences_.stopAll();
}

int Component::runningSequences() const {
    return sequences_.running();
}

bool Component::going() const {
    // Needs gameObject_ to be set; startSequence tests that first.
    return destroyRequested_ || gameObject_->destroyed();
}

void Component::addInvoke(std::string key, std::function<void()> call, double delay, double rate) {
    // The frame number keeps even a zero delay from firing in the frame that added it. A negative
    // rate means a single call.
    invokes_.push_back({std::move(key), std::move(call), std::max(0.0, delay), rate,
                        engine_->time().frameCount, false});
    engine_->noteInvokeOwner(this);
}

void Component::cancelInvokeKey(const std::string& key) {
    for (auto& i : invokes_)
        if (i.key == key) i.cancelled = true;
}

void Component::cancelInvoke() {
    for (auto& i : invokes_) i.cancelled = true;
}

bool Component::isInvokingKey(const std::string& key) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const PendingInvoke& i) { return !i.cancelled && i.key == key; });
}

bool Component::isInvoking() const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [](const PendingInvoke& i) { return !i.cancelled; });
}

void Component::stepInvokes(double scaledDt, std::int64_t frame) {
    // Index loop: a call may add invokes.
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled || invokes_[i].startFrame >= frame) continue;
        invokes_[i].remaining -= scaledDt;
        // The tolerance absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1.4e-16, which
        // should fire now, not a step later.
        if (invokes_[i].remaining > kWaitEpsilon) continue;
        // Adding the rate carries any overshoot over: -0.01 left with a rate of 0.5 becomes 0.49.
        // A single call is flagged before it runs, so it can schedule itself again.
        if (invokes_[i].rate >= 0.0)
            invokes_[i].remaining += std::max(invokes_[i].rate, 1e-3);
        else
            invokes_[i].cancelled = true;
        // Copied because the call may add invokes and reallocate the vector under the running
        // function.
        auto call = invokes_[i].call;
        call();
        if (going()) break;
    }
    std::erase_if(invokes_, [](const PendingInvoke& i) { return i.cancelled; });
}

void Component::onMessage(std::string name, std::function<void(const std::any&)> handler) {
    messageHandlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::receiveMessage(const std::string& name, const std::any& arg) {
    bool found = false;
    for (std::size_t i = 0; i < messageHandlers_.size(); ++i) {
        if (messageHandlers_[i].first != name) continue;
        // Copied for the same reason: a handler may register more handlers.
        auto handler = messageHandlers_[i].second;
        handler(arg);
        found = true;
    }
    return found;
}

}  // namespace kes
