#pragma once
// One marker element of the heads-up display, taken from the marker manager's pools: a
// box over an on-screen target or an arrow at the edge toward an off-screen one, with a
// distance label in green.
#include <string>

#include "kits/indicators/Indicators.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kes {

// "N m" for a distance of N.x metres; empty for a negative (or not finite) one.
std::string distanceLabel(float metres);

class Indicator2 : public Component, public IndicatorMarker {
public:
    // 0 = box, 1 = arrow.
    int indicatorType = 0;
    // Found when the marker is created: the image on this object, and the first text label
    // on it or among its children.
    Ref<Image> indicatorImage;
    Ref<Text> distanceText;

    bool Active() const override;
    int Type() const override { return indicatorType; }
    void Activate(bool on) override;
    void SetImageColor(Color color) override;
    void SetDistanceText(float value) override;
    void SetTextRotation(glm::quat rotation) override;
    void placeAt(glm::vec3 screenPoint) override;
    void placeAt(glm::vec3 screenPoint, MarkerFrame& frame) override;
    void setMarkerRotation(glm::quat rotation) override;
    void setCompact(bool compact) override;
    void setLabel(bool shown, glm::vec2 offsetPixels) override;

    void awake() override;

private:
    glm::vec2 fullSize_{0.0f};  // the marker's size as made
    glm::vec2 labelAt_{0.0f};   // the label's own place under the marker
    bool compact_ = false;
    Ref<RectTransform> rect_;
};

}  // namespace kes
