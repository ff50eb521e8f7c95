/*
 * Matches targets to pooled markers and places them once per frame. Targets enter and leave the
 * list through the target-state event. At the end of the frame the system calls drawIndicators()
 * on the enabled managers; it projects each target, picks box or arrow, and gets the marker
 * through getIndicator(). layOut() runs only after the loop, because sharing out the screen needs
 * the whole set of markers at once.
 */
#include "kits/indicators/IndicatorManager.h"

#include <limits>

#include "kits/indicators/IndicatorMath.h"
#include "kits/indicators/MarkerLayout.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace kes {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

void IndicatorManager::awake() {
    screenCentre_ = glm::vec3(Screen::width() / 2.0f, Screen::height() / 2.0f, 0.0f);
    // The bounds are a half-size measured from the centre: a 1280 by 720 screen gives centre (640,
    // 360) and, at 0.9, bounds (576, 324).
    screenBounds_ = screenCentre_ * screenBoundOffset;
    // The handler captures this, so onDestroy() has to unsubscribe before the manager goes away.
    subscription_ = TargetStateEvent::subscribe(
        [this](IndicatorTarget& target, bool active) { handleTargetStateChanged(target, active); });
    // One system serves all managers of an engine: the first creates it and later ones join it.
    auto* system = engine().system<IndicatorSystem>();
    if (!system) system = engine().addSystem(std::make_unique<IndicatorSystem>());
    system->add(this);
}

void IndicatorManager::onDestroy() {
    TargetStateEvent::unsubscribe(subscription_);
    subscription_ = 0;
    if (auto* system = engine().system<IndicatorSystem>()) system->remove(this);
    targets_.clear();
}

void IndicatorManager::handleTargetStateChanged(IndicatorTarget& target, bool active) {
    if (active) {
        targets_.push_back(&target);
        return;
    }
    // Hiding the marker is what returns it to its pool, which hands out inactive markers; clearing
    // the assignment then keeps the target from holding one that may go to another.
    if (IndicatorMarker* marker = target.assignedMarker()) marker->Activate(false);
    target.assignMarker(nullptr);
    if (auto it = std::find(targets_.begin(), targets_.end(), &target); it != targets_.end())
        targets_.erase(it);
}

IndicatorPool* IndicatorManager::pool(IndicatorType type) const {
    return type == IndicatorType::Box ? boxPool.get() : arrowPool.get();
}

// Keeps the assigned marker while the kind is unchanged, so a steady target does not go back to
// the pool each frame; on a change from box to arrow or back, the old one is hidden first.
IndicatorMarker* IndicatorManager::getIndicator(IndicatorTarget& target, IndicatorType type) {
    if (IndicatorMarker* current = target.assignedMarker()) {
        if (current->Type() == static_cast<int>(type)) return current;
        current->Activate(false);
    }
    IndicatorPool* source = pool(type);
    IndicatorMarker* marker = source ? source->GetPooledObject() : nullptr;
    // Assigned even when null, so that the target lets go of the marker hidden above.
    target.assignMarker(marker);
    // Must happen before the next request to the pool, which would otherwise hand out this same
    // inactive marker again.
    if (marker) marker->Activate(true);
    return marker;
}

void IndicatorManager::drawIndicators() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    ScreenView view;
    view.worldToScreenPoint = [projection = camera->screenProjection()](const glm::vec3& p) {
        return projection(p);
    };
    view.cameraPosition = camera->transform().position();
    view.screenWidth = static_cast<float>(Screen::width());
    view.screenHeight = static_cast<float>(Screen::height());
    drawIndicators(view);
}

void IndicatorManager::drawIndicators(const ScreenView& view) {
    std::vector<indicators::MarkerSlot> slots;
    std::vector<IndicatorMarker*> shown;
    // Lives for one call, so the screen mappings are shared by this frame's markers and worked out
    // afresh in the next.
    MarkerFrame frame;
    for (IndicatorTarget* target : targets_) {
        glm::vec3 p = view.worldToScreenPoint(target->targetPosition());
        const bool visible = indicators::onScreen(p, view.screenWidth, view.screenHeight);
        // Without a distance text the value is the lowest float; being negative, it makes
        // SetDistanceText() empty the label.
        const float distance = target->NeedDistanceText()
                                   ? target->GetDistanceFromCamera(view.cameraPosition)
                                   : std::numeric_limits<float>::lowest();
        IndicatorMarker* marker = nullptr;
        if (visible && target->NeedBoxIndicator()) {
            // The depth has done its work in onScreen(); the marker itself is placed flat.
            p.z = 0.0f;
            marker = getIndicator(*target, IndicatorType::Box);
        } else if (!visible && target->NeedArrowIndicator()) {
            const auto arrow = indicators::arrowPlacement(p, screenCentre_, screenBounds_);
            p = arrow.position;
            marker = getIndicator(*target, IndicatorType::Arrow);
            if (marker)
                marker->setMarkerRotation(
                    quatFromEuler({0.0f, 0.0f, arrow.angle * kDegreesPerRadian}));
        }
        if (!marker) continue;
        marker->SetImageColor(target->TargetColor());
        marker->SetDistanceText(distance);
        marker->placeAt(p, frame);
        // Follows setMarkerRotation() because this is a world rotation: it brings the text upright
        // again after the arrow has turned.
        marker->SetTextRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Both lists grow together, so one index means the same marker in each; layOut() relies on
        // that.
        slots.push_back({glm::vec2(p), distance});
        shown.push_back(marker);
    }
    layOut(slots, shown, view);
}

void IndicatorManager::layOut(std::vector<indicators::MarkerSlot>& slots,
                              const std::vector<IndicatorMarker*>& shown,
                              const ScreenView& view) const {
    indicators::MarkerLayoutRules rules;
    // The rules are in pixels of a 720-line screen.
    const float scale = view.screenHeight > 0.0f ? view.screenHeight / 720.0f : 1.0f;
    // On a 1080-line screen the scale is 1.5. The screen sizes below are in real pixels already
    // and are not scaled.
    rules.labelSize *= scale;
    rules.labelDrop *= scale;
    rules.markerHalf *= scale;
    rules.screenHeight = view.screenHeight;
    rules.screenWidth = view.screenWidth;
    indicators::layoutMarkers(slots, rules);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->setCompact(slots[i].compact);
        shown[i]->setLabel(slots[i].labelShown, slots[i].labelOffset);
    }
}

// A disabled manager stays registered and is passed over, so it draws again once enabled without
// joining anew.
void IndicatorSystem::endOfFrame() {
    // A manager may be destroyed meanwhile only at the deferred-destroy step, after this.
    for (IndicatorManager* manager : managers_)
        if (manager->isActiveAndEnabled()) manager->drawIndicators();
}

}  // namespace kes
