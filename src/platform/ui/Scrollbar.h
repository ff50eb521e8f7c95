/*
 * Declares a draggable bar whose value changes through setters, while its direction, size and
 * handle are open fields picked up when updateVisuals next runs.
 */
#pragma once
// A scrollbar: value 0..1 places the handle along the bar; size is the handle's share.
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSignal.h"

namespace kes {

// Each name runs from the end where the value is 0 to the end where it is 1.
enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable, public DragHandler {
public:
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    Ref<RectTransform> handleRect;
    float size = 0.2f;  // 0..1
    UiSignal<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);

    void onPointerDown(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent&) override {}
    void lateUpdate() override;
    void updateVisuals();

private:
    void setFromPointer(glm::vec2 screen);
    float value_ = 0.0f;
    // Pointer distance from the handle's centre at the press, as a share of the bar; drags
    // subtract it.
    float grabOffset_ = 0.0f;
};

}  // namespace kes
