#pragma once
// The root of an interface: its elements are drawn in a pass over the 3D view, canvases in
// sortingOrder (higher on top), elements in hierarchy order (later siblings on top).
// The canvas is referenceResolution units large where the window matches it; otherwise it
// scales by the window's width and height ratios, mixed by matchWidthOrHeight
// (0 = width, 1 = height) in log space.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

namespace kes {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas rect in canvas units: (0, 0) to screen size / scale factor.
    Rect canvasRect() const;
    glm::vec2 canvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }
    glm::vec2 screenToCanvas(glm::vec2 screen) const { return screen / scaleFactor(); }

    // Active, enabled canvases, lowest sortingOrder first (creation order among equals).
    static std::vector<Canvas*> allCanvases();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    std::uint64_t creationIndex() const { return creationIndex_; }

private:
    std::uint64_t creationIndex_ = 0;
};

}  // namespace kes
