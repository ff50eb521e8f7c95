#include "platform/render/gl/SeaGlint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/gl/Shaders.h"

namespace kes {

float steepestWaveLean() {
    // Both slopes at their steepest at once.
    return std::atan(static_cast<float>(shaders::kWaveSlope) * std::sqrt(2.0f));
}

bool seaGlintMayShow(const glm::mat4& viewProj, glm::vec3 toSun, glm::vec3 sunColour) {
    constexpr float kUnseen = 0.25f / 255.0f;
    const float brightest = std::max({sunColour.r, sunColour.g, sunColour.b}) *
                            static_cast<float>(shaders::kGlintShare);
    if (brightest <= kUnseen) return false;
    // A half-way vector further than this from straight up glints less than kUnseen even on the
    // wave leaning furthest toward it.
    const float reach =
        std::acos(std::pow(kUnseen / brightest, 1.0f / static_cast<float>(shaders::kGlintPower))) +
        steepestWaveLean();

    // The view's directions through a grid over the picture, corners and edges included.
    constexpr int kSteps = 32;
    const glm::mat4 toWorld = glm::inverse(viewProj);
    std::vector<glm::vec3> ways;
    ways.reserve((kSteps + 1) * (kSteps + 1));
    for (int j = 0; j <= kSteps; ++j)
        for (int i = 0; i <= kSteps; ++i) {
            const float x = -1.0f + 2.0f * float(i) / kSteps, y = -1.0f + 2.0f * float(j) / kSteps;
            glm::vec4 near = toWorld * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 far = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
            ways.push_back(glm::normalize(glm::vec3(far) / far.w - glm::vec3(near) / near.w));
        }
    // Every view of the picture lies within a cell's diagonal of a sampled one.
    float cell = 0.0f;
    for (int j = 0; j < kSteps; ++j)
        for (int i = 0; i < kSteps; ++i) {
            const glm::vec3 a = ways[j * (kSteps + 1) + i],
                            b = ways[(j + 1) * (kSteps + 1) + i + 1];
            const glm::vec3 c = ways[j * (kSteps + 1) + i + 1],
                            d = ways[(j + 1) * (kSteps + 1) + i];
            cell = std::max({cell, std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)),
                             std::acos(std::clamp(glm::dot(c, d), -1.0f, 1.0f))});
        }
    for (const glm::vec3& way : ways) {
        if (way.y >= cell) continue;      // no view near it looks down
        const glm::vec3 s = toSun - way;  // toward the sun plus toward the eye
        const float length = glm::length(s);
        // The half-way vector turns by at most cell / |s| as the view turns by cell.
        if (length <= 2.0f * cell) return true;
        const float fromUp = std::acos(std::clamp(s.y / length, -1.0f, 1.0f));
        if (fromUp < reach + cell / (length - cell)) return true;
    }
    return false;
}

}  // namespace kes
