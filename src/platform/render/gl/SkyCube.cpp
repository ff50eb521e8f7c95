/*
 * Evaluates a sky gradient with a sun glow on the CPU and stores it as six byte images. A material
 * is first reduced to a SkyLook; skyCubeFaces then asks skyCubeDirection for each texel's
 * direction and skyColour for the light along it. No state is kept between calls, so a changed
 * look needs a new bake.
 */
#include "platform/render/gl/SkyCube.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"

namespace kes {

SkyLook skyLookOf(const Material& sky) {
    auto rgb = [&](const char* name) { return glm::vec3(sky.getVector(name)); };
    SkyLook look;
    look.top = rgb("_TopColor");
    look.horizon = rgb("_HorizonColor");
    look.bottom = rgb("_BottomColor");
    look.sun = rgb("_SunColor");
    const glm::vec3 d = glm::vec3(sky.getVector("_SunDirection"));
    // A near-zero vector cannot be normalized without dividing by about zero, so straight up
    // stands in.
    look.sunDirection = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f, 1.0f, 0.0f);
    return look;
}

glm::vec3 skyColour(const SkyLook& look, glm::vec3 dir) {
    const float h = dir.y;
    // The square root makes the blend change fastest at the horizon: a height of 0.01 is already
    // 10% of the way to top.
    glm::vec3 c = h > 0.0f ? glm::mix(look.horizon, look.top, std::sqrt(h))
                           : glm::mix(look.horizon, look.bottom, std::sqrt(-h));
    const float d = std::max(glm::dot(dir, look.sunDirection), 0.0f);
    const float d32 = std::pow(d, 32.0f);
    // In effect the cosine to the power 4096: at 0.999 the glow term is still 0.97 but the disc
    // only 0.017.
    const float disc = std::pow(d32, 128.0f);
    return c + look.sun * (disc * 2.0f + d32 * 0.35f);
}

glm::vec3 skyCubeDirection(int face, int i, int j, int size) {
    // The half aims at texel centres: with size 4, i = 0 gives -0.75 and i = 3 gives 0.75.
    const float u = 2.0f * (float(i) + 0.5f) / float(size) - 1.0f;
    const float v = 2.0f * (float(j) + 0.5f) / float(size) - 1.0f;
    glm::vec3 d;
    switch (face) {
        case 0:
            d = {1.0f, -v, -u};
            break;
        case 1:
            d = {-1.0f, -v, u};
            break;
        case 2:
            d = {u, 1.0f, v};
            break;
        case 3:
            d = {u, -1.0f, -v};
            break;
        case 4:
            d = {u, -v, 1.0f};
            break;
        default:
            d = {-u, -v, -1.0f};
            break;
    }
    return glm::normalize(d);
}

std::array<std::vector<std::uint8_t>, 6> skyCubeFaces(const SkyLook& look, int size) {
    std::array<std::vector<std::uint8_t>, 6> faces;
    auto byte = [](float v) {
        // Clamping comes first because skyColour can exceed 1, which would not fit a byte.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int f = 0; f < 6; ++f) {
        auto& px = faces[f];
        px.resize(static_cast<std::size_t>(size) * size * 4);
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i) {
                const glm::vec3 c = skyColour(look, skyCubeDirection(f, i, j, size));
                std::uint8_t* p = &px[(static_cast<std::size_t>(j) * size + i) * 4];
                p[0] = byte(c.r);
                p[1] = byte(c.g);
                p[2] = byte(c.b);
                p[3] = 255;
            }
    }
    return faces;
}

}  // namespace kes
