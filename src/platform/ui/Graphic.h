#pragma once
// Something drawn on a canvas. Pointer hits go to the topmost raycastTarget graphic.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Color.h"
#include "platform/ui/RectTransform.h"

namespace kes {

class Canvas;
class UiPainter;

class Graphic : public Component {
public:
    Color color = colors::white;
    // Multiplied with color; widgets set it for their pressed / disabled look.
    Color tint = colors::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Adds this graphic's triangles (canvas units) to the painter.
    virtual void paint(UiPainter& painter) const = 0;
    // Hit test against a screen point (the rect by default).
    virtual bool hitTest(glm::vec2 screen) const;
};

}  // namespace kes
