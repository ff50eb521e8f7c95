#include "enemies/CloudField.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Texture.h"

namespace kes {

namespace {

// Pixel index of a position along the field, truncated toward zero; the texture clamps it.
int pixelIndex(float offset, int pixels, float extent) {
    const double index = static_cast<double>(offset) * pixels / extent;
    return static_cast<int>(std::clamp(index, -1.0, static_cast<double>(pixels)));
}

}  // namespace

std::vector<CloudSpot> cloudField(float d, const glm::vec3& start, const glm::vec3& end,
                                  const Texture2D& map, int templateCount, long maxSteps) {
    std::vector<CloudSpot> spots;
    if (!(d > 0.0f) || !std::isfinite(d)) {
        Log::error("CloudsGenerator: Density must be above 0, not ", d);
        return spots;
    }
    const float width = end.x - start.x;
    const float depth = end.z - start.z;
    // The walk counts its own steps: a field too fine to fill is given up once it has taken
    // maxSteps, however the random steps fall.
    long steps = 0;
    auto tooFine = [&] {
        if (++steps <= maxSteps) return false;
        Log::error("CloudsGenerator: a field of ", width, " x ", depth, " at Density ", d,
                   " is too fine to fill");
        return true;
    };
    bool warnedNoTemplate = false;
    float z = start.z;
    if (z < end.z) {
        do {
            z += Random::range(d * 0.5f, d * 1.5f);
            if (tooFine()) return {};
            float x = start.x;
            while (x < end.x) {
                x += Random::range(d / 5.0f, d * 5.0f);
                if (tooFine()) return {};
                // Offsets from the start corner, so the map spans the field wherever it lies.
                const int u = pixelIndex(x - start.x, map.width(), width);
                const int v = pixelIndex(z - start.z, map.height(), depth);
                const Color pixel = map.getPixel(u, v);
                if (pixel.g < kCloudCoverage) continue;
                if (templateCount <= 0) {
                    if (!warnedNoTemplate) Log::error("CloudsGenerator: no cloud templates");
                    warnedNoTemplate = true;
                    continue;
                }
                const float b = pixel.b;
                spots.push_back({glm::vec3(x, kCloudHeight, z),
                                 glm::vec3(200.0f * b, 10.0f, 200.0f * b),
                                 Random::range(0, templateCount)});
            }
        } while (z < end.z);
    }
    return spots;
}

}  // namespace kes
