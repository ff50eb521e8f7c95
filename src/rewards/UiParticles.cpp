/*
 * Animates a burst of small pictures from the element's centre. play creates the pictures on first
 * use, gives each a random path, delay and spin, and starts the clock; update moves them until the
 * last one has finished.
 */
#include "rewards/UiParticles.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace kes {

void UiParticles::play() {
    // The pictures are kept for later bursts, so count, size, sprite and colors are read only
    // while the list is empty. colors needs at least one entry, since its size is the divisor.
    if (particles_.empty()) {
        for (int i = 0; i < count; ++i) {
            auto* img =
                ui::image(&gameObject(), "Particle", ui::at({0.5f, 0.5f}, {0, 0}, {size, size}),
                          sprite, colors[static_cast<std::size_t>(i) % colors.size()]);
            img->raycastTarget = false;
            particles_.push_back({img, {}, {}, 0.0f, 0.0f});
        }
    }
    for (auto& p : particles_) {
        const glm::vec2 scatter = Random::insideUnitCircle() * spread;
        // mid bends the path without lying on it: halfway along, the position is 0.5 x mid + 0.25
        // x end.
        p.mid = scatter;
        p.end = gravity ? scatter + glm::vec2(Random::range(-80.0f, 80.0f), -420.0f) : target;
        // Delay takes up to 0.3 of the duration and flight 0.7, so the burst ends within it: 0.36
        // + 0.84 = 1.2 s by default.
        p.delay = Random::range(0.0f, duration * 0.3f);
        p.spin = Random::range(-540.0f, 540.0f);
        if (auto* img = p.image.get()) img->gameObject().setActive(true);
    }
    t_ = 0.0f;
    playing_ = true;
    update();
}

void UiParticles::update() {
    if (!playing_) return;
    t_ += Time::deltaTime();
    bool any = false;
    for (auto& p : particles_) {
        auto* img = p.image.get();
        if (!img) continue;
        const float life = duration * 0.7f;
        const float u = std::clamp((t_ - p.delay) / life, 0.0f, 1.0f);
        // Out to the scatter point, then on to the end: a quadratic curve through both.
        const glm::vec2 pos =
            (1 - u) * (1 - u) * glm::vec2(0) + 2 * u * (1 - u) * p.mid + u * u * p.end;
        if (auto* rt = img->gameObject().getComponent<RectTransform>()) rt->anchoredPosition = pos;
        img->transform().setLocalEulerAngles({0, 0, p.spin * u});
        // Opaque for the first 80% of the flight, then fading: u = 0.9 gives 0.5.
        img->color.a = u < 0.8f ? 1.0f : (1.0f - u) / 0.2f;
        const bool alive = u < 1.0f;
        img->gameObject().setActive(alive);
        any = any || alive;
    }
    if (!any) playing_ = false;
}

void UiParticles::onDisable() {
    // The pictures are left as they are (the hierarchy is being hidden); play() places them.
    playing_ = false;
}

}  // namespace kes
