#include "platform/render/gl/WaveBaker.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/Shaders.h"

namespace kes::shaders {

namespace {

std::uint8_t unorm(float v) {
    // Clamped, so never negative: adding a half and truncating rounds to nearest.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

int wrapped(int v, int n) {
    return ((v % n) + n) % n;
}

// One train (channel c) moved by `offset` tiles, in -1..1 per texel of the tile. A constant
// shift: every texel takes the same four neighbours with the same weights, so each row is
// the blend of two source rows, turned along x, then blended with its right-hand neighbour.
void shifted(const std::uint8_t* trains, int w, int h, int c, float ox, float oy,
             std::vector<float>& out) {
    const float sx = ox * float(w), sy = oy * float(h);
    const int ax = static_cast<int>(std::floor(sx)), ay = static_cast<int>(std::floor(sy));
    const float fx = sx - float(ax), fy = sy - float(ay);
    const auto uw = static_cast<std::size_t>(w);
    const auto turn = static_cast<std::size_t>(wrapped(ax, w));
    std::vector<float> blended(uw), row(uw + 1);
    const float k = 2.0f / 255.0f;
    out.resize(uw * std::size_t(h));
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* r0 = trains + std::size_t(wrapped(j + ay, h)) * uw * 4 + c;
        const std::uint8_t* r1 = trains + std::size_t(wrapped(j + ay + 1, h)) * uw * 4 + c;
        for (std::size_t i = 0; i < uw; ++i) {
            const float a = float(r0[i * 4]), b = float(r1[i * 4]);
            blended[i] = a + (b - a) * fy;
        }
        // row[i] = blended[(i + turn) % w] for i = 0..w.
        std::copy(blended.begin() + std::ptrdiff_t(turn), blended.end(), row.begin());
        std::copy(blended.begin(), blended.begin() + std::ptrdiff_t(turn) + 1,
                  row.begin() + std::ptrdiff_t(uw - turn));
        float* o = &out[std::size_t(j) * uw];
        for (std::size_t i = 0; i < uw; ++i)
            o[i] = (row[i] + (row[i + 1] - row[i]) * fx) * k - 1.0f;
    }
}

// Level `down` from the level above: each texel the rounded mean of the (up to) four it covers.
void halve(const WaveLevel& up, WaveLevel& down) {
    down.width = std::max(1, up.width / 2);
    down.height = std::max(1, up.height / 2);
    const auto lw = std::size_t(up.width), nw = std::size_t(down.width);
    down.pixels.resize(nw * std::size_t(down.height) * 4);
    for (int j = 0; j < down.height; ++j) {
        const std::uint8_t* a = &up.pixels[std::size_t(2 * j) * lw * 4];
        const std::uint8_t* b =
            &up.pixels[std::size_t(std::min(2 * j + 1, up.height - 1)) * lw * 4];
        std::uint8_t* o = &down.pixels[std::size_t(j) * nw * 4];
        for (std::size_t i = 0; i < nw; ++i) {
            const std::size_t x0 = 2 * i * 4, x1 = std::min(2 * i + 1, lw - 1) * 4;
            for (std::size_t c = 0; c < 4; ++c)
                o[i * 4 + c] = static_cast<std::uint8_t>(
                    (a[x0 + c] + a[x1 + c] + b[x0 + c] + b[x1 + c] + 2) / 4);
        }
    }
}

}  // namespace

void bakeWaves(const std::uint8_t* trains, int width, int height, double waveTime,
               WaveLevels& out) {
    if (!trains || width <= 0 || height <= 0) {
        out.levels.clear();
        return;
    }
    // The vectors of an earlier bake are reused.
    if (out.levels.empty()) out.levels.emplace_back();
    // Kept from bake to bake: three fresh quarter-megabyte buffers a bake would each be
    // mapped and faulted in anew.
    thread_local std::vector<float> w[3];
    for (int t = 0; t < 3; ++t) {
        const auto o = waveTrainOffset(t, waveTime);
        shifted(trains, width, height, t, o.x, o.y, w[t]);
    }
    const float toUnit = float(1.0 / (2.0 * kWaveSlope));
    WaveLevel& top = out.levels[0];
    top.width = width;
    top.height = height;
    top.pixels.resize(static_cast<std::size_t>(width) * std::size_t(height) * 4);
    std::uint8_t* base = top.pixels.data();
    for (std::size_t i = 0; i < w[0].size(); ++i) {
        const float w1 = w[0][i], w2 = w[1][i], w3 = w[2][i];
        base[i * 4 + 0] = unorm((0.06f * w1 + 0.03f * w3) * toUnit + 0.5f);
        base[i * 4 + 1] = unorm((0.06f * w2 + 0.03f * w3) * toUnit + 0.5f);
        base[i * 4 + 2] = unorm(0.5f + 0.25f * w1 + 0.2f * w2 + 0.05f * w3);
        base[i * 4 + 3] = 255;
    }
    // Smaller levels down to 1x1.
    std::size_t count = 1;
    for (; out.levels[count - 1].width > 1 || out.levels[count - 1].height > 1; ++count) {
        if (out.levels.size() == count) out.levels.emplace_back();
        halve(out.levels[count - 1], out.levels[count]);
    }
    out.levels.resize(count);
}

}  // namespace kes::shaders
