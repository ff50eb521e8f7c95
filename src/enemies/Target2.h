#pragma once
// Marks an object the player should be able to find: while enabled, the heads-up display
// shows a box over it on screen or an arrow at the screen's edge toward it, with its
// distance.
#include "enemies/Indicator2.h"
#include "kits/indicators/Indicators.h"
#include "platform/engine/Engine.h"

namespace kes {

class Target2 : public Component, public IndicatorTarget {
public:
    Color targetColor = colors::red;
    bool needBoxIndicator = true;
    bool needArrowIndicator = true;
    bool needDistanceText = true;
    // The marker assigned now; owned by the marker manager's pools.
    Ref<Indicator2> indicator;

    Color TargetColor() const override { return targetColor; }
    bool NeedBoxIndicator() const override { return needBoxIndicator; }
    bool NeedArrowIndicator() const override { return needArrowIndicator; }
    bool NeedDistanceText() const override { return needDistanceText; }
    // Straight-line distance in world units (shown as metres).
    float GetDistanceFromCamera(glm::vec3 cameraPosition) const override;

    glm::vec3 targetPosition() const override;
    IndicatorMarker* assignedMarker() const override { return indicator.get(); }
    void assignMarker(IndicatorMarker* marker) override;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace kes
