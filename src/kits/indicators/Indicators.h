#pragma once
// The off-screen indicator pack's contract with the game: what it needs of a marked
// target and of a marker element, and the target-state event through which targets
// announce themselves to the marker manager.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Color.h"

namespace kes {

enum class IndicatorType { Box = 0, Arrow = 1 };

// Screen pixels to the layout space of the interface elements markers sit in, worked out by
// the first marker placed in a frame under each parent (boxes and arrows have their own)
// and reused by every other marker under it.
struct MarkerFrame {
    struct Layer {
        const void* parent = nullptr;
        glm::mat3 screenToLayer{1.0f};
        glm::vec2 min{0.0f}, size{0.0f};
    };
    static constexpr int kLayers = 4;
    Layer layers[kLayers];
    int count = 0;
    // The layer of `parent` worked out this frame, or null.
    Layer* find(const void* parent) {
        for (int i = 0; i < count; ++i)
            if (layers[i].parent == parent) return &layers[i];
        return nullptr;
    }
    // Room for a new layer (the oldest is reused when all are taken).
    Layer& add(const void* parent) {
        Layer& l = layers[count < kLayers ? count++ : 0];
        l.parent = parent;
        return l;
    }
};

// One pooled marker element: a box drawn over a target or an arrow on the screen's edge.
class IndicatorMarker {
public:
    virtual ~IndicatorMarker() = default;
    // Whether the marker's object is active in the hierarchy (in use).
    virtual bool Active() const = 0;
    // 0 = box, 1 = arrow (IndicatorType).
    virtual int Type() const = 0;
    // Shows or hides the marker's object.
    virtual void Activate(bool on) = 0;
    virtual void SetImageColor(Color color) = 0;
    // Distance in metres; a negative value empties the text.
    virtual void SetDistanceText(float value) = 0;
    // World rotation of the distance text (kept upright on a turned arrow).
    virtual void SetTextRotation(glm::quat rotation) = 0;
    // Puts the marker's centre at a screen point (pixels, origin bottom-left).
    virtual void placeAt(glm::vec3 screenPoint) = 0;
    // The same, sharing the frame's mapping with the other markers placed this frame.
    virtual void placeAt(glm::vec3 screenPoint, MarkerFrame& frame) {
        (void)frame;
        placeAt(screenPoint);
    }
    // Turns the whole marker (arrows point along their +X).
    virtual void setMarkerRotation(glm::quat rotation) = 0;
    // A small marker without its label (a far target among many), or the full one.
    virtual void setCompact(bool /*compact*/) {}
    // Moves the distance label from its own place by this many screen pixels (clear of
    // another), or hides it (merged into a nearer marker's).
    virtual void setLabel(bool /*shown*/, glm::vec2 /*offsetPixels*/) {}
};

// An object the player should be able to find.
class IndicatorTarget {
public:
    virtual ~IndicatorTarget() = default;
    virtual Color TargetColor() const = 0;
    virtual bool NeedBoxIndicator() const = 0;
    virtual bool NeedArrowIndicator() const = 0;
    virtual bool NeedDistanceText() const = 0;
    virtual float GetDistanceFromCamera(glm::vec3 cameraPosition) const = 0;
    virtual glm::vec3 targetPosition() const = 0;
    // The marker currently assigned, or nullptr.
    virtual IndicatorMarker* assignedMarker() const = 0;
    virtual void assignMarker(IndicatorMarker* marker) = 0;
};

// Raised by a target when it is enabled (true) or disabled (false).
class TargetStateEvent {
public:
    using Handler = std::function<void(IndicatorTarget&, bool)>;
    // Returns a token for unsubscribe.
    static int subscribe(Handler handler);
    static void unsubscribe(int token);
    // Calls every listener in subscription order; false when nobody listens.
    static bool raise(IndicatorTarget& target, bool active);
    static int listenerCount();
};

}  // namespace kes
