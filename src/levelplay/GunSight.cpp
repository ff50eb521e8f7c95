/*
 * Once per frame, after the ordinary updates, puts two screen markers over the world: one along
 * the gun's muzzle and one where a round would meet the locked target. lateUpdate finds the
 * player's jet and its first launcher, projects the sight point and hands the jet to placeLead,
 * which estimates the target's velocity from its last seen position and passes it to leadPoint.
 * The two pictures are drawn in code as small white-on-clear textures.
 */
#include "levelplay/GunSight.h"

#include <algorithm>
#include <cmath>

#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace kes {

namespace gunsight {

glm::vec3 leadPoint(const glm::vec3& shooter, const glm::vec3& target,
                    const glm::vec3& targetVelocity, float roundSpeed) {
    // |d + v t| = s t, solved for the smallest t > 0.
    const glm::vec3 d = target - shooter;
    // Squaring gives a t^2 + b t + c = 0. Example: a target 400 units ahead crossing at 300 with
    // rounds at 500 gives a = -160000, b = 0, c = 160000, so the roots are 1 and -1; t = 1 puts
    // the lead point 300 units to the side.
    const float a = glm::dot(targetVelocity, targetVelocity) - roundSpeed * roundSpeed;
    const float b = 2.0f * glm::dot(d, targetVelocity);
    const float c = glm::dot(d, d);
    float t = -1.0f;
    // Equal speeds leave no square term, and dividing by a would blow up; the linear root -c / b
    // is positive only when the target is closing.
    if (std::abs(a) < 1e-6f) {
        if (std::abs(b) > 1e-6f) t = -c / b;
    } else {
        const float disc = b * b - 4.0f * a * c;
        if (disc >= 0.0f) {
            const float r = std::sqrt(disc);
            const float t1 = (-b - r) / (2.0f * a), t2 = (-b + r) / (2.0f * a);
            // With a negative the roots come out in reverse order, so they are sorted before the
            // earliest positive one is picked.
            const float lo = std::min(t1, t2), hi = std::max(t1, t2);
            t = lo > 0.0f ? lo : hi;
        }
    }
    if (!(t > 0.0f)) return target;
    return target + targetVelocity * t;
}

namespace {
constexpr int kSize = 64;

std::shared_ptr<Sprite> drawn(const char* name, bool (*inside)(float x, float y)) {
    auto t = std::make_shared<Texture2D>(kSize, kSize, colors::clear);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres on a -1 to 1 square, so column 0 gives -0.984 and column 63
            // gives 0.984 and the shape stays symmetrical.
            const float u = (x + 0.5f) / kSize * 2.0f - 1.0f, v = (y + 0.5f) / kSize * 2.0f - 1.0f;
            if (inside(u, v)) t->setPixel(x, y, colors::white);
        }
    t->apply();
    return Sprite::create(t, glm::vec4(0), name);
}
}  // namespace

std::shared_ptr<Sprite> reticleSprite() {
    static const auto sprite = drawn("Gunsight", [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // A ring broken at the four points of the compass, ticks inward, and a dot.
        const bool ring = r > 0.78f && r < 0.92f && std::min(std::abs(u), std::abs(v)) > 0.16f;
        const bool tick = (std::abs(u) < 0.05f && std::abs(v) > 0.45f && std::abs(v) < 0.92f) ||
                          (std::abs(v) < 0.05f && std::abs(u) > 0.45f && std::abs(u) < 0.92f);
        return ring || tick || r < 0.09f;
    });
    return sprite;
}

std::shared_ptr<Sprite> leadSprite() {
    static const auto sprite = drawn("Lead marker", [](float u, float v) {
        const float m = std::abs(u) + std::abs(v);
        return m > 0.7f && m < 0.95f;
    });
    return sprite;
}

}  // namespace gunsight

namespace {

// Places a marker at a world point; hides it when the point is behind the camera.
void placeAt(Image* marker, const Camera* camera, const glm::vec3& world) {
    if (!marker) return;
    bool show = camera != nullptr;
    glm::vec3 screen(0.0f);
    if (show) {
        screen = camera->worldToScreenPoint(world);
        show = screen.z > 0.0f;
    }
    if (marker->gameObject().activeSelf() != show) marker->gameObject().setActive(show);
    if (!show) return;
    if (auto* rect = marker->gameObject().getComponent<RectTransform>()) {
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->pivot = glm::vec2(0.5f);
        const Canvas* canvas = rect->canvas();
        rect->anchoredPosition =
            canvas ? canvas->screenToCanvas(glm::vec2(screen)) : glm::vec2(screen);
    }
}

void hide(Image* marker) {
    if (marker && marker->gameObject().activeSelf()) marker->gameObject().setActive(false);
}

}  // namespace

void GunSight::lateUpdate() {
    GameObject* jet = FlightLevel::of(engine()).playerJet(engine());
    const auto* weapons = jet ? jet->getComponent<WeaponController>() : nullptr;
    const WeaponLauncher* gun = weapons ? weapons->launcher(0) : nullptr;
    if (!gun) {
        hide(reticle.get());
        hide(leadMarker.get());
        return;
    }
    const Transform& muzzle = gun->transform();
    placeAt(reticle.get(), Camera::main(), muzzle.position() + muzzle.forward() * sightRange);
    placeLead(jet);
}

void GunSight::placeLead(GameObject* jet) {
    const auto* weapons = jet->getComponent<WeaponController>();
    GameObject* target = nullptr;
    // The first launcher holding a lock wins; without one the history is dropped, so a later lock
    // starts with no stale velocity.
    for (int i = 0; weapons && !target && i < static_cast<int>(weapons->WeaponLists.size()); ++i)
        if (const WeaponLauncher* l = weapons->launcher(i)) target = l->lockedTarget();
    if (!target) {
        tracked_ = nullptr;
        hide(leadMarker.get());
        return;
    }
    const glm::vec3 at = target->transform().position();
    const float dt = Time::deltaTime();
    // Needs two sightings of the same target: 5 units moved in 0.02 s reads as 250 units per
    // second. A new target or a zero time step counts as standing still, which puts the marker on
    // the target itself.
    const glm::vec3 velocity =
        tracked_.get() == target && dt > 0.0f ? (at - trackedAt_) / dt : glm::vec3(0.0f);
    tracked_ = target;
    trackedAt_ = at;
    const WeaponLauncher* gun = weapons->launcher(0);
    placeAt(leadMarker.get(), Camera::main(),
            gunsight::leadPoint(gun->transform().position(), at, velocity, roundSpeed));
}

}  // namespace kes
