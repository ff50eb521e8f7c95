/*
 * Pure arithmetic for the blur's strength, its chain of shrinking textures and the glitch wave,
 * with no state between calls.
 */
#include "effects/PostProcessingRules.h"

#include <algorithm>
#include <cmath>

namespace kes {

BlurStep blurStep(float strength) {
    const float x4 = 4.0f * strength;
    BlurStep s;
    s.passes = std::max(static_cast<int>(std::ceil(x4)), 1);
    // The 0.001 keeps a whole x4 at full value: strength 0.5 gives x4 = 2, floor(1.999) = 1 and a
    // value of 1.0, where a plain floor would give 0.5.
    s.value = s.passes == 1 ? x4 : 0.5f + 0.5f * (x4 - std::floor(x4 - 0.001f));
    return s;
}

BlurPlan blurPlan(int passes, int width, int height) {
    BlurPlan p;
    // Each plan's last draw lands in temporary 0, so the result is found there whatever the number
    // of passes.
    auto size = [&](int d) { return glm::ivec2(width / d, height / d); };
    switch (passes) {
        case 1:
            p.temporaries = {size(2)};
            p.draws = {{-1, 0}};
            break;
        case 2:
            p.temporaries = {size(2), size(4)};
            p.draws = {{-1, 1}, {1, 0}};
            break;
        case 3:
            p.temporaries = {size(4), size(8)};
            p.draws = {{-1, 0}, {0, 1}, {1, 0}};
            break;
        case 4:
            p.temporaries = {size(4), size(8), size(16)};
            p.draws = {{-1, 0}, {0, 1}, {1, 2}, {2, 1}, {1, 0}};
            break;
        default:
            break;
    }
    return p;
}

float glitchWave(float t) {
    return (std::sin(6.0f * t) + 1.0f) * (0.25f * std::sin(16.0f * t) + 0.5f) *
           (0.25f * std::sin(19.0f * t) + 0.5f) * (0.25f * std::sin(27.0f * t) + 0.5f);
}

}  // namespace kes
