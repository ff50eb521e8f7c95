#pragma once
// The arithmetic of the mobile post-processing effect, kept apart so tests can call it.
#include <vector>

#include <glm/glm.hpp>

namespace kes {

// The blur / bloom step: for a strength X, x4 = 4X, passes = max(ceil(x4), 1), and the
// shader's value is x4 for one pass, else 0.5 + 0.5 * (x4 - floor(x4 - 0.001)).
struct BlurStep {
    int passes = 1;
    float value = 0.0f;
};
BlurStep blurStep(float strength);

// The downsampling plan for a number of passes at a screen of width x height: the
// temporaries' sizes (A first) and the draws as indices into them (-1 = the source image).
// Passes outside 1..4 make no texture.
struct BlurPlan {
    std::vector<glm::ivec2> temporaries;
    std::vector<std::pair<int, int>> draws;  // from, to
};
BlurPlan blurPlan(int passes, int width, int height);

// The glitch's wave at real time t.
float glitchWave(float t);

}  // namespace kes
