#pragma once
// Where the sun can glint on the sea. The water's pixels add the sun's colour times
// shaders::kGlintShare times max(n.h, 0) to the power shaders::kGlintPower (h half way between
// the ways to the sun and to the eye, n the wave's normal, which leans from straight up by at
// most the steepest slope the waves make). Far enough from the sun's mirror the highlight is
// under a quarter of a display step, and a view that holds no nearer place can draw its sea
// without it.
#include <glm/glm.hpp>

namespace kes {

// Whether the glint may add a visible amount anywhere the view looks down on the water from
// above it. `toSun` is a unit vector toward the light, `sunColour` that light's colour and
// strength. Errs toward true: the views between those it samples are allowed for.
bool seaGlintMayShow(const glm::mat4& viewProj, glm::vec3 toSun, glm::vec3 sunColour);

// The most a wave's normal leans from straight up, in radians.
float steepestWaveLean();

}  // namespace kes
