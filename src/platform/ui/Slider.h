#pragma once
// A horizontal (or vertical) slider: press or drag on it to set the value.
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSignal.h"

namespace kes {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // The bar that fills up to the value and the knob that sits on it (either may be empty).
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiSignal<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); handlers run when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerDown(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent&) override {}
    void lateUpdate() override;  // keeps fill and knob on the value

    // Places the fill and knob for the current value.
    void updateVisuals();

private:
    void setFromPointer(glm::vec2 screen);
    float clampValue(float v) const;
    float value_ = 0.0f;
};

}  // namespace kes
