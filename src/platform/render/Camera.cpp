/*
 * Picks cameras and converts points between world, viewport and screen. The forward path runs
 * through worldToCameraMatrix and projectionMatrix into toViewport, then scales by pixelRect;
 * screenToWorldPoint goes back using the field of view and aspect instead of inverting the
 * matrices. Nothing is cached here, so each call reads the current transform, fields and target
 * size, except through a ScreenProjection, which keeps the values it was made with.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Screen.h"

namespace kes {

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto* c : enabledNow())
        if (c->isActiveAndEnabled() && !c->destroyed()) out.push_back(c);
    // The stable sort keeps list order among equal depths, so main() picks the same camera each
    // time.
    std::stable_sort(out.begin(), out.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    const auto cams = allCameras();
    for (auto* c : cams)
        if (c->gameObject().compareTag("MainCamera")) return c;
    for (auto* c : cams)
        if (!c->targetTexture) return c;
    return nullptr;
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 full = targetTexture
                               ? glm::vec2(targetTexture->width(), targetTexture->height())
                               : glm::vec2(Screen::size());
    const glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    // At least one pixel each way, so aspect() and screenToWorldPoint never divide by zero.
    return {r.x * full.x, r.y * full.y, std::max(1.0f, r.z * full.x), std::max(1.0f, r.w * full.y)};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().z));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().w));
}
float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.z / r.w;
}

glm::mat4 Camera::projectionMatrix() const {
    const float n = std::max(nearClipPlane, 1e-4f);
    // Far must stay beyond near, or the projection would divide by zero.
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect(), n, f);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled object does not stretch the view.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our cameras look along +Z; GL's eye looks along -Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

namespace {
glm::vec3 toViewport(const glm::mat4& worldToEye, const glm::mat4& eyeToClip,
                     const glm::vec3& world) {
    const glm::vec4 eye = worldToEye * glm::vec4(world, 1.0f);
    const glm::vec4 clip = eyeToClip * eye;
    float w = clip.w;
    // A point level with the eye has w near 0; the floor keeps the division finite and the sign of
    // w.
    if (std::abs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. Eye z is negative in front, hence the minus.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}
}  // namespace

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    return toViewport(worldToCameraMatrix(), projectionMatrix(), world);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return screenProjection()(world);
}

Camera::ScreenProjection Camera::screenProjection() const {
    return {worldToCameraMatrix(), projectionMatrix(), pixelRect()};
}

glm::vec3 Camera::ScreenProjection::operator()(const glm::vec3& world) const {
    const glm::vec3 v = toViewport(worldToEye, eyeToClip, world);
    const glm::vec4 r = pixelRect;
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    // Undoes the viewport mapping: x = 600 in an 800 pixel wide view starting at 0 gives 0.5.
    const glm::vec2 ndc((screen.x - r.x) / r.z * 2.0f - 1.0f, (screen.y - r.y) / r.w * 2.0f - 1.0f);
    // Half the view's height at distance 1: for 90 degrees it is 1, so at z = 10 the top edge is
    // 10 up.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Point in our camera space (+Z forward) at the given distance.
    const glm::vec3 local(ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z,
                          screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    // Any positive distance gives the same direction; the ray starts at the camera, not at the
    // near plane.
    const glm::vec3 p = screenToWorldPoint(glm::vec3(screen, 1.0f));
    const glm::vec3 o = transform().position();
    return {o, glm::normalize(p - o)};
}

bool Camera::isVisible(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    // The depth test matters: dividing by a negative w can bring a point behind the camera into
    // 0..1.
    return v.z > nearClipPlane && v.z < farClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 &&
           v.y <= 1;
}

}  // namespace kes
