#pragma once
// A burst of interface particles (flying coins, confetti): small pictures that leave the
// element's centre, travel toward `target` (an offset in canvas units) with some spread,
// spin and fade. Scaled time; hiding the element ends the burst.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Color.h"

namespace kes {

class Image;
struct Sprite;

class UiParticles : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    std::vector<Color> colors{rgb(0xffc83a)};
    int count = 24;
    float duration = 1.2f;
    glm::vec2 target{0.0f, 0.0f};  // where the particles gather; spread scatters them
    float spread = 260.0f;
    float size = 34.0f;
    bool gravity = false;  // confetti falls; coins fly straight to the target

    void play();
    bool playing() const { return playing_; }
    void update() override;
    void onDisable() override;

private:
    struct Particle {
        Ref<Image> image;
        glm::vec2 mid, end;
        float delay, spin;
    };
    std::vector<Particle> particles_;
    float t_ = 0.0f;
    bool playing_ = false;
};

}  // namespace kes
