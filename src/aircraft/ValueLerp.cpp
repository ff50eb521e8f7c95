/*
 * Runs each focus change as a sequence that moves lerpedValue, while update copies that value to
 * the rig.
 */
#include "aircraft/ValueLerp.h"

#include "aircraft/FlightView.h"
#include "platform/engine/Engine.h"

namespace kes {

ValueLerp* ValueLerp::instance = nullptr;

ValueLerp::ValueLerp() {
    instance = this;
}

ValueLerp::~ValueLerp() {
    if (instance == this) instance = nullptr;
}

void ValueLerp::update() {
    if (FlightView::instance) FlightView::instance->FollowSpeedMult = lerpedValue;
}

float ValueLerp::currentMultiplier() const {
    return FlightView::instance ? FlightView::instance->FollowSpeedMult : lerpedValue;
}

void ValueLerp::startFocus() {
    currentTime = 0.0f;
    if (stop) {
        stopSequences();
        stop = 0;
    }
    // Starts from the rig's present multiplier, so reversing halfway continues from there instead
    // of jumping.
    start = startSequence(LerpValue(currentMultiplier(), 1.5f));
}

void ValueLerp::EndFocus() {
    if (start) {
        stopSequences();
        start = 0;
    }
    stop = startSequence(LerpValue(currentMultiplier(), 0.5f));
}

Sequence ValueLerp::LerpValue(float from, float to) {
    const double begin = engine().time().time;
    while (currentTime < lerpDuration) {
        const float elapsed = static_cast<float>(engine().time().time - begin);
        currentTime = elapsed;
        // Linear in elapsed time: from 0.5 to 1.5, 0.75 s of the 1.5 s duration gives 1.0. The
        // last pass can run past the duration, so the exact end value is assigned after the loop.
        lerpedValue = from + (to - from) * elapsed / lerpDuration;
        co_await nextFrame();
    }
    lerpedValue = to;
}

}  // namespace kes
