/*
 * Implements both sides of the marker interfaces with public fields. Enabling or disabling a
 * target raises TargetStateEvent, which a listening manager uses to register or drop it; when
 * drawing, the manager reads the target's wishes, assigns it a marker from a pool and writes
 * colour, distance and placement into that marker. Tests then reach the marker through the
 * target's fake() and compare the fields.
 */
#pragma once
// Plain markers and targets for testing the indicator pack without the game's widgets:
// a marker keeps what it was told, a target announces itself like the game's does.
#include <string>

#include "kits/indicators/IndicatorPool.h"
#include "kits/indicators/Indicators.h"
#include "platform/engine/Engine.h"

namespace kes::test {

class FakeMarker : public Component, public IndicatorMarker {
public:
    explicit FakeMarker(int type) : type_(type) {}
    // Follows the whole hierarchy, so a marker under an inactive parent also counts as hidden.
    bool Active() const override { return gameObject().activeInHierarchy(); }
    int Type() const override { return type_; }
    void Activate(bool on) override { gameObject().setActive(on); }
    void SetImageColor(Color c) override { color = c; }
    void SetDistanceText(float value) override { distance = value; }
    void SetTextRotation(glm::quat q) override { textRotation = q; }
    void placeAt(glm::vec3 p) override {
        position = p;
        ++placements;
    }
    void setMarkerRotation(glm::quat q) override { rotation = q; }

    Color color{0.0f};
    float distance = 0.0f;
    // All zeros is no rotation, so a test expecting identity passes only if the text rotation was
    // really set.
    glm::quat textRotation{0, 0, 0, 0};
    glm::vec3 position{-1.0f};
    glm::quat rotation{1, 0, 0, 0};
    // Counts calls, which tells a marker left alone from one placed again at the same point.
    int placements = 0;

private:
    int type_;
};

class FakeTarget : public Component, public IndicatorTarget {
public:
    Color color = colors::red;
    bool box = true, arrow = true, distanceText = true;
    // Not owned: the marker lives on an object of its own, made from the pool's template.
    IndicatorMarker* marker = nullptr;

    Color TargetColor() const override { return color; }
    bool NeedBoxIndicator() const override { return box; }
    bool NeedArrowIndicator() const override { return arrow; }
    bool NeedDistanceText() const override { return distanceText; }
    float GetDistanceFromCamera(glm::vec3 camera) const override {
        return glm::distance(camera, targetPosition());
    }
    glm::vec3 targetPosition() const override { return transform().position(); }
    IndicatorMarker* assignedMarker() const override { return marker; }
    void assignMarker(IndicatorMarker* m) override { marker = m; }
    void onEnable() override { TargetStateEvent::raise(*this, true); }
    void onDisable() override { TargetStateEvent::raise(*this, false); }

    // Null when no marker is assigned, so tests check this before reading fields.
    FakeMarker* fake() const { return dynamic_cast<FakeMarker*>(marker); }
};

// A template for pooled fake markers of one type.
inline Prefab fakeMarkerTemplate(int type) {
    return [type](Engine& e) {
        GameObject* o = e.createObject(type == 0 ? "Box" : "Arrow");
        o->addComponent<FakeMarker>(type);
        return o;
    };
}

}  // namespace kes::test
