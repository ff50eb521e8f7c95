#include "platform/render/gl/PostShaders.h"

namespace kes::shaders {

// How much of the picture the vignette keeps at a point of the screen (0..1 across it).
// A material that never set the vignette (both values 0) has none.
#define KES_VIGNETTE_KEEP                                                                        \
    "float vignetteKeep(vec2 p) {\n"                                                             \
    "    float a = _VignetteAmount, s = _VignetteSoftness;\n"                                    \
    "    float d = distance(p, vec2(0.5)) * 1.41421;\n"                                          \
    "    float keep = abs(s - a) < 0.00001 ? step(d, a) : clamp((d - a) / (s - a), 0.0, 1.0);\n" \
    "    keep = keep * keep * (3.0 - 2.0 * keep);\n"                                             \
    "    return a > 0.0 || s != 0.0 ? keep : 1.0;\n"                                             \
    "}\n"

// Pass 0: one downsampling step. Four bilinear taps half a texel out average 16 source
// texels; the spread widens with the blur or bloom strength of the step. The last step of a
// bloom without blur (_GlowStep 1) keeps only what glows (_BloomData as in the composite)
// and the vignette's keep factor in alpha, so the full-size composite only adds and mixes.
const char* const kPostBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _BlurAmount;
uniform float _BloomDiffuse;
uniform vec4 _BloomData;
uniform float _GlowStep;
uniform float _VignetteAmount;
uniform float _VignetteSoftness;
out vec4 fragColor;
)" KES_VIGNETTE_KEEP R"(
void main() {
    float spread = 0.5 + max(_BlurAmount, _BloomDiffuse);
    vec2 o = _MainTex_TexelSize.xy * spread;
    vec4 c = texture(_MainTex, v_uv) * 0.2;
    c += texture(_MainTex, v_uv + vec2(o.x, o.y)) * 0.2;
    c += texture(_MainTex, v_uv + vec2(-o.x, o.y)) * 0.2;
    c += texture(_MainTex, v_uv + vec2(o.x, -o.y)) * 0.2;
    c += texture(_MainTex, v_uv + vec2(-o.x, -o.y)) * 0.2;
    // Soft threshold: below threshold - knee nothing, a quadratic ramp over the knee, then
    // linear above the threshold (_BloomData = threshold, threshold - knee, 2 knee,
    // 1 / (4 knee)). The share kept is at most 1, so it fits the image.
    float br = max(c.r, max(c.g, c.b));
    float rq = clamp(br - _BloomData.y, 0.0, _BloomData.z);
    rq = _BloomData.w * rq * rq;
    vec3 glow = c.rgb * (max(rq, br - _BloomData.x) / max(br, 0.0001));
    fragColor = mix(c, vec4(glow, vignetteKeep(v_uv)), _GlowStep);
}
)";

