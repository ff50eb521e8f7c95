#include "platform/render/gl/Shaders.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/gl/PostShaders.h"

namespace kes::shaders {

namespace {

// Shared by the lit and water shaders: lights and fog. DIR_COUNT, POINT_COUNT and FOG_MODE
// are fixed when the variant is built, so the loops unroll and cost nothing for absent
// lights, and no pixel branches on the kind of fog.
#define KES_LIGHTING_GLSL                                                                   \
    "uniform vec3 u_ambient;\n"                                                             \
    "uniform vec3 u_dirDir[4];\n"                                                           \
    "uniform vec3 u_dirColor[4];\n"                                                         \
    "uniform vec4 u_pointPos[8];\n"                                                         \
    "uniform vec3 u_pointColor[8];\n"                                                       \
    "uniform vec3 u_cameraPos;\n"                                                           \
    "uniform vec4 u_fogColor;\n"                                                            \
    "uniform vec4 u_fog;\n"                                                                 \
    "uniform float u_time;\n"                                                               \
    "vec3 lightAt(vec3 n, vec3 p, float wrap) {\n"                                          \
    "    vec3 l = u_ambient;\n"                                                             \
    "#if DIR_COUNT > 0\n"                                                                   \
    "    for (int i = 0; i < DIR_COUNT; ++i)\n"                                             \
    "        l += u_dirColor[i] * max((dot(n, u_dirDir[i]) + wrap) / (1.0 + wrap), 0.0);\n" \
    "#endif\n"                                                                              \
    "#if POINT_COUNT > 0\n"                                                                 \
    "    for (int i = 0; i < POINT_COUNT; ++i) {\n"                                         \
    "        vec3 d = u_pointPos[i].xyz - p;\n"                                             \
    "        float a = clamp(1.0 - length(d) / u_pointPos[i].w, 0.0, 1.0);\n"               \
    "        l += u_pointColor[i] * max(dot(n, normalize(d)), 0.0) * a * a;\n"              \
    "    }\n"                                                                               \
    "#endif\n"                                                                              \
    "    return l;\n"                                                                       \
    "}\n"                                                                                   \
    "float fogAt(float d) {\n"                                                              \
    "#if FOG_MODE == 1\n"                                                                   \
    "    return clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);\n"          \
    "#elif FOG_MODE == 2\n"                                                                 \
    "    return exp(-u_fog.z * d);\n"                                                       \
    "#else\n"                                                                               \
    "    return 1.0;\n"                                                                     \
    "#endif\n"                                                                              \
    "}\n"                                                                                   \
    "float fogFactor(vec3 p) { return fogAt(length(p - u_cameraPos)); }\n"                  \
    "float pow8(float x) { float x2 = x * x; float x4 = x2 * x2; return x4 * x4; }\n"

// A lit colour from its base, light and added highlight, clamped for clouds, in the fog;
// the vertex stage uses it for untextured surfaces, the pixel stage for textured ones.
#define KES_SHADED_GLSL                                           \
    "vec4 shaded(vec4 base, vec3 light, vec3 add, float fog) {\n" \
    "    vec3 c = base.rgb * light + add;\n"                      \
    "#if SHADING == 2\n"                                          \
    "    c = min(c, vec3(1.0));\n"                                \
    "#endif\n"                                                    \
    "    return vec4(mix(u_fogColor.rgb, c, fog), base.a);\n"     \
    "}\n"

// Lit, unlit and cloud shading run per vertex: the models are flat-shaded (a normal per
// face), so this gives the same picture as per-pixel lighting at a fraction of the cost,
// and filling pixels is what costs on software renderers.
const char* kVertexLitVertex = KES_LIGHTING_GLSL KES_SHADED_GLSL R"(
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat4 u_normalMatrix;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _Specular;
uniform float _Rim;
out vec4 v_color;
out vec3 v_light;
out vec3 v_add;
out vec2 v_uv;
out float v_fog;
void main() {
    vec4 w = u_model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(u_normalMatrix) * a_normal);
    vec3 v = normalize(u_cameraPos - w.xyz);
    // Faces seen from behind (thin wings, double-sided materials) are lit from the viewer's side.
    if (dot(n, v) < 0.0) n = -n;
    v_color = a_color * _Color;
#if SHADING == 2
    v_light = 0.55 * lightAt(n, w.xyz, 1.0) + 0.45;
#elif SHADING == 1
    v_light = lightAt(n, w.xyz, 0.0);
#else
    v_light = vec3(1.0);
#endif
    v_add = vec3(0.0);
#if SHADING == 1
    if (_Rim > 0.0) {
        float r = 1.0 - max(dot(n, v), 0.0);
        v_light += _Rim * r * r * r;
    }
#if DIR_COUNT > 0
    if (_Specular > 0.0) {
        float s8 = pow8(max(dot(n, normalize(u_dirDir[0] + v)), 0.0));
        v_add = u_dirColor[0] * _Specular * s8 * s8 * s8;
    }
#endif
#endif
    v_fog = fogFactor(w.xyz);
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
#if !MAIN_TEXTURE
    // Without a picture the whole colour, fog and all, is known here: the pixels interpolate
    // one value instead of four (the same picture within a step of the display).
    v_color = shaded(v_color, v_light, v_add, v_fog);
#endif
    gl_Position = u_viewProj * w;
}
)";

