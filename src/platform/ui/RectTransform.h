#pragma once
// Where an interface element sits, in canvas units (the canvas's reference resolution,
// scaled to the window). The parent's rect is the reference: anchors are fractions of it,
// anchoredPosition moves the pivot from its anchored place, sizeDelta adds to the size the
// anchors span. Rotation (about Z) and scale come from the object's Transform; its local
// position is not used.
#include <array>
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace kes {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Anchors and pivot together; size keeps the same rect size where it can.
    void setAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent (anchors 0..1, no offset).
    void stretchToParent();
    // The element's rect in its own space (the pivot at the origin).
    Rect rect() const;
    // The rect of the parent element (the canvas rect for a direct child of the canvas).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;
    Canvas* canvas() const;
    // Own space to canvas space (canvas units, origin bottom-left).
    glm::mat3 localToCanvas() const;
    // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> canvasCorners() const;
    // Corners in screen pixels, same order.
    std::array<glm::vec2, 4> screenCorners() const;
    // Axis-aligned box around the corners, in screen pixels.
    Rect screenRect() const;
    glm::vec2 screenCenter() const;
    // Whether a screen point lies inside the (possibly rotated) rect.
    bool containsScreenPoint(glm::vec2 screen) const;
    // Screen point to the element's own space.
    glm::vec2 screenToLocal(glm::vec2 screen) const;
    // Sets sizeDelta so that the rect has this size with the current anchors.
    void setSize(glm::vec2 size);

    // While one lives, no element moves or changes size (the interface is being painted),
    // so each element's rect and matrix are worked out once, not again for every element
    // below it.
    class Frozen {
    public:
        Frozen();
        ~Frozen();
        Frozen(const Frozen&) = delete;
        Frozen& operator=(const Frozen&) = delete;
    };

private:
    struct Kept {
        std::uint64_t freeze = 0;  // the freeze these were worked out in
        std::optional<Rect> rect;
        std::optional<glm::mat3> toCanvas;
    };
    // The freeze that holds now; 0 when none does.
    static std::uint64_t freeze_;
    // What was kept in the freeze that holds now (nothing yet if it began since).
    Kept& keptThisFreeze() const;
    Rect workOutRect() const;
    glm::mat3 workOutLocalToCanvas() const;
    mutable Kept kept_;
};

}  // namespace kes
