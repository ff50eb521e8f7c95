/*
 * Holds a value within a range and places a fill and a knob from its normalized form. Pointer
 * input becomes a fraction along the slider's own rect, then passes through setNormalizedValue to
 * setValue, which clamps, redraws and notifies. updateVisuals is repeated in lateUpdate, so edits
 * to the range or direction reach the screen without a setter call.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace kes {

float Slider::clampValue(float v) const {
    // The limits may be given in either order, but std::clamp requires the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    // Stopping here on an equal value also lets a handler set the same value again without
    // recursing.
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
    // 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    // On a range of 0 to 10, 0.25 gives 2.5, which wholeNumbers rounds to 3.
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::setFromPointer(glm::vec2 screen) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->rect();
    const glm::vec2 p = rt->screenToLocal(screen);
    float t = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = (p.x - r.x) / std::max(r.width, 1e-3f);
            break;
        case SliderDirection::RightToLeft:
            t = 1.0f - (p.x - r.x) / std::max(r.width, 1e-3f);
            break;
        case SliderDirection::BottomToTop:
            t = (p.y - r.y) / std::max(r.height, 1e-3f);
            break;
        case SliderDirection::TopToBottom:
            t = 1.0f - (p.y - r.y) / std::max(r.height, 1e-3f);
            break;
    }
    // A pointer dragged past an end gives t outside 0..1; the clamp in setNormalizedValue holds
    // the value at that end.
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}
void Slider::onBeginDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}
void Slider::onDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors are reset first, so nothing remains from an earlier direction or value. At
        // 0.3 the fill then spans 0 to 0.3, or 0.7 to 1 when reversed.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reversed)
            fill->anchorMin[axis] = 1.0f - t;
        else
            fill->anchorMax[axis] = t;
        fill->anchoredPosition = {0, 0};
        fill->sizeDelta = {0, 0};
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - t : t;
        // Equal anchors span no length, so the knob's size along the slider comes from its
        // sizeDelta, which is left alone here. Across the slider the anchors span the full rect.
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
        handle->anchorMin[1 - axis] = 0.0f;
        handle->anchorMax[1 - axis] = 1.0f;
        handle->anchoredPosition = {0, 0};
    }
}

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    updateVisuals();
}

}  // namespace kes