const char* kVertexLitFragment = "uniform vec4 u_fogColor;\n" KES_SHADED_GLSL R"(
in vec4 v_color;
in vec3 v_light;
in vec3 v_add;
in vec2 v_uv;
in float v_fog;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
#if MAIN_TEXTURE
    fragColor = shaded(v_color * texture(_MainTex, v_uv), v_light, v_add, v_fog);
#else
    fragColor = v_color;
#endif
}
)";

// The sea. Its three wave trains are baked on the CPU into one texture (WaveBaker.h):
// slopes along x and z and the wave height. The sea is flat, so the directional light is
// linear in the small slopes: the vertex stage sums the lights into four constant terms
// and each pixel adds the slopes' share with one multiply-add per term, normalising the
// normal exactly. Glint, point lights and fog stay per pixel; the way to the eye is
// interpolated exactly (it is linear in the world position). The sea's colours are its
// material's: vertex colours are not read.
const char* kWaterVertex = KES_LIGHTING_GLSL R"(
in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec3 v_toEye;
// Light = v_lightFlat + (v_light0 + a v_lightX + b v_lightZ) / |(a, 1, b)|.
flat out vec3 v_lightFlat;
flat out vec3 v_light0;
flat out vec3 v_lightX;
flat out vec3 v_lightZ;
flat out vec3 v_glint;
void main() {
    vec4 w = u_model * vec4(a_position, 1.0);
    // The baked texture tiles every WAVE_TILE metres.
    v_uv = w.xz / WAVE_TILE;
    v_toEye = u_cameraPos - w.xyz;
    v_lightFlat = u_ambient;
    v_light0 = vec3(0.0);
    v_lightX = vec3(0.0);
    v_lightZ = vec3(0.0);
    v_glint = vec3(0.0);
#if DIR_COUNT > 0
    v_glint = u_dirColor[0] * GLINT_SHARE;
    // Each light is (dot(n, L) + WRAP) / (1 + WRAP); one below the horizon even with the
    // steepest slope wrapped in adds nothing.
    for (int i = 0; i < DIR_COUNT; ++i) {
        vec3 l = u_dirDir[i];
        vec3 c = u_dirColor[i] / (1.0 + WRAP) * step(0.0, l.y + WRAP);
        v_lightFlat += c * WRAP;
        v_light0 += c * l.y;
        v_lightX += c * l.x;
        v_lightZ += c * l.z;
    }
#endif
    gl_Position = u_viewProj * w;
}
)";

const char* kWaterFragment = KES_LIGHTING_GLSL R"(
in vec2 v_uv;
in vec3 v_toEye;
flat in vec3 v_lightFlat;
flat in vec3 v_light0;
flat in vec3 v_lightX;
flat in vec3 v_lightZ;
flat in vec3 v_glint;
uniform sampler2D u_waves;
uniform vec4 _Color;
uniform vec4 _DeepColor;
out vec4 fragColor;
void main() {
    vec3 waves = texture(u_waves, v_uv).rgb;
    vec2 slope = (waves.rg * 2.0 - 1.0) * WAVE_SLOPE;
    float len = inversesqrt(1.0 + dot(slope, slope));
    vec3 n = vec3(slope.x, 1.0, slope.y) * len;
    vec3 light = v_lightFlat + (v_light0 + slope.x * v_lightX + slope.y * v_lightZ) * len;
#if POINT_COUNT > 0
    vec3 p = u_cameraPos - v_toEye;
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 d = u_pointPos[i].xyz - p;
        float a = clamp(1.0 - length(d) / u_pointPos[i].w, 0.0, 1.0);
        light += u_pointColor[i] * max(dot(n, normalize(d)), 0.0) * a * a;
    }
