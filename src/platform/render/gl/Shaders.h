#pragma once
// Sources of the built-in shaders, kept to the GLSL ES 3.0 subset (a "#version 330 core"
// line and the keyword defines are put in front when compiled).
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kes::shaders {

struct Source {
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    std::vector<std::string> keywords;  // keywords that change this shader
    const char* defines = "";           // fixed defines of this shader
};

// The "Water" shader's waves: a tile of kWaveTile metres holding three wave trains (one a
// channel of _WaveTex), each drifting its own way; the slopes they make stay within
// +-kWaveSlope along x and z.
inline constexpr double kWaveTile = 1480.0;
inline constexpr double kWaveSlope = 0.09;
// The sun's glint on the water: at its brightest a share of the sun's light, and the power of
// the cosine it falls off with (the water shader multiplies it out; SeaGlint.h).
inline constexpr double kGlintShare = 0.35;
inline constexpr double kGlintPower = 88.0;
// Where a train has drifted to after waveTime (seconds x _WaveSpeed), in tiles (0..1).
glm::vec2 waveTrainOffset(int train, double waveTime);

// nullptr for a shader or pass we do not have.
const Source* find(const std::string& shader, int pass);

}  // namespace kes::shaders
