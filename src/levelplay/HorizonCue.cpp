/*
 * Projects far points through the main camera to find where each line of a given pitch falls on
 * the screen and how it tilts. lateUpdate runs after the frame's ordinary updates and applies the
 * result of placeRung to each line's object, hiding those that cannot be placed.
 */
#include "levelplay/HorizonCue.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace kes {

namespace horizon {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kFar = 1000.0f;
}  // namespace

Rung placeRung(const Camera& camera, float pitch) {
    Rung r;
    const Transform& view = camera.transform();
    glm::vec3 ahead = view.forward();
    // Dropping the vertical part keeps the heading only, so the lines stay tied to the true
    // horizon however the camera pitches.
    ahead.y = 0.0f;
    // Looking straight up or down: the heading is read off the camera's up axis instead.
    if (glm::length(ahead) < 1e-3f)
        ahead =
            glm::vec3(view.up().x, 0.0f, view.up().z) * (view.forward().y > 0.0f ? -1.0f : 1.0f);
    if (glm::length(ahead) < 1e-6f) return r;
    ahead = glm::normalize(ahead);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), ahead));
    const float a = pitch / kDegreesPerRadian;
    // At pitch 10 this is about 0.985 ahead and 0.174 up, still of unit length.
    const glm::vec3 dir = ahead * std::cos(a) + glm::vec3(0.0f, std::sin(a), 0.0f);
    const glm::vec3 at = view.position() + dir * kFar;
    const glm::vec3 p0 = camera.worldToScreenPoint(at);
    // A second point 50 units to the side shows the camera's roll: the angle between the two
    // projections is the line's slope.
    const glm::vec3 p1 = camera.worldToScreenPoint(at + side * (kFar * 0.05f));
    if (p0.z <= 0.0f || p1.z <= 0.0f) return r;
    r.visible = true;
    r.screen = glm::vec2(p0);
    r.angle = std::atan2(p1.y - p0.y, p1.x - p0.x) * kDegreesPerRadian;
    return r;
}

}  // namespace horizon

void HorizonCue::lateUpdate() {
    const Camera* camera = Camera::main();
    for (const Line& l : lines) {
        GameObject* o = l.line.get();
        if (!o) continue;
        // Without a main camera the default rung is not visible, so the lines are hidden.
        const horizon::Rung r = camera ? horizon::placeRung(*camera, l.pitch) : horizon::Rung{};
        if (o->activeSelf() != r.visible) o->setActive(r.visible);
        if (!r.visible) continue;
        if (auto* rect = o->getComponent<RectTransform>()) {
            rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
            rect->pivot = glm::vec2(0.5f);
            const Canvas* canvas = rect->canvas();
            rect->anchoredPosition = canvas ? canvas->screenToCanvas(r.screen) : r.screen;
        }
        o->transform().setLocalRotation(quatFromEuler({0.0f, 0.0f, r.angle}));
    }
}

}  // namespace kes
