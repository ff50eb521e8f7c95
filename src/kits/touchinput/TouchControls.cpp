/*
 * Turns pointer events into TouchInput axis values and button holds, with each control's own
 * address as the source so that several can feed one name. The stick follows a single pointer and
 * passes its changes through write; the button counts its pointers and reports just the first
 * press and the last release. Both let go in onDisable, since TouchInput keeps a source's value
 * until it is withdrawn.
 */
#include "kits/touchinput/TouchControls.h"

#include <algorithm>

#include "kits/touchinput/TouchInput.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace kes {

namespace {
TouchInput::SourceId sourceOf(const void* p) {
    return reinterpret_cast<TouchInput::SourceId>(p);
}
}  // namespace

void TouchStick::press(int pointerId, glm::vec2 screen) {
    if (held()) return;  // one finger steers
    pointer_ = pointerId;
    auto* rect = gameObject().getComponent<RectTransform>();
    centre_ = rect ? rect->screenCenter() : screen;
    moveTo(pointerId, screen);
}

void TouchStick::moveTo(int pointerId, glm::vec2 screen) {
    if (pointerId != pointer_) return;
    float range = movementRange;
    if (range <= 0.0f) {
        auto* rect = gameObject().getComponent<RectTransform>();
        const Rect r = rect ? rect->screenRect() : Rect{0, 0, 100, 100};
        range = 0.5f * std::min(r.width, r.height);
    }
    glm::vec2 v = (screen - centre_) / std::max(1.0f, range);
    const float len = glm::length(v);
    // Limits the length, not each axis: with a range of 50, a finger 80 pixels to the right gives
    // 1.6, cut to 1.
    if (len > 1.0f) v /= len;
    write(v);
    if (handle) {
        const Canvas* canvas = handle->canvas();
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        // Screen pixels are divided by the canvas scale: a full deflection of 50 pixels at scale 2
        // moves the knob 25 units.
        handle->anchoredPosition = v * range / std::max(1e-4f, scale);
    }
}

void TouchStick::release(int pointerId) {
    // A pointer up and an end of drag may both arrive for one finger; the second finds pointer_
    // already cleared and does nothing.
    if (pointerId != pointer_) return;
    pointer_ = kNone;
    write(glm::vec2(0.0f));
    if (handle) handle->anchoredPosition = glm::vec2(0.0f);
}

void TouchStick::write(glm::vec2 v) {
    value_ = v;
    TouchInput& kit = TouchInput::of(engine());
    kit.setAxis(horizontalAxis, sourceOf(this), v.x);
    kit.setAxis(verticalAxis, sourceOf(this), v.y);
}

void TouchStick::onDisable() {
    if (held()) release(pointer_);
}

void TouchButton::press() {
    if (pointers_++ == 0) TouchInput::of(engine()).holdButton(buttonName, sourceOf(this), true);
}

void TouchButton::release() {
    // A pointer up that follows onDisable finds the count at 0 and must not take it below.
    if (pointers_ == 0) return;
    if (--pointers_ == 0) TouchInput::of(engine()).holdButton(buttonName, sourceOf(this), false);
}

void TouchButton::onDisable() {
    if (pointers_ == 0) return;
    pointers_ = 0;
    TouchInput::of(engine()).holdButton(buttonName, sourceOf(this), false);
}

}  // namespace kes
