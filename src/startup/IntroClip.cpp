#include "startup/IntroClip.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/Transform.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/Text.h"

namespace kes {

void IntroFlyBy::lateUpdate() {
    auto* player = getComponent<VideoPlayer>();
    if (!player || !jet || !camera) return;
    Transform* j = &jet->transform();
    Transform* c = &camera->transform();
    const float t = static_cast<float>(player->time());
    // A gentle S-turn: the jet weaves and banks into each turn.
    const float weave = std::sin(t * 0.5f);
    const glm::vec3 at(weave * 30.0f, altitude + std::sin(t * 0.8f) * 4.0f, -450.0f + t * speed);
    j->setPosition(at);
    j->setEulerAngles({-std::cos(t * 0.8f) * 3.0f, std::cos(t * 0.5f) * 12.0f, -weave * 35.0f});
    // The camera swings from behind the wing round to the nose and away.
    const float around = glm::radians(200.0f - 24.0f * t);
    const float distance = 26.0f + t * 1.5f;
    c->setPosition(
        at + glm::vec3(std::sin(around) * distance, 5.0f + t * 0.6f, std::cos(around) * distance));
    c->lookAt(at);
}

void IntroCaptions::update() {
    auto* p = player.get();
    auto* text = getComponent<Text>();
    if (!p || !text) return;
    text->text = captionAt(captions, p->time());
}

}  // namespace kes
