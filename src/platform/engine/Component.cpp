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
    for (auto& s : sequences_) destroySequence(*s);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (on)
        engine_->componentActivated(this);
    else if (enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

SequenceId Component::startSequence(Sequence sequence) {
    if (!sequence.valid()) return 0;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyRequested_ ||
        gameObject_->destroyed()) {
        Log::error("sequence not started: object '", gameObject_ ? gameObject_->name() : "?",
                   "' is inactive");
        return 0;
    }
    auto entry = std::make_unique<RunningSequence>();
    entry->id = nextSequenceId_++;
    entry->handle = sequence.release();
    entry->root = std::make_unique<detail::SequenceRoot>();
    entry->handle.promise().root = entry->root.get();
    entry->root->leaf = entry->handle;
    RunningSequence* e = entry.get();
    sequences_.push_back(std::move(entry));
    engine_->noteSequenceOwner(this);

    e->resuming = true;
    e->root->leaf.resume();
    e->resuming = false;
    const SequenceId id = e->id;
    if (e->cancelled || e->root->finished) destroySequence(*e);
    return id;
}

void Component::destroySequence(RunningSequence& s) {
    s.cancelled = true;
    if (s.handle && !s.resuming) {
        s.handle.destroy();
        s.handle = {};
    }
}

void Component::stopSequence(SequenceId id) {
    for (auto& s : sequences_)
        if (s->id == id) destroySequence(*s);
}

void Component::stopSequences() {
    for (auto& s : sequences_) destroySequence(*s);
}

int Component::runningSequences() const {
    int n = 0;
    for (auto& s : sequences_)
        if (!s->cancelled && !s->root->finished) ++n;
    return n;
}

void Component::stepSequences(double scaledDt, double realDt, std::int64_t frame) {
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        RunningSequence* s = sequences_[i].get();
        if (s->cancelled || s->root->finished) continue;
        detail::Wait& w = s->root->wait;
        if (w.startFrame >= frame) continue;  // a wait begun this frame counts from the next
        bool ready = false;
        switch (w.kind) {
            case detail::WaitKind::Scaled:
                w.remaining -= scaledDt;
                ready = w.remaining <= kWaitEpsilon;
                break;
            case detail::WaitKind::Real:
                w.remaining -= realDt;
                ready = w.remaining <= kWaitEpsilon;
                break;
            case detail::WaitKind::NextFrame:
            case detail::WaitKind::None:
                ready = true;
                break;
            case detail::WaitKind::Until:
                ready = !w.until || w.until();
                break;
        }
        if (!ready || s->cancelled) continue;
        w.kind = detail::WaitKind::None;
        w.until = nullptr;
        s->resuming = true;
        s->root->leaf.resume();
        s->resuming = false;
        if (s->cancelled || s->root->finished) destroySequence(*s);
    }
    std::erase_if(sequences_, [](const std::unique_ptr<RunningSequence>& s) {
        return s->cancelled && !s->handle;
    });
}

void Component::addInvoke(std::string key, std::function<void()> call, double delay, double rate) {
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
        if (invokes_[i].remaining > kWaitEpsilon) continue;
        if (invokes_[i].rate >= 0.0)
            invokes_[i].remaining += std::max(invokes_[i].rate, 1e-3);
        else
            invokes_[i].cancelled = true;
        auto call = invokes_[i].call;
        call();
        if (destroyRequested_) break;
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
        auto handler = messageHandlers_[i].second;
        handler(arg);
        found = true;
    }
    return found;
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("timed sequence failed: ", e.what());
    } catch (...) {
        Log::error("timed sequence failed");
    }
}

}  // namespace kes