#endif
    vec3 c = mix(_DeepColor.rgb, _Color.rgb, waves.b) * light;
    // One reciprocal square root gives both the distance and the way to the eye.
    float eye2 = max(dot(v_toEye, v_toEye), 1e-6);
    float invD = inversesqrt(eye2);
    vec3 v = v_toEye * invD;
#if DIR_COUNT > 0 && GLINT
    // Left out for views that hold no place where it shows (SeaGlint.h).
    vec3 h = u_dirDir[0] + v;
    float s8 = pow8(max(dot(n, h) * inversesqrt(max(dot(h, h), 1e-6)), 0.0));
    c += v_glint * (pow8(s8) * s8 * s8 * s8);  // the cosine to the power kGlintPower, 88
#endif
    // Water looking along its surface turns to sky colour, the fog's colour: the two are
    // one blend toward it.
    float graze = 1.0 - max(v.y, 0.0);
    graze *= graze;
    c = mix(u_fogColor.rgb, c, fogAt(eye2 * invD) * (1.0 - 0.35 * graze * graze));
    fragColor = vec4(c, _Color.a);
}
)";

const char* kFullscreenVertex = R"(
out vec2 v_uv;
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    v_ndc = p * 2.0 - 1.0;
    // On the far plane: the sky drawn this way stays behind everything.
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

// The sky: meshes of directions round the viewer carrying their colours. A direction has no
// position (w = 0), so the camera's movement never reaches it; z = w puts it on the far plane,
// behind everything. Directions lower than u_groundBelow (the height of a unit direction) meet
// the ground, which is painted over them: the sky is cut off there instead of being painted
// too. A triangle's chord bows below its corners' directions, so the cut never reaches a view
// higher than u_groundBelow.
const char* kSkyVertex = R"(
uniform mat4 u_viewProj;
uniform float u_groundBelow;
in vec3 a_position;
in vec3 a_color;
out vec3 v_color;
out float gl_ClipDistance[1];
void main() {
    v_color = a_color;
    vec4 c = u_viewProj * vec4(a_position, 0.0);
    gl_Position = c.xyww;
    gl_ClipDistance[0] = a_position.y - u_groundBelow;
}
)";

const char* kSkyFragment = R"(
in vec3 v_color;
out vec4 fragColor;
void main() { fragColor = vec4(v_color, 1.0); }
)";

const char* kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
)";

