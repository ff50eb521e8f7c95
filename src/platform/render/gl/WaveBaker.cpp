#include "platform/render/gl/WaveBaker.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/Shaders.h"

namespace kes::shaders {

namespace {

std::uint8_t unorm(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// One train (channel c) moved by `offset` tiles, in -1..1 per texel of the tile.
void shifted(const std::uint8_t* trains, int w, int h, int c, float ox, float oy,
             std::vector<float>& out) {
    // A constant shift: every texel takes the same four neighbours with the same weights.
    const float sx = ox * float(w), sy = oy * float(h);
    const int ax = static_cast<int>(std::floor(sx)), ay = static_cast<int>(std::floor(sy));
    const float fx = sx - float(ax), fy = sy - float(ay);
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    std::vector<int> x0(static_cast<std::size_t>(w)), x1(static_cast<std::size_t>(w));
    for (int i = 0; i < w; ++i) {
        x0[std::size_t(i)] = wrap(i + ax, w) * 4 + c;
        x1[std::size_t(i)] = wrap(i + ax + 1, w) * 4 + c;
    }
    const float k = 2.0f / 255.0f;
    out.resize(static_cast<std::size_t>(w) * std::size_t(h));
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* r0 = trains + std::size_t(wrap(j + ay, h)) * std::size_t(w) * 4;
        const std::uint8_t* r1 = trains + std::size_t(wrap(j + ay + 1, h)) * std::size_t(w) * 4;
        float* o = &out[std::size_t(j) * std::size_t(w)];
        for (int i = 0; i < w; ++i) {
            const float a = float(r0[x0[std::size_t(i)]]), b = float(r0[x1[std::size_t(i)]]);
            const float d = float(r1[x0[std::size_t(i)]]), e = float(r1[x1[std::size_t(i)]]);
            const float top = a + (b - a) * fx, bottom = d + (e - d) * fx;
            o[i] = (top + (bottom - top) * fy) * k - 1.0f;
        }
    }
}

}  // namespace

void bakeWaves(const std::uint8_t* trains, int width, int height, double waveTime,
               WaveLevels& out) {
    out.levels.clear();
    if (!trains || width <= 0 || height <= 0) return;
    std::vector<float> w[3];
    for (int t = 0; t < 3; ++t) {
        const auto o = waveTrainOffset(t, waveTime);
        shifted(trains, width, height, t, o.x, o.y, w[t]);
    }
    const float toUnit = float(1.0 / (2.0 * kWaveSlope));
    std::vector<std::uint8_t> base(static_cast<std::size_t>(width) * std::size_t(height) * 4);
    for (std::size_t i = 0; i < w[0].size(); ++i) {
        const float w1 = w[0][i], w2 = w[1][i], w3 = w[2][i];
        base[i * 4 + 0] = unorm((0.06f * w1 + 0.03f * w3) * toUnit + 0.5f);
        base[i * 4 + 1] = unorm((0.06f * w2 + 0.03f * w3) * toUnit + 0.5f);
        base[i * 4 + 2] = unorm(0.5f + 0.25f * w1 + 0.2f * w2 + 0.05f * w3);
        base[i * 4 + 3] = 255;
    }
    out.levels.push_back({width, height, std::move(base)});
    for (int lw = width, lh = height; lw > 1 || lh > 1;) {
        const int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
        const std::vector<std::uint8_t>& up = out.levels.back().pixels;
        std::vector<std::uint8_t> down(static_cast<std::size_t>(nw) * std::size_t(nh) * 4);
        for (int j = 0; j < nh; ++j)
            for (int i = 0; i < nw; ++i)
                for (int c = 0; c < 4; ++c) {
                    const int i1 = std::min(2 * i + 1, lw - 1), j1 = std::min(2 * j + 1, lh - 1);
                    auto at = [&](int x, int y) {
                        return int(up[(std::size_t(y) * std::size_t(lw) + std::size_t(x)) * 4 +
                                      std::size_t(c)]);
                    };
                    const int sum = at(2 * i, 2 * j) + at(i1, 2 * j) + at(2 * i, j1) + at(i1, j1);
                    down[(std::size_t(j) * std::size_t(nw) + std::size_t(i)) * 4 + std::size_t(c)] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
        out.levels.push_back({nw, nh, std::move(down)});
        lw = nw;
        lh = nh;
    }
}

}  // namespace kes::shaders
