/*
 * Works out how large each canvas is on screen and keeps the list of enabled ones, which the
 * enable, disable and destroy callbacks maintain and allCanvases() copies, filters and sorts for
 * callers.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"

namespace kes {

namespace {
std::vector<Canvas*>& canvases() {
    static std::vector<Canvas*> list;
    return list;
}
std::uint64_t g_nextCanvas = 1;
}  // namespace

float Canvas::scaleFactor() const {
    const glm::vec2 screen(Screen::size());
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // At 2560x720 against 1280x720 with m = 0.5 the logs are 1 and 0, so the scale is 2^0.5, about
    // 1.41.
    const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    return std::exp2(logW + (logH - logW) * m);
}

Rect Canvas::canvasRect() const {
    const glm::vec2 size = glm::vec2(Screen::size()) / scaleFactor();
    return {0, 0, size.x, size.y};
}

void Canvas::awake() {
    creationIndex_ = g_nextCanvas++;
}
void Canvas::onEnable() {
    // Erased first, so enabling twice cannot list the canvas twice.
    std::erase(canvases(), this);
    canvases().push_back(this);
}
void Canvas::onDisable() {
    std::erase(canvases(), this);
}
void Canvas::onDestroy() {
    // No pointer to a destroyed canvas may stay listed.
    std::erase(canvases(), this);
}

std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> out;
    for (auto* c : canvases())
        if (c->isActiveAndEnabled() && !c->destroyed()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    });
    return out;
}

}  // namespace kes