// The intro: a jet crosses a dawn sky over the sea, trailing smoke, while the sun rises.
const char* kTitleCardFragment = R"(
in vec2 v_uv;
uniform float _Time;
uniform vec4 _MainTex_TexelSize;
out vec4 fragColor;
float jet(vec2 p) {
    // Arrow-head silhouette pointing +x: body, swept wings, tail fin.
    float body = step(abs(p.y), 0.012) * step(-0.09, p.x) * step(p.x, 0.08);
    float nose = step(abs(p.y), 0.012 * (0.1 - p.x) / 0.02) * step(0.08, p.x) * step(p.x, 0.1);
    float wing = step(abs(p.y), 0.09 - (p.x + 0.02) * 1.4) * step(-0.06, p.x) * step(p.x, 0.03) *
                 step(abs(p.y), 0.09);
    float tail = step(abs(p.y), 0.04 + (p.x + 0.09) * 0.6) * step(-0.1, p.x) * step(p.x, -0.06);
    return clamp(body + nose + wing + tail, 0.0, 1.0);
}
void main() {
    float t = _Time;
    vec2 uv = v_uv;
    float aspect = _MainTex_TexelSize.z / max(_MainTex_TexelSize.w, 1.0);
    float rise = clamp(t / 6.0, 0.0, 1.0);
    vec3 top = mix(vec3(0.05, 0.06, 0.18), vec3(0.16, 0.38, 0.72), rise);
    vec3 horizon = mix(vec3(0.85, 0.36, 0.22), vec3(0.93, 0.72, 0.52), rise);
    float horizonY = 0.32;
    vec3 c;
    if (uv.y > horizonY) {
        c = mix(horizon, top, pow((uv.y - horizonY) / (1.0 - horizonY), 0.6));
        vec2 sun = vec2(0.72, horizonY - 0.08 + 0.35 * rise);
        vec2 ds = (uv - sun) * vec2(aspect, 1.0);
        float r = length(ds);
        c += vec3(1.0, 0.8, 0.5) * (smoothstep(0.07, 0.06, r) + 0.25 * exp(-r * 9.0));
    } else {
        float depthY = (horizonY - uv.y) / horizonY;
        c = mix(horizon * 0.6, vec3(0.03, 0.12, 0.25), pow(depthY, 0.5));
        float glint = sin(uv.x * 90.0 + t * 3.0 + sin(uv.y * 220.0) * 2.0) * 0.5 + 0.5;
        c += vec3(0.9, 0.6, 0.4) * pow(glint, 18.0) * (1.0 - depthY) * 0.4;
    }
    // The jet flies left to right and climbs, with a fading trail behind it.
    float ft = fract(t / 6.0);
    vec2 jp = vec2(-0.15 + ft * 1.3, 0.45 + 0.25 * ft);
    vec2 p = (uv - jp) * vec2(aspect, 1.0);
    float ang = 0.19;
    p = mat2(cos(ang), sin(ang), -sin(ang), cos(ang)) * p;
    float trail = step(p.x, -0.1) * exp(p.x * 3.0) * smoothstep(0.02, 0.0, abs(p.y));
    c = mix(c, vec3(0.95), clamp(trail * 0.8, 0.0, 1.0));
    c = mix(c, vec3(0.08, 0.09, 0.12), jet(p));
    // Letterbox bars slide in for the title moment.
    float bars = smoothstep(0.0, 1.0, clamp((t - 1.0) / 1.5, 0.0, 1.0)) * 0.1;
    if (uv.y < bars || uv.y > 1.0 - bars) c = vec3(0.0);
    c *= clamp(t / 1.0, 0.0, 1.0);
    fragColor = vec4(c, 1.0);
}
)";

const char* kUiVertex = R"(
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
)";

}  // namespace

glm::vec2 waveTrainOffset(int train, double waveTime) {
    // Metres a second along x and z at _WaveSpeed 1.
    static constexpr double kDrift[3][2] = {
        {1.3 / 0.021, 0.0}, {0.0, -1.1 / 0.034}, {2.3 / 0.18, 2.3 / 0.18}};
    const double* d = kDrift[std::clamp(train, 0, 2)];
    // Kept within one tile, in double, so that long play keeps the drift smooth.
    auto tiles = [&](double v) {
        const double t = v * waveTime / kWaveTile;
        return static_cast<float>(t - std::floor(t));
    };
    return {tiles(d[0]), tiles(d[1])};
}

const Source* find(const std::string& shader, int pass) {
    static const std::string waterDefines = "#define WAVE_TILE " + std::to_string(kWaveTile) +
                                            "\n#define WAVE_SLOPE " + std::to_string(kWaveSlope) +
                                            "\n#define GLINT_SHARE " + std::to_string(kGlintShare) +
                                            "\n#define WRAP 0.3\n";
    const char* kWaterDefines = waterDefines.c_str();
    static const std::map<std::pair<std::string, int>, Source> table = {
        {{"Lit", 0},
         {kVertexLitVertex, kVertexLitFragment, {"MAIN_TEXTURE"}, "#define SHADING 1\n"}},
        {{"Unlit", 0},
         {kVertexLitVertex, kVertexLitFragment, {"MAIN_TEXTURE"}, "#define SHADING 0\n"}},
        {{"Water", 0}, {kWaterVertex, kWaterFragment, {"GLINT"}, kWaterDefines}},
        {{"Cloud", 0},
         {kVertexLitVertex, kVertexLitFragment, {"MAIN_TEXTURE"}, "#define SHADING 2\n"}},
        {{"Sky", 0}, {kSkyVertex, kSkyFragment, {}}},
        {{"Blit", 0}, {kFullscreenVertex, kBlitFragment, {}}},
        {{"PostProcess", 0}, {kFullscreenVertex, kPostBlurFragment, {}}},
        {{"PostProcess", 1}, {kFullscreenVertex, kPostCompositeFragment, postKeywords()}},
        {{"TitleCard", 0}, {kFullscreenVertex, kTitleCardFragment, {}}},
        {{"UI", 0}, {kUiVertex, kUiFragment, {}}},
    };
    auto it = table.find({shader, pass});
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace kes::shaders
