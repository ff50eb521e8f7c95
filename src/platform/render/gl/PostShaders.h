#pragma once
// The post-processing shader "PostProcess": pass 0 downsamples with a small blur (the
// blur and bloom source), pass 1 composites every effect its keywords switch on.
#include <string>
#include <vector>

namespace kes::shaders {

extern const char* const kPostBlurFragment;
extern const char* const kPostCompositeFragment;
// The keywords of pass 1; each combination is compiled once, when first drawn.
const std::vector<std::string>& postKeywords();

}  // namespace kes::shaders
