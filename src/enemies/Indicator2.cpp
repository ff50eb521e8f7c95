/*
 * Drives one marker's place, size, colour and label on the canvas. awake must run first, since it
 * finds the image and label and records the original size and label place from which later changes
 * are computed. Placement converts a screen point to the parent's local space and then to an
 * offset from the marker's anchor, either directly or through a conversion shared by the markers
 * of one parent.
 */
#include "enemies/Indicator2.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace kes {

// Floors before printing because "%.0f" alone would round: 12.7 gives "12 m", not "13 m". The
// negated comparison also catches NaN, and the largest float has 39 digits, so the buffer is big
// enough.
std::string distanceLabel(float metres) {
    if (!(metres >= 0.0f) || !std::isfinite(metres)) return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f m", std::floor(static_cast<double>(metres)));
    return buffer;
}

void Indicator2::awake() {
    indicatorImage = getComponent<Image>();
    distanceText = gameObject().getComponentInChildren<Text>(true);
    rect_ = getComponent<RectTransform>();
    if (auto* rect = rect_.get()) fullSize_ = rect->sizeDelta;
    if (Text* text = distanceText.get())
        if (auto* rect = text->gameObject().getComponent<RectTransform>())
            labelAt_ = rect->anchoredPosition;
}

// Both sizes come from fullSize_, so repeated switching does not shrink the marker step by step: a
// width of 56 goes to 22.4 and back to 56.
void Indicator2::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    // A far target among many: a small mark (its label goes with setLabel).
    if (auto* rect = getComponent<RectTransform>())
        rect->sizeDelta = compact ? fullSize_ * 0.4f : fullSize_;
}

void Indicator2::setLabel(bool shown, glm::vec2 offsetPixels) {
    Text* text = distanceText.get();
    if (!text) return;
    if (text->enabled() != shown) text->setEnabled(shown);
    auto* rect = text->gameObject().getComponent<RectTransform>();
    if (!rect) return;
    const Canvas* canvas = rect->canvas();
    const glm::vec2 offset = canvas ? canvas->screenToCanvas(offsetPixels) : offsetPixels;
    // The label hangs under the marker on the screen, upright, even on a turned arrow: its
    // place is worked out on the screen and taken into the arrow's own frame.
    const glm::vec2 anchor(0.0f, -0.5f * fullSize_.y);  // the bottom middle, where it hangs
    const glm::vec2 onScreen = anchor + labelAt_ + offset;
    // Undoing the marker's rotation here cancels the turn its parent transform adds. For an arrow
    // of height 40 turned 90 degrees counterclockwise, with labelAt_ (0, -4) and no offset,
    // onScreen is (0, -24) and local is (-24, 0); subtracting the anchor (0, -20) stores (-24,
    // 20).
    const glm::vec2 local(glm::inverse(transform().rotation()) * glm::vec3(onScreen, 0.0f));
    rect->anchoredPosition = local - anchor;
}

bool Indicator2::Active() const {
    return gameObject().activeInHierarchy();
}

void Indicator2::Activate(bool on) {
    gameObject().setActive(on);
}

void Indicator2::SetImageColor(Color color) {
    if (Image* image = indicatorImage.get()) image->color = color;
}

void Indicator2::SetDistanceText(float value) {
    Text* text = distanceText.get();
    if (!text) return;
    text->text = distanceLabel(value);
    text->color = colors::green;
}

void Indicator2::SetTextRotation(glm::quat rotation) {
    if (Text* text = distanceText.get()) text->transform().setRotation(rotation);
}

// Without a RectTransform the screen point is used as the position itself. Otherwise the reference
// area is the parent's rect, or the canvas when there is no parent rect, or nothing at all.
void Indicator2::placeAt(glm::vec3 screenPoint) {
    auto* rect = getComponent<RectTransform>();
    if (!rect) {
        transform().setPosition(screenPoint);
        return;
    }
    const glm::vec2 screen(screenPoint);
    // anchoredPosition is measured from the anchor point inside the parent's rect.
    if (RectTransform* parent = rect->parentRectTransform()) {
        const Rect area = parent->rect();
        // With area.min() at (-400, -300) and anchorMin (0, 0), a local point (100, 50) becomes
        // the anchored position (500, 350). Only anchorMin is read, which suits markers whose two
        // anchors coincide.
        const glm::vec2 anchor = area.min() + rect->anchorMin * area.size();
        rect->anchoredPosition = parent->screenToLocal(screen) - anchor;
    } else if (Canvas* canvas = rect->canvas()) {
        const Rect area = canvas->canvasRect();
        rect->anchoredPosition =
            canvas->screenToCanvas(screen) - (area.min() + rect->anchorMin * area.size());
    } else {
        rect->anchoredPosition = screen;
    }
}

// The first marker under a parent stores the conversion in the frame and later ones reuse it
// without a check, so a frame must not be kept once the parent's layout or the canvas scale
// changes.
void Indicator2::placeAt(glm::vec3 screenPoint, MarkerFrame& frame) {
    RectTransform* rect = rect_.get();
    RectTransform* parent = rect ? rect->parentRectTransform() : nullptr;
    if (!parent) {
        placeAt(screenPoint);
        return;
    }
    MarkerFrame::Layer* layer = frame.find(parent);
    if (!layer) {
        // As RectTransform::screenToLocal, once for every marker under this parent.
        const Canvas* canvas = parent->canvas();
        const float s = canvas ? canvas->scaleFactor() : 1.0f;
        const glm::mat3 toCanvas = parent->localToCanvas();
        // A flattened transform has no inverse and a zero scale cannot be divided by, so such
        // layers are not cached and take the direct route.
        if (std::abs(glm::determinant(toCanvas)) < 1e-12f || s == 0.0f) {
            placeAt(screenPoint);
            return;
        }
        glm::mat3 unscale(1.0f);
        // Screen pixels are brought to canvas units before the canvas-to-parent step: at a scale
        // factor of 2, (200, 100) becomes (100, 50).
        unscale[0][0] = unscale[1][1] = 1.0f / s;
        const Rect area = parent->rect();
        layer = &frame.add(parent);
        layer->screenToLayer = glm::inverse(toCanvas) * unscale;
        layer->min = area.min();
        layer->size = area.size();
    }
    const glm::vec2 local =
        glm::vec2(layer->screenToLayer * glm::vec3(glm::vec2(screenPoint), 1.0f));
    rect->anchoredPosition = local - (layer->min + rect->anchorMin * layer->size);
}

void Indicator2::setMarkerRotation(glm::quat rotation) {
    transform().setRotation(rotation);
}

}  // namespace kes
