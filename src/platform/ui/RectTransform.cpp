/*
 * Lays out interface elements: anchors, pivot and size give a rect in the element's own space,
 * with the pivot at the origin, and a chain of matrices carries it through its parents to the
 * canvas. The canvas scale factor then turns canvas units into screen pixels, and hit tests run
 * the same path backwards. While a Frozen object lives, each element keeps its first computed rect
 * and matrix, so layout changes made after that show only once the freeze ends.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace kes {

namespace {

glm::mat3 translate2(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Rotation about Z and X/Y scale of an element's own Transform.
glm::mat3 rotateScale(const Transform& t) {
    // Reads the angle off the turned X axis. The Transform's own position is not used;
    // anchoredPosition places the element.
    const glm::vec3 x = t.localRotation() * glm::vec3(1, 0, 0);
    const float a = std::atan2(x.y, x.x);
    const glm::vec2 s(t.localScale());
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(std::cos(a) * s.x, std::sin(a) * s.x, 0.0f);
    m[1] = glm::vec3(-std::sin(a) * s.y, std::cos(a) * s.y, 0.0f);
    return m;
}

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

}  // namespace

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

RectTransform* RectTransform::parentRectTransform() const {
    // Skips ancestors that have no rect of their own.
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* r = p->gameObject().getComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

Rect RectTransform::parentRect() const {
    if (auto* p = parentRectTransform()) return p->rect();
    if (auto* c = canvas()) return c->canvasRect();
    const glm::vec2 s(Screen::size());
    return {0, 0, s.x, s.y};
}

std::uint64_t RectTransform::freeze_ = 0;

namespace {

std::uint64_t freezesMade = 0;
int freezesOpen = 0;

}  // namespace

RectTransform::Frozen::Frozen() {
    // Only the outermost freeze takes a number; nested ones share it. Numbers start at 1, as 0
    // means not frozen.
    if (freezesOpen++ == 0) freeze_ = ++freezesMade;
}

RectTransform::Frozen::~Frozen() {
    if (--freezesOpen == 0) freeze_ = 0;
}

RectTransform::Kept& RectTransform::keptThisFreeze() const {
    // A stamp from an earlier freeze makes the kept values stale, so nothing has to visit the
    // elements when a freeze ends.
    if (kept_.freeze != freeze_) {
        kept_ = Kept{};
        kept_.freeze = freeze_;
    }
    return kept_;
}

Rect RectTransform::rect() const {
    if (!freeze_) return workOutRect();
    Kept& k = keptThisFreeze();
    if (!k.rect) k.rect = workOutRect();
    return *k.rect;
}

glm::mat3 RectTransform::localToCanvas() const {
    if (!freeze_) return workOutLocalToCanvas();
    Kept& k = keptThisFreeze();
    if (!k.toCanvas) k.toCanvas = workOutLocalToCanvas();
    return *k.toCanvas;
}

Rect RectTransform::workOutRect() const {
    if (auto* c = gameObject().getComponent<Canvas>()) return c->canvasRect();
    const Rect pr = parentRect();
    const glm::vec2 amin = pr.min() + anchorMin * pr.size();
    const glm::vec2 amax = pr.min() + anchorMax * pr.size();
    // With anchors 0 and 1 in a parent 800 wide, a sizeDelta of -20 gives 780; a pivot of 0.5 then
    // puts the left edge at -390.
    const glm::vec2 size = (amax - amin) + sizeDelta;
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

glm::mat3 RectTransform::workOutLocalToCanvas() const {
    if (gameObject().getComponent<Canvas>()) return glm::mat3(1.0f);
    RectTransform* parent = parentRectTransform();
    const glm::mat3 parentM = parent ? parent->localToCanvas() : glm::mat3(1.0f);
    const Rect pr = parentRect();
    const glm::vec2 amin = pr.min() + anchorMin * pr.size();
    const glm::vec2 amax = pr.min() + anchorMax * pr.size();
    const glm::vec2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
    // Read from the right: scale and turn about the pivot, move the pivot into place, then apply
    // the parent's matrix.
    return parentM * translate2(pivotPos) * rotateScale(transform());
}

std::array<glm::vec2, 4> RectTransform::canvasCorners() const {
    const Rect r = rect();
    const glm::mat3 m = localToCanvas();
    // Bottom left, top left, top right, bottom right, before any rotation.
    return {apply(m, {r.x, r.y}), apply(m, {r.x, r.y + r.height}),
            apply(m, {r.x + r.width, r.y + r.height}), apply(m, {r.x + r.width, r.y})};
}

std::array<glm::vec2, 4> RectTransform::screenCorners() const {
    auto c = canvasCorners();
    const float s = canvas() ? canvas()->scaleFactor() : 1.0f;
    for (auto& p : c) p *= s;
    return c;
}

Rect RectTransform::screenRect() const {
    const auto c = screenCorners();
    // The upright box around the corners, so a rotated element gets one larger than itself.
    glm::vec2 lo = c[0], hi = c[0];
    for (auto p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::screenCenter() const {
    const Rect r = rect();
    const float s = canvas() ? canvas()->scaleFactor() : 1.0f;
    return apply(localToCanvas(), r.center()) * s;
}

glm::vec2 RectTransform::screenToLocal(glm::vec2 screen) const {
    const float s = canvas() ? canvas()->scaleFactor() : 1.0f;
    const glm::mat3 m = localToCanvas();
    // A zero scale cannot be inverted, so the answer is a point far outside any ordinary rect.
    if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec2(1e9f);
    return apply(glm::inverse(m), screen / s);
}

bool RectTransform::containsScreenPoint(glm::vec2 screen) const {
    const Rect r = rect();
    if (r.width <= 0 || r.height <= 0) return false;
    // Testing in local space follows the element's rotation, which screenRect would not.
    return r.contains(screenToLocal(screen));
}

void RectTransform::setSize(glm::vec2 size) {
    const Rect pr = parentRect();
    // Undoes the sum in workOutRect: 300 wide between anchors 0 and 1 of an 800 wide parent stores
    // -500.
    sizeDelta = size - (anchorMax - anchorMin) * pr.size();
}

}  // namespace kes