// Pass 1, in the order a lens and a grade would act: distortion of where the pixel is read,
// chromatic aberration (and the glitch, which is a larger offset), sharpening, blur toward
// the blurred copy under the mask, bloom above its soft threshold, the lookup grade, the
// colour filter (exposure and gamma arrive folded into _Color), and last the vignette.
// On a software rasteriser each texture read costs about as much as the rest of the pass, so
// a bloom without blur takes its glow and the vignette ready-made from the downsampling
// (_GlowTex), and the grade is one unfiltered read of a finer table of shifts (_LutFine).
const char* const kPostCompositeFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _BlurTex;
uniform sampler2D _GlowTex;
uniform sampler2D _MaskTex;
uniform highp sampler3D _LutFine;
uniform vec4 _LutDecode;
uniform float _LutAmount;
uniform vec4 _BloomColor;
uniform vec4 _BloomData;
uniform vec4 _Color;
uniform float _Contrast;
uniform float _Brightness;
uniform float _Saturation;
uniform float _CentralFactor;
uniform float _SideFactor;
uniform float _Offset;
uniform float _FishEye;
uniform float _LensDistortion;
uniform vec4 _VignetteColor;
uniform float _VignetteAmount;
uniform float _VignetteSoftness;
out vec4 fragColor;
)" KES_VIGNETTE_KEEP R"(
#define GLOW_READY (BLOOM && !BLUR)
void main() {
    vec2 uv = v_uv;
#if DISTORTION
    // Barrel (negative) or pincushion (positive) about the centre.
    vec2 cd = uv - 0.5;
    uv = 0.5 + cd * (1.0 + _LensDistortion * dot(cd, cd));
#endif
#if DISTORTION
    vec4 col = texture(_MainTex, uv);
#else
    // Undistorted, each output pixel is one source pixel: a plain fetch, no filtering.
    vec4 col = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
#endif
#if CHROMA
    // Red and blue are read apart along the radius, further toward the edges with the
    // fish-eye factor; _Offset is in pixels.
    vec2 dir = (uv - 0.5) * (1.0 + _FishEye * dot(uv - 0.5, uv - 0.5) * 4.0);
    vec2 off = dir * _Offset * _MainTex_TexelSize.xy;
    col.r = texture(_MainTex, uv + off).r;
    col.b = texture(_MainTex, uv - off).b;
#endif
#if SHARPEN
    vec2 t = _MainTex_TexelSize.xy;
    vec4 side = texture(_MainTex, uv + vec2(t.x, 0.0)) + texture(_MainTex, uv - vec2(t.x, 0.0)) +
                texture(_MainTex, uv + vec2(0.0, t.y)) + texture(_MainTex, uv - vec2(0.0, t.y));
    col = col * _CentralFactor - side * _SideFactor;
#endif
#if GLOW_READY
    vec4 glow = texture(_GlowTex, uv);
    col.rgb += glow.rgb * _BloomColor.rgb;
#else
#if BLUR || BLOOM
    vec3 blurred = texture(_BlurTex, uv).rgb;
#endif
#if BLUR
    float m = texture(_MaskTex, v_uv).r;
    col.rgb = mix(col.rgb, blurred, m);
#endif
#if BLOOM
    // The soft threshold of pass 0, here on the blurred picture.
    float br = max(blurred.r, max(blurred.g, blurred.b));
    float rq = clamp(br - _BloomData.y, 0.0, _BloomData.z);
    rq = _BloomData.w * rq * rq;
    col.rgb += blurred * (max(rq, br - _BloomData.x) / max(br, 0.0001)) * _BloomColor.rgb;
#endif
#endif
#if LUT
    // The graded colour is the clamped colour plus the shift its nearest table cell holds.
    vec3 q = clamp(col.rgb, 0.0, 1.0);
    vec3 shift = texelFetch(_LutFine, ivec3(q * _LutDecode.z + 0.5), 0).rgb * _LutDecode.x + _LutDecode.y;
    col.rgb = mix(col.rgb, q + shift, _LutAmount);
#endif
#if FILTER
    col.rgb *= _Color.rgb;
    // _Brightness arrives as half the brightness minus the contrast; undo the offset.
    col.rgb = (col.rgb - 0.5) * _Contrast + 0.5 + (_Brightness + _Contrast - 1.0);
    float l = dot(col.rgb, vec3(0.299, 0.587, 0.114));
    col.rgb = mix(vec3(l), col.rgb, _Saturation);
#endif
#if GLOW_READY && !DISTORTION
    col.rgb = mix(_VignetteColor.rgb, col.rgb, glow.a);
#else
    col.rgb = mix(_VignetteColor.rgb, col.rgb, vignetteKeep(v_uv));
#endif
    fragColor = vec4(clamp(col.rgb, 0.0, 1.0), 1.0);
}
)";

const std::vector<std::string>& postKeywords() {
    static const std::vector<std::string> keywords = {"BLUR",    "BLOOM",  "LUT",       "FILTER",
                                                      "SHARPEN", "CHROMA", "DISTORTION"};
    return keywords;
}

}  // namespace kes::shaders
