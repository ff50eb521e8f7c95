/*
 * Scrolls by shifting the content's anchoredPosition and deriving the position afterwards from
 * where the viewport lies over the content. Nothing stores the normalized position, so each read
 * reflects the current layout. Drag and wheel move the content freely and then call clampContent,
 * while scrollbar listeners go straight to setNormalizedPosition, which clamps its argument. Each
 * of these paths ends by writing size and value back to the bars without notifying them.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace kes {

namespace {
// Content and viewport may have different parents, pivots and scales, so both are measured as
// axis-aligned boxes in canvas units before being compared.
Rect canvasBounds(const RectTransform& rt) {
    const auto c = rt.canvasCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (auto p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().getComponent<RectTransform>();
}

// The share of the hidden length that lies before the viewport: content 300 high in a viewport of
// 100 hides 200, and a viewport bottom 50 above the content's bottom gives 0.25. The result is not
// clamped, which is how clampContent notices content moved past an end. An axis with nothing
// hidden reports left (0) or top (1).
glm::vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {0, 0};
    const Rect cb = canvasBounds(*c), vb = canvasBounds(*v);
    const float hx = cb.width - vb.width, hy = cb.height - vb.height;
    const float x = hx > 0.0f ? (vb.x - cb.x) / hx : 0.0f;
    const float y = hy > 0.0f ? (vb.y - cb.y) / hy : 1.0f;
    return {x, y};
}

// Moves the content by the gap between its wanted and present edge. With 200 hidden, p.y 0.25 and
// the viewport bottom at 0, the content's bottom goes to -50. An axis whose content fits ignores p
// and lines up left or top.
void ScrollRect::setNormalizedPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    const glm::vec2 before = normalizedPosition();
    const Rect cb = canvasBounds(*c), vb = canvasBounds(*v);
    const float hx = cb.width - vb.width, hy = cb.height - vb.height;
    p = glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f));
    if (hx > 0.0f)
        c->anchoredPosition.x += (vb.x - p.x * hx) - cb.x;
    else
        c->anchoredPosition.x += vb.x - cb.x;
    if (hy > 0.0f)
        c->anchoredPosition.y += (vb.y - p.y * hy) - cb.y;
    else
        c->anchoredPosition.y += (vb.y + vb.height) - (cb.y + cb.height);
    const glm::vec2 after = normalizedPosition();
    syncScrollbars();
    // The tolerance keeps float rounding from counting as a move. Handlers get the position as
    // measured after the move, not the one asked for.
    if (glm::any(glm::greaterThan(glm::abs(after - before), glm::vec2(1e-6f))))
        onValueChanged.invoke(after);
}

void ScrollRect::setVerticalNormalizedPosition(float y) {
    setNormalizedPosition({normalizedPosition().x, y});
}
void ScrollRect::setHorizontalNormalizedPosition(float x) {
    setNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    // Drag steps are measured from here; without this the first one would include the distance
    // from where the previous drag ended.
    lastPos_ = e.position;
}

void ScrollRect::onDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c) return;
    Canvas* canvas = c->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Pointer positions are pixels and anchoredPosition is in canvas units: 30 pixels at scale 1.5
    // move the content by 20.
    const glm::vec2 delta = (e.position - lastPos_) / scale;
    lastPos_ = e.position;
    const glm::vec2 before = normalizedPosition();
    if (horizontal) c->anchoredPosition.x += delta.x;
    if (vertical) c->anchoredPosition.y += delta.y;
    clampContent();
    const glm::vec2 after = normalizedPosition();
    syncScrollbars();
    if (after != before) onValueChanged.invoke(after);
}

void ScrollRect::onEndDrag(const PointerEvent& e) {
    // Takes in movement since the last drag event; if the pointer has not moved, the step is zero.
    onDrag(e);
}

// The wheel scrolls sideways only when vertical scrolling is off. At the default sensitivity an
// amount of 2 shifts the content by 80 units.
void ScrollRect::onScroll(const PointerEvent&, float amount) {
    RectTransform* c = content.get();
    if (!c) return;
    const glm::vec2 before = normalizedPosition();
    // Wheel up shows what lies above.
    if (vertical)
        c->anchoredPosition.y -= amount * scrollSensitivity;
    else if (horizontal)
        c->anchoredPosition.x += amount * scrollSensitivity;
    clampContent();
    const glm::vec2 after = normalizedPosition();
    syncScrollbars();
    if (after != before) onValueChanged.invoke(after);
}

void ScrollRect::clampContent() {
    const glm::vec2 p = normalizedPosition();
    const glm::vec2 clamped = glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f));
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    const Rect cb = canvasBounds(*c), vb = canvasBounds(*v);
    const bool smallY = cb.height <= vb.height, smallX = cb.width <= vb.width;
    // Content that fits reports 0 or 1, which is already in range, so the comparison alone would
    // leave it wherever the drag put it; the small flags force it back to the left or top.
    if (clamped != p || smallX || smallY) {
        // While the flag is set, the listeners added in start ignore the bars, so a handler that
        // sets a bar's value during the clamp cannot move the content again. The old value is
        // restored so that a nested clamp does not lift the guard early.
        const bool wasSyncing = syncing_;
        syncing_ = true;
        setNormalizedPosition(clamped);
        syncing_ = wasSyncing;
    }
}

void ScrollRect::syncScrollbars() {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    const Rect cb = canvasBounds(*c), vb = canvasBounds(*v);
    const glm::vec2 p = normalizedPosition();
    if (Scrollbar* s = verticalScrollbar.get()) {
        // A viewport of 100 over content of 400 gives a handle of 0.25. The lower limit keeps the
        // handle from vanishing on very long content.
        s->size = cb.height > 0 ? std::clamp(vb.height / cb.height, 0.05f, 1.0f) : 1.0f;
        s->setValueWithoutNotify(p.y);
    }
    if (Scrollbar* s = horizontalScrollbar.get()) {
        s->size = cb.width > 0 ? std::clamp(vb.width / cb.width, 0.05f, 1.0f) : 1.0f;
        s->setValueWithoutNotify(p.x);
    }
}

void ScrollRect::start() {
    // The listeners stay on the bars, which may outlive this view, so they hold a Ref and test it
    // before use. A bar assigned after start is still sized and positioned by syncScrollbars but
    // gets no listener.
    Ref<ScrollRect> self(this);
    if (Scrollbar* s = verticalScrollbar.get())
        s->onValueChanged.addListener([self](float v) {
            if (self && !self->syncing_) self->setVerticalNormalizedPosition(v);
        });
    if (Scrollbar* s = horizontalScrollbar.get())
        s->onValueChanged.addListener([self](float v) {
            if (self && !self->syncing_) self->setHorizontalNormalizedPosition(v);
        });
    clampContent();
    syncScrollbars();
}

void ScrollRect::lateUpdate() {
    syncScrollbars();
}

}  // namespace kes
