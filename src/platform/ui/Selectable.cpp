/*
 * Pointer events adjust two counters, from which the tint is chosen and written to the graphic.
 * lateUpdate writes it again, so direct changes to the colours or to interactable show without an
 * event.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace kes {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled();
}

Color Selectable::currentTint() const {
    if (!interactable) return disabledColor;
    if (pressed_ > 0) return pressedColor;
    if (hovered_ > 0) return highlightedColor;
    return normalColor;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Selectable::refreshTint() {
    if (Graphic* g = graphic()) g->tint = currentTint();
}

void Selectable::onPointerDown(const PointerEvent&) {
    if (!isInteractable()) return;
    ++pressed_;
    refreshTint();
}
void Selectable::onPointerUp(const PointerEvent&) {
    // A press ignored while not interactable can still be followed by a release, so the count
    // stops at zero.
    pressed_ = std::max(0, pressed_ - 1);
    refreshTint();
}
void Selectable::onPointerEnter(const PointerEvent&) {
    ++hovered_;
    refreshTint();
}
void Selectable::onPointerExit(const PointerEvent&) {
    hovered_ = std::max(0, hovered_ - 1);
    refreshTint();
}
void Selectable::onDisable() {
    // Presses and hovers still open are dropped, so the widget does not come back looking held.
    pressed_ = hovered_ = 0;
    refreshTint();
}
void Selectable::lateUpdate() {
    refreshTint();
}

}  // namespace kes
