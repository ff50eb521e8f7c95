/*
 * Finds the rect and canvas through the owning game object on each call; without a rect, the
 * default hit test misses.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace kes {

RectTransform* Graphic::rectTransform() const {
    return gameObject().getComponent<RectTransform>();
}
Canvas* Graphic::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

bool Graphic::hitTest(glm::vec2 screen) const {
    auto* rt = rectTransform();
    return rt && rt->containsScreenPoint(screen);
}

}  // namespace kes
