/*
 * Rewrites the speed and ammunition texts from the components on its own object, then projects the
 * locked target through the main camera to place the marker. Each widget is optional and skipped
 * when its reference is empty; without a flight system the speed reads 0.
 */
#include "kits/flightkit/FlightHUD.h"

#include <cmath>
#include <string>

#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kes {

std::string speedLabel(float unitsPerSecond) {
    // 3.6 converts metres per second to km/h, so 150 gives 540; lround rounds to the nearest whole
    // number where a bare cast would cut off.
    return std::to_string(static_cast<int>(std::lround(unitsPerSecond * 3.6f))) + " km/h";
}

void FlightHUD::lateUpdate() {
    const auto* flight = gameObject().getComponent<FlightSystem>();
    if (Text* t = SpeedText.get()) t->text = speedLabel(flight ? flight->MoveSpeed : 0.0f);
    if (Text* t = AmmoText.get()) {
        const auto* weapons = gameObject().getComponent<WeaponController>();
        std::string s;
        // Labels go by slot, not by launcher kind: slot 0 is GUN and later ones MSL, and an empty
        // slot is skipped without renumbering the rest. With no weapon controller the loop never
        // runs and the text is cleared.
        for (int i = 0; weapons && i < static_cast<int>(weapons->WeaponLists.size()); ++i)
            if (const WeaponLauncher* l = weapons->launcher(i)) {
                if (!s.empty()) s += "   ";
                s += (i == 0 ? "GUN " : "MSL ") +
                     (l->InfinityAmmo ? std::string("--") : std::to_string(l->ammoLeft()));
            }
        t->text = s;
    }
    placeLockMarker();
}

void FlightHUD::placeLockMarker() {
    Image* marker = LockMarker.get();
    if (!marker) return;
    const auto* weapons = gameObject().getComponent<WeaponController>();
    const WeaponLauncher* launcher = weapons ? weapons->currentLauncher() : nullptr;
    GameObject* target = launcher ? launcher->lockedTarget() : nullptr;
    const Camera* camera = Camera::main();
    bool show = target && launcher->TargetLockedTexture && camera;
    glm::vec3 screen(0.0f);
    if (show) {
        screen = camera->worldToScreenPoint(target->transform().position());
        // A point behind the camera can still yield screen coordinates, so the marker needs a
        // positive depth to show.
        show = screen.z > 0.0f;
    }
    if (marker->gameObject().activeSelf() != show) marker->gameObject().setActive(show);
    if (!show) return;
    marker->sprite = launcher->TargetLockedTexture;
    if (auto* rect = marker->gameObject().getComponent<RectTransform>()) {
        // Both anchors go to the parent's zero corner so that anchoredPosition is an offset from
        // that one point, however the marker was anchored before.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        const Canvas* canvas = rect->canvas();
        rect->anchoredPosition =
            canvas ? canvas->screenToCanvas(glm::vec2(screen)) : glm::vec2(screen);
    }
}

}  // namespace kes
