#pragma once
// A scroll view: drag (or wheel) moves the content inside the viewport, which clips it.
// normalizedPosition 0 shows the content's bottom / left end, 1 its top / right end.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiSignal.h"

namespace kes {

class ScrollRect : public Component,
                   public DragHandler,
                   public ScrollHandler,
                   public PointerDownHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rect when empty
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40.0f;  // canvas units per wheel step
    Ref<Scrollbar> verticalScrollbar;
    Ref<Scrollbar> horizontalScrollbar;
    UiSignal<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float v);

    void onPointerDown(const PointerEvent&) override {}
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onScroll(const PointerEvent& e, float amount) override;
    void start() override;
    void lateUpdate() override;

private:
    RectTransform* viewRect() const;
    void clampContent();
    void syncScrollbars();
    glm::vec2 lastPos_{0};
    bool syncing_ = false;
};

// Clips what its children draw to its rect (the scroll view's viewport carries one).
class RectMask : public Component {};

}  // namespace kes
