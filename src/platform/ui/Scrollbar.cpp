/*
 * Turns pointer positions into a value from 0 to 1 and lays the handle out from that value through
 * its anchors. Presses and drags share setFromPointer, which works out where the handle's centre
 * should be and passes the matching value to setValue, the path that notifies. updateVisuals also
 * runs in lateUpdate, because size and direction can be changed without a setter.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace kes {

namespace {
bool horizontalBar(ScrollbarDirection d) {
    return d == ScrollbarDirection::LeftToRight || d == ScrollbarDirection::RightToLeft;
}
bool reversedBar(ScrollbarDirection d) {
    return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}
// std::clamp would let NaN through, so it is caught first.
float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void Scrollbar::setValue(float v) {
    v = clamp01(v);
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    onValueChanged.invoke(value_);
}

void Scrollbar::setValueWithoutNotify(float v) {
    value_ = clamp01(v);
    updateVisuals();
}

// Position of a screen point along the bar, 0..1 in the bar's value direction.
static float along(const Scrollbar& bar, glm::vec2 screen) {
    auto* rt = bar.gameObject().getComponent<RectTransform>();
    if (!rt) return 0.0f;
    const Rect r = rt->rect();
    const glm::vec2 p = rt->screenToLocal(screen);
    const bool h = horizontalBar(bar.direction);
    // The floor on the length avoids dividing by zero on a collapsed bar. A pointer beyond the
    // ends gives a result outside 0..1, which setValue clamps later.
    float t = h ? (p.x - r.x) / std::max(r.width, 1e-3f) : (p.y - r.y) / std::max(r.height, 1e-3f);
    if (reversedBar(bar.direction)) t = 1.0f - t;
    return t;
}

void Scrollbar::setFromPointer(glm::vec2 screen) {
    const float s = clamp01(size);
    // A handle that fills the bar has no travel, and the division below would be by zero.
    if (s >= 1.0f) return;
    const float centre = along(*this, screen) - grabOffset_;
    // The centre travels from s/2 to 1 - s/2: with size 0.2, a centre at 0.3 gives (0.3 - 0.1) /
    // 0.8 = 0.25.
    setValue((centre - s * 0.5f) / (1.0f - s));
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    const float s = clamp01(size);
    const float t = along(*this, e.position);
    const float centre = value_ * (1.0f - s) + s * 0.5f;
    // Grabbing the handle keeps the grip; pressing the track jumps the handle there.
    grabOffset_ = std::abs(t - centre) <= s * 0.5f ? t - centre : 0.0f;
    // With value 0.5 and size 0.2 the handle covers 0.4 to 0.6: a press at 0.55 keeps an offset of
    // 0.05 and moves nothing, while one at 0.9 sets the value to 1.
    if (grabOffset_ == 0.0f) setFromPointer(e.position);
}
void Scrollbar::onBeginDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}
void Scrollbar::onDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Scrollbar::updateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const float s = clamp01(size);
    // Value 0.25 and size 0.2 give 0.2 to 0.4, or 0.6 to 0.8 on a reversed bar.
    float lo = value_ * (1.0f - s), hi = lo + s;
    if (reversedBar(direction)) {
        lo = 1.0f - hi;
        hi = lo + s;
    }
    const int axis = horizontalBar(direction) ? 0 : 1;
    handle->anchorMin[axis] = lo;
    handle->anchorMax[axis] = hi;
    handle->anchorMin[1 - axis] = 0.0f;
    handle->anchorMax[1 - axis] = 1.0f;
    handle->anchoredPosition = {0, 0};
    handle->sizeDelta = {0, 0};
}

void Scrollbar::lateUpdate() {
    Selectable::lateUpdate();
    updateVisuals();
}

}  // namespace kes
