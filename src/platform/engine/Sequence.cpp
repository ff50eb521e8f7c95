/*
 * Owns started coroutines and resumes the innermost frame of each when its wait is over. start
 * runs one up to its first wait; step then tests the waits against the clock. Stopping frees the
 * coroutine frame, but the entry stays in the list until the end of a step, so indices hold during
 * the loop.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/Log.h"

namespace kes {

namespace {
// Absorbs rounding left by repeated subtraction, which could otherwise stretch a wait by one
// frame.
constexpr double kWaitEpsilon = 1e-6;
}

// The exception ends only this coroutine: a waiting parent then resumes as if the child had
// finished normally.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("timed sequence failed: ", e.what());
    } catch (...) {
        Log::error("timed sequence failed");
    }
}

SequenceId SequenceSet::start(Sequence sequence) {
    if (!sequence.valid()) return 0;
    auto entry = std::make_unique<Running>();
    entry->id = nextId_++;
    entry->handle = sequence.release();
    entry->root = std::make_unique<detail::SequenceRoot>();
    // Must be set before the first resume, since awaiters store their wait through root.
    entry->handle.promise().root = entry->root.get();
    entry->root->leaf = entry->handle;
    // Stays valid if the running sequence starts another and the vector reallocates, as entries
    // live on the heap.
    Running* e = entry.get();
    sequences_.push_back(std::move(entry));

    e->resuming = true;
    e->root->leaf.resume();
    e->resuming = false;
    const SequenceId id = e->id;
    if (e->cancelled || e->root->finished) destroy(*e);
    return id;
}

void SequenceSet::destroy(Running& s) {
    s.cancelled = true;
    // A sequence that stops itself is freed when it next suspends.
    if (s.handle && !s.resuming) {
        // Freeing the root frame also destroys the child Sequence objects held in it.
        s.handle.destroy();
        s.handle = {};
    }
}

void SequenceSet::stop(SequenceId id) {
    for (auto& s : sequences_)
        if (s->id == id) destroy(*s);
}

void SequenceSet::stopAll() {
    for (auto& s : sequences_) destroy(*s);
}

int SequenceSet::running() const {
    int n = 0;
    for (auto& s : sequences_)
        if (!s->cancelled && !s->root->finished) ++n;
    return n;
}

void SequenceSet::step(const Clock& clock, Phase phase, const std::function<bool()>& halted) {
    // Indexed, with the size read anew, because a resumed sequence may append to the list.
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (halted && halted()) break;
        Running* s = sequences_[i].get();
        if (s->cancelled || s->root->finished) continue;
        detail::Wait& w = s->root->wait;
        bool ready = false;
        if (phase == Phase::FixedStep) {
            // A wait begun at fixed step 7 is over once the clock shows 8.
            ready = w.kind == detail::WaitKind::FixedStep && w.startFixedStep < clock.fixedStep;
        } else {
            if (w.kind == detail::WaitKind::FixedStep) continue;
            if (w.startFrame >= clock.frame)
                continue;  // a wait begun this frame counts from the next
            switch (w.kind) {
                case detail::WaitKind::Scaled:
                    w.remaining -= clock.scaledDt;
                    ready = w.remaining <= kWaitEpsilon;
                    break;
                case detail::WaitKind::Real:
                    w.remaining -= clock.realDt;
                    ready = w.remaining <= kWaitEpsilon;
                    break;
                case detail::WaitKind::NextFrame:
                case detail::WaitKind::None:
                    ready = true;
                    break;
                case detail::WaitKind::Until:
                    ready = !w.until || w.until();
                    break;
                case detail::WaitKind::FixedStep:
                    break;
            }
        }
        // The condition just called may have stopped this sequence, leaving no frame to resume.
        if (!ready || s->cancelled) continue;
        // Cleared before resuming, because the coroutine writes its next wait into the same
        // object.
        w.kind = detail::WaitKind::None;
        w.until = nullptr;
        s->resuming = true;
        s->root->leaf.resume();
        s->resuming = false;
        if (s->cancelled || s->root->finished) destroy(*s);
    }
    std::erase_if(sequences_,
                  [](const std::unique_ptr<Running>& s) { return s->cancelled && !s->handle; });
}

}  // namespace kes
