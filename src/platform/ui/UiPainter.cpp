/*
 * Walks each canvas's object tree and turns its graphics into screen-space triangles, grouped into
 * batches that a ScreenPainter can draw in order. paintCanvases sets the transform and clip before
 * each graphic paints, quad and triangle apply them as shapes arrive, and paintBatches hands over
 * the result. The tree walk in forEachGraphic also serves hit testing, so what is drawn and what
 * can be hit follow the same order and the same masks.
 */
#include "platform/ui/UiPainter.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTraversal.h"

namespace kes {

// A width of 0 or less stands for "no clip", so the other rect wins unchanged. Otherwise the
// overlap is returned: {0, 0, 100, 100} and {50, 50, 100, 100} give {50, 50, 50, 50}. An empty
// overlap must not come back with width 0, since that would switch clipping off and show
// everything.
Rect intersect(const Rect& a, const Rect& b) {
    if (a.width <= 0) return b;
    if (b.width <= 0) return a;
    const glm::vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
    // An empty overlap still clips everything (a tiny rect far away).
    if (hi.x <= lo.x || hi.y <= lo.y) return {-10, -10, 0.001f, 0.001f};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {

void walk(GameObject& object, Canvas& canvas, Rect clip, bool isRoot,
          const std::function<void(Graphic&, const Rect&)>& visit) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    // A nested canvas is in Canvas::allCanvases() itself and gets its own walk; going into it here
    // would visit its graphics twice.
    if (!isRoot && object.getComponent<Canvas>()) return;
    // `clip` is passed by value, so a mask narrows it for this object and its descendants but not
    // for siblings.
    if (object.getComponent<RectMask>())
        if (auto* rt = object.getComponent<RectTransform>())
            clip = intersect(clip, rt->screenRect());
    for (auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled() && !g->destroyed()) visit(*g, clip);
    }
    // Children come after their parent's graphics and are therefore painted over them.
    for (Transform* child : object.transform().children())
        walk(child->gameObject(), canvas, clip, false, visit);
}

}  // namespace

void forEachGraphic(Canvas& canvas, const std::function<void(Graphic&, const Rect&)>& visit) {
    walk(canvas.gameObject(), canvas, Rect{0, 0, 0, 0}, true, visit);
}

UiBatch& UiPainter::batchFor(const std::shared_ptr<Texture>& texture, bool alphaTexture) {
    if (!batches_.empty()) {
        // Only the last batch may be extended. Joining an earlier one would save a batch but break
        // the draw order: textures A, B, A need three batches. The returned reference holds until
        // the next batch is added.
        UiBatch& last = batches_.back();
        const bool sameClip = last.clip.x == clip_.x && last.clip.y == clip_.y &&
                              last.clip.width == clip_.width && last.clip.height == clip_.height;
        if (last.texture == texture && last.alphaTexture == alphaTexture && sameClip) return last;
    }
    batches_.push_back(UiBatch{texture, alphaTexture, clip_, {}});
    return batches_.back();
}

void UiPainter::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 uva, glm::vec2 uvb,
                         glm::vec2 uvc, Color color, const std::shared_ptr<Texture>& texture,
                         bool alphaTexture) {
    if (color.a <= 0.0f) return;
    UiBatch& batch = batchFor(texture, alphaTexture);
    // Points are transformed right here, so elements with different transforms can still share a
    // batch.
    auto to = [&](glm::vec2 p) { return glm::vec2(transform_ * glm::vec3(p, 1.0f)); };
    batch.vertices.push_back({to(a), uva, color});
    batch.vertices.push_back({to(b), uvb, color});
    batch.vertices.push_back({to(c), uvc, color});
}

void UiPainter::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, Color c,
                     const std::shared_ptr<Texture>& texture, bool alphaTexture) {
    // Empty or inverted rects are dropped. The uv corners are not checked, so a flipped image can
    // be drawn by swapping them.
    if (max.x <= min.x || max.y <= min.y) return;
    triangle(min, {max.x, min.y}, max, uvMin, {uvMax.x, uvMin.y}, uvMax, c, texture, alphaTexture);
    triangle(min, max, {min.x, max.y}, uvMin, uvMax, {uvMin.x, uvMax.y}, c, texture, alphaTexture);
}

void paintCanvases(UiPainter& painter) {
    // Painting moves nothing: each element's place is worked out once.
    const RectTransform::Frozen frozen;
    for (Canvas* canvas : Canvas::allCanvases()) {
        const float scale = canvas->scaleFactor();
        glm::mat3 toScreen(1.0f);
        // Scales canvas units to pixels: at a factor of 1.5, the point (100, 40) lands on (150,
        // 60). The clip is in pixels already and is not scaled.
        toScreen[0][0] = toScreen[1][1] = scale;
        forEachGraphic(*canvas, [&](Graphic& g, const Rect& clip) {
            auto* rt = g.rectTransform();
            if (!rt) return;
            painter.setTransform(toScreen * rt->localToCanvas());
            painter.setClip(clip);
            g.paint(painter);
        });
    }
    // Resets the clip so that shapes added later are not cut by the last element's mask.
    painter.setClip({0, 0, 0, 0});
}

void paintBatches(const std::vector<UiBatch>& batches, ScreenPainter& screen) {
    // When beginPainting returns false nothing is drawn and endPainting is not called.
    if (batches.empty() || !screen.beginPainting()) return;
    for (const UiBatch& b : batches) {
        if (b.vertices.empty()) continue;
        screen.setClip({b.clip.x, b.clip.y, b.clip.width, b.clip.height});
        screen.paintTriangles(b.vertices, b.texture.get());
    }
    screen.endPainting();
}

}  // namespace kes
