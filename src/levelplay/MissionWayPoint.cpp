#include "levelplay/MissionWayPoint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kes {

glm::vec2 MissionWayPoint::placement(glm::vec2 p, bool behind, glm::vec2 size, glm::ivec2 screen) {
    const float minX = size.x / 2.0f, maxX = static_cast<float>(screen.x) - minX;
    const float minY = size.y / 2.0f, maxY = static_cast<float>(screen.y) - minY;
    if (behind) p.x = p.x > static_cast<float>(screen.x / 2) ? maxX : minX;
    // A picture larger than the screen sits at its centre rather than off it.
    p.x = minX <= maxX ? std::clamp(p.x, minX, maxX) : static_cast<float>(screen.x) / 2.0f;
    p.y = minY <= maxY ? std::clamp(p.y, minY, maxY) : static_cast<float>(screen.y) / 2.0f;
    return p;
}

std::string MissionWayPoint::distanceText(float distance) {
    return std::to_string(static_cast<long long>(std::trunc(distance))) + "m";
}

void MissionWayPoint::onEnable() {
    if (auto* picture = img.get()) picture->gameObject().setActive(true);
}

void MissionWayPoint::onDisable() {
    if (auto* picture = img.get()) picture->gameObject().setActive(false);
}

void MissionWayPoint::update() {
    auto* picture = img.get();
    auto* aim = target.get();
    auto* camera = Camera::main();
    if (!picture) return;
    // A target that is not out (a checkpoint already flown through) has no marker.
    picture->gameObject().setActive(aim && aim->activeInHierarchy());
    if (!aim || !aim->activeInHierarchy() || !camera) return;
    auto* rect = picture->rectTransform();
    if (!rect) return;
    const Rect box = rect->screenRect();
    const glm::vec3 targetPos = aim->transform().position();
    const glm::vec3 screenPoint = camera->worldToScreenPoint(targetPos);
    const bool behind = glm::dot(targetPos - transform().position(), transform().forward()) < 0.0f;
    const glm::vec2 p =
        placement({screenPoint.x, screenPoint.y}, behind, {box.width, box.height}, Screen::size());
    // The picture hangs from the canvas's bottom-left corner, so its anchored position is
    // the screen point in canvas units.
    rect->setAnchors({0, 0}, {0, 0});
    rect->pivot = {0.5f, 0.5f};
    if (auto* canvas = rect->canvas()) rect->anchoredPosition = canvas->screenToCanvas(p);
    if (auto* label = Distance.get(); label && Player)
        label->text =
            distanceText(glm::distance(Player->transform().position(), transform().position()));
}

}  // namespace kes
