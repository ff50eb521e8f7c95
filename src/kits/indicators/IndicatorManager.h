#pragma once
// The marker manager: keeps the list of targets that announced themselves through the
// target-state event and, once per frame after every other per-frame step, gives each a
// box marker while it is on screen or an edge arrow while it is off screen.
#include <functional>
#include <vector>

#include "kits/indicators/IndicatorPool.h"
#include "kits/indicators/Indicators.h"
#include "kits/indicators/MarkerLayout.h"
#include "platform/engine/Engine.h"

namespace kes {

// What the markers are drawn for: a projection to screen pixels (z = depth in front of the
// camera) and the camera's position.
struct ScreenView {
    std::function<glm::vec3(const glm::vec3&)> worldToScreenPoint;
    glm::vec3 cameraPosition{0.0f};
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
};

class IndicatorManager : public Component {
public:
    // Size of the arrow rectangle as a fraction of the screen.
    float screenBoundOffset = 0.9f;
    Ref<IndicatorPool> boxPool;
    Ref<IndicatorPool> arrowPool;

    // Fixed when the manager is created; a later change of screen size is not followed.
    const glm::vec3& screenCentre() const { return screenCentre_; }
    const glm::vec3& screenBounds() const { return screenBounds_; }
    const std::vector<IndicatorTarget*>& targets() const { return targets_; }

    // Draws the markers for the main camera; nothing without one. The indicator system
    // calls it at the end of every frame.
    void drawIndicators();
    // The same for a given view.
    void drawIndicators(const ScreenView& view);

    void awake() override;
    void onDestroy() override;

private:
    void handleTargetStateChanged(IndicatorTarget& target, bool active);
    IndicatorMarker* getIndicator(IndicatorTarget& target, IndicatorType type);
    IndicatorPool* pool(IndicatorType type) const;
    // Shares the screen among this frame's markers (MarkerLayout's rules).
    void layOut(std::vector<indicators::MarkerSlot>& slots,
                const std::vector<IndicatorMarker*>& shown, const ScreenView& view) const;

    glm::vec3 screenCentre_{0.0f};
    glm::vec3 screenBounds_{0.0f};
    std::vector<IndicatorTarget*> targets_;
    int subscription_ = 0;
};

// Calls every live marker manager's drawIndicators at the end of the frame. A manager adds
// it to its engine when it is created.
class IndicatorSystem : public System {
public:
    void add(IndicatorManager* manager) { managers_.push_back(manager); }
    void remove(IndicatorManager* manager) { std::erase(managers_, manager); }
    void endOfFrame() override;

private:
    std::vector<IndicatorManager*> managers_;
};

}  // namespace kes
