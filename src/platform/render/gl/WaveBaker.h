#pragma once
// The sea's waves for one moment, made on the CPU. Baking them on the GPU would switch the
// render target mid-frame, which a software renderer answers by finishing everything queued
// so far: the raster threads would stand idle while the frame is built.
#include <cstdint>
#include <vector>

namespace kes::shaders {

// From the three wave trains of a tile (one a channel of `trains`, RGBA, 0..255 for -1..1)
// where they have drifted to after waveTime: per texel the slopes along x and z (within
// +-kWaveSlope, kept as 0..1) and the wave height, as RGBA bytes, then its smaller mip levels
// down to 1x1 (each the mean of four texels above it). The trains are read as a bilinear
// filter with wrap-around would read them.
struct WaveLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};
struct WaveLevels {
    std::vector<WaveLevel> levels;  // level 0 first
};
void bakeWaves(const std::uint8_t* trains, int width, int height, double waveTime, WaveLevels& out);

}  // namespace kes::shaders
