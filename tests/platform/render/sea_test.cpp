// The sea under SDL's offscreen driver: its waves baked at most sixty times a second, and the
// picture they make.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/GlFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/SeaGlint.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/WaveBaker.h"

namespace kes::test {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kTile = 1480.0f;  // metres of sea one wave tile covers

// The sea of the first environment, its sun and a camera 30 m above the water looking along
// `forward`.
class Sea : public GlFixture {
protected:
    void build(glm::vec3 forward) {
        engine->buildScope([&] {
            applyEnvironmentLook(Environment::Sea);
            buildEnvironment(*engine, Environment::Sea, 4000.0f);
            GameObject* o = engine->createObject("Camera");
            camera = o->addComponent<Camera>();
            camera->clearFlags = CameraClear::Skybox;
            o->transform().setPosition({0, 30, 0});
            o->transform().lookAt(o->transform().position() + forward);
        });
    }
    void TearDown() override {
        GlFixture::TearDown();
        RenderSettings::reset();
    }
    const Material& seaMaterial() const {
        return *engine->find("Tile")->getComponent<MeshRenderer>()->sharedMaterial;
    }
    static float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
    // Mean luminance of a box (screen convention).
    float meanLuminance(int x0, int y0, int x1, int y1) const {
        float sum = 0.0f;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += luminance(pixel(x, y));
        return sum / float((x1 - x0) * (y1 - y0));
    }

    Camera* camera = nullptr;
};

// The wave trains as the wave texture holds them (phases over one tile), each drifting on
// its own: 61.9 m/s along x, 32.4 m/s against z, and 12.8 m/s along both.
struct Trains {
    float w1, w2, w3;
};
Trains trainsAt(glm::vec2 tile, double t) {
    auto phase = [&](glm::vec2 driftPerSecond) {
        return kTau * (tile + glm::vec2(driftPerSecond * float(t) / kTile));
    };
    const glm::vec2 p1 = phase({1.3f / 0.021f, 0.0f}), p2 = phase({0.0f, -1.1f / 0.034f}),
                    p3 = phase({2.3f / 0.18f, 2.3f / 0.18f});
    return {std::sin(5.0f * p1.x + std::sin(3.0f * p1.y) * 2.0f),
            std::sin(8.0f * p2.y + std::sin(4.0f * p2.x) * 1.5f), std::sin(21.0f * (p3.x + p3.y))};
}

}  // namespace

TEST_F(Sea, BakedWavesHoldTheThreeTrainsWhereTheyHaveDriftedToByTheFramesTime) {
    build({0, -0.4f, 1});
    draw(120);
    int w = 0, h = 0;
    double t = 0.0;
    const auto baked = backend->renderer()->readBakedWaves(seaMaterial(), &w, &h, &t);
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);
    // Two seconds in, each train has moved several texels from where it started.
    ASSERT_NEAR(t, 2.0, 0.1);
    // Slopes along x and z (within +-0.09, kept as 0..1) and the wave height.
    struct Texel {
        int i, j;
    } texels[] = {{0, 0}, {17, 203}, {128, 64}, {255, 255}, {90, 9}, {233, 141}};
    for (const Texel& k : texels) {
        const Trains w3 = trainsAt({float(k.i) / 256.0f, float(k.j) / 256.0f}, t);
        const float want[3] = {(0.06f * w3.w1 + 0.03f * w3.w3) / 0.18f + 0.5f,
                               (0.06f * w3.w2 + 0.03f * w3.w3) / 0.18f + 0.5f,
                               0.5f + 0.25f * w3.w1 + 0.2f * w3.w2 + 0.05f * w3.w3};
        const std::uint8_t* got = &baked[(std::size_t(k.j) * 256 + std::size_t(k.i)) * 4];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c] / 255.0f, want[c], 6.0f / 255)
                << "texel " << k.i << "," << k.j << " channel " << c;
    }
}

// The distant sea reads the smaller levels: each is half the one above, down to one texel,
// and holds the mean of the four texels it covers.
// Each baked texel is the three trains read as a bilinear filter with wrap-around reads
// them at their drift offsets, on a tile of any size and at any time.
TEST(WaveBaker, TexelsAreTheTrainsReadBilinearlyAtTheirOffsetsWithWrapAround) {
    constexpr int kW = 12, kH = 6;
    std::vector<std::uint8_t> trains(kW * kH * 4);
    for (std::size_t i = 0; i < trains.size(); ++i) trains[i] = std::uint8_t((i * 53 + 7) % 256);
    auto train = [&](int t, double x, double y) {
        // Texel (i, j) of train t at tile position (x, y) in texels, wrapped.
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        auto at = [&](int i, int j) {
            i = ((i % kW) + kW) % kW;
            j = ((j % kH) + kH) % kH;
            return double(trains[std::size_t((j * kW + i) * 4 + t)]) * 2.0 / 255.0 - 1.0;
        };
        const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
        const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
        return top + (bottom - top) * fy;
    };
    shaders::WaveLevels out;
    for (const double time : {0.0, 0.37, 5.2, 613.9}) {
        shaders::bakeWaves(trains.data(), kW, kH, time, out);
        ASSERT_FALSE(out.levels.empty());
        const auto& px = out.levels[0].pixels;
        for (int j = 0; j < kH; ++j)
            for (int i = 0; i < kW; ++i) {
                double w[3];
                for (int t = 0; t < 3; ++t) {
                    const glm::vec2 o = shaders::waveTrainOffset(t, time);
                    w[t] = train(t, i + double(o.x) * kW, j + double(o.y) * kH);
                }
                const double want[3] = {(0.06 * w[0] + 0.03 * w[2]) / 0.18 + 0.5,
                                        (0.06 * w[1] + 0.03 * w[2]) / 0.18 + 0.5,
                                        0.5 + 0.25 * w[0] + 0.2 * w[1] + 0.05 * w[2]};
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(px[std::size_t((j * kW + i) * 4 + c)],
                                std::clamp(want[c], 0.0, 1.0) * 255.0, 1.01)
                        << "time " << time << " texel " << i << "," << j << " channel " << c;
            }
    }
}

TEST(WaveBaker, MipLevelsHalveDownToOneTexelAndAverageTheLevelAbove) {
    constexpr int kW = 16, kH = 4;
    std::vector<std::uint8_t> trains(kW * kH * 4);
    for (std::size_t i = 0; i < trains.size(); ++i) trains[i] = std::uint8_t((i * 37) % 256);
    shaders::WaveLevels out;
    shaders::bakeWaves(trains.data(), kW, kH, 0.7, out);
    const int sizes[][2] = {{16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    ASSERT_EQ(out.levels.size(), std::size(sizes));
    for (std::size_t l = 0; l < out.levels.size(); ++l) {
        EXPECT_EQ(out.levels[l].width, sizes[l][0]) << l;
        EXPECT_EQ(out.levels[l].height, sizes[l][1]) << l;
        ASSERT_EQ(out.levels[l].pixels.size(), std::size_t(sizes[l][0] * sizes[l][1] * 4)) << l;
    }
    const auto& up = out.levels[0].pixels;
    auto at = [&](int x, int y, int c) { return int(up[std::size_t((y * kW + x) * 4 + c)]); };
    for (int c = 0; c < 3; ++c) {
        const int mean = (at(6, 2, c) + at(7, 2, c) + at(6, 3, c) + at(7, 3, c) + 2) / 4;
        EXPECT_EQ(int(out.levels[1].pixels[std::size_t((1 * 8 + 3) * 4 + c)]), mean) << c;
    }
    // An empty source bakes nothing rather than reading past it.
    shaders::bakeWaves(nullptr, 0, 0, 0.0, out);
    EXPECT_TRUE(out.levels.empty());
}

// At four frames to a sixtieth of a second, the waves are baked on every fourth.
class FastSea : public Sea {
protected:
    FastSea() { frameTime = 1.0 / 240.0; }
};

TEST_F(FastSea, FramesFasterThanSixtyASecondShareABake) {
    build({0, -0.4f, 1});
    auto bakedTime = [&] {
        double t = -1.0;
        backend->renderer()->readBakedWaves(seaMaterial(), nullptr, nullptr, &t);
        return t;
    };
    draw(10);
    std::vector<double> times;
    for (int i = 0; i < 8; ++i) {
        draw();
        times.push_back(bakedTime());
    }
    int bakes = 0;
    for (std::size_t i = 1; i < times.size(); ++i)
        if (times[i] != times[i - 1]) {
            ++bakes;
            EXPECT_NEAR(times[i] - times[i - 1], 1.0 / 60.0, 1e-4);
        }
    EXPECT_EQ(bakes, 2) << "eight frames of 1/240 s hold two new bakes";
}

TEST_F(Sea, SeasOfDifferentSpeedsInOneViewEachShowTheirOwnWaves) {
    build({0, -0.4f, 1});
    // Every other column of tiles slows to half speed; the camera sees both kinds.
    const auto sea = engine->find("Tile")->getComponent<MeshRenderer>()->sharedMaterial;
    auto slow = sea->clone();
    slow->setFloat("_WaveSpeed", 0.5f);
    int k = 0;
    for (MeshRenderer* r : engine->findObjectsOfType<MeshRenderer>())
        if (r->sharedMaterial->shader() == "Water" && k++ % 2) r->sharedMaterial = slow;
    draw(120);
    double fast = 0.0, half = 0.0;
    const auto a = backend->renderer()->readBakedWaves(*sea, nullptr, nullptr, &fast);
    const auto b = backend->renderer()->readBakedWaves(*slow, nullptr, nullptr, &half);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(half, fast * 0.5, 1e-6);
    EXPECT_NE(a, b);
}

TEST_F(Sea, WaterShowsWavesThatMoveOverTime) {
    build({0, -0.5f, 1});
    draw(30);
    const auto before = pixels;
    // The lower half of the picture is all water.
    float sum = 0.0f, sumSq = 0.0f;
    int n = 0;
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth; ++x, ++n) {
            const float l = luminance(pixel(x, y));
            sum += l;
            sumSq += l * l;
        }
    const float mean = sum / float(n), spread = std::sqrt(sumSq / float(n) - mean * mean);
    EXPECT_GT(spread, 0.02f) << "waves, not a flat colour";

    draw(30);
    int moved = 0;
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(pixels[at + c]) - before[at + c]));
            moved += d > 3;
        }
    EXPECT_GT(float(moved) / float(n), 0.3f) << "half a second later the waves have moved on";
}

TEST_F(Sea, SunGlintsWhereTheWaterMirrorsIt) {
    // Looking along the sun's way mirrored in the water, the glint is in the middle of the
    // picture; the same distance off to either side the water is plainer.
    const glm::vec3 sun = environmentLook(Environment::Sea).sunDirection;
    build({sun.x, -sun.y, sun.z});
    draw(10);
    const int cx = kWidth / 2, cy = kHeight / 2;
    const float middle = meanLuminance(cx - 30, cy - 20, cx + 30, cy + 20);
    const float left = meanLuminance(0, cy - 20, 60, cy + 20);
    const float right = meanLuminance(kWidth - 60, cy - 20, kWidth, cy + 20);
    EXPECT_GT(middle, left + 0.08f);
    EXPECT_GT(middle, right + 0.08f);
    // Turned away from the sun, the middle shows no glint.
    clearWorld();
    build({-sun.x, -sun.y, -sun.z});
    draw(10);
    EXPECT_LT(meanLuminance(cx - 30, cy - 20, cx + 30, cy + 20), middle - 0.08f);
}

namespace {

// What the glint adds at its brightest anywhere a dense grid of the view's pixels looks down:
// each pixel's half-way vector against the wave normal leaning furthest toward it.
float brightestGlint(const glm::mat4& viewProj, glm::vec3 toSun, glm::vec3 sunColour) {
    const glm::mat4 toWorld = glm::inverse(viewProj);
    const float lean = steepestWaveLean();
    float most = 0.0f;
    for (int j = 0; j <= 180; ++j)
        for (int i = 0; i <= 320; ++i) {
            const glm::vec2 ndc(-1.0f + i / 160.0f, -1.0f + j / 90.0f);
            const glm::vec4 a = toWorld * glm::vec4(ndc, -1.0f, 1.0f);
            const glm::vec4 b = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
            const glm::vec3 way = glm::normalize(glm::vec3(b) / b.w - glm::vec3(a) / a.w);
            if (way.y >= 0.0f) continue;
            const glm::vec3 h = glm::normalize(toSun - way);
            const float fromUp = std::acos(std::clamp(h.y, -1.0f, 1.0f));
            const float nh = std::cos(std::max(fromUp - lean, 0.0f));
            most = std::max(most, std::pow(nh, static_cast<float>(shaders::kGlintPower)));
        }
    return most * std::max({sunColour.r, sunColour.g, sunColour.b}) *
           static_cast<float>(shaders::kGlintShare);
}

glm::mat4 viewLooking(float yawDegrees, float pitchDegrees) {
    const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
    const glm::vec3 forward(std::cos(pitch) * std::sin(yaw), std::sin(pitch),
                            std::cos(pitch) * std::cos(yaw));
    const glm::vec3 eye(0.0f, 300.0f, 0.0f);
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 6000.0f) *
           glm::lookAt(eye, eye + forward, glm::vec3(0, 1, 0));
}

}  // namespace

TEST(SeaGlint, IsLeftOutOnlyWhereNoPixelOfTheViewWouldShowIt) {
    // Round the compass at several pitches, under the sea's sun and a low one: wherever the
    // glint is left out, no pixel would have shown a quarter of a display step of it.
    const glm::vec3 seaSun = environmentLook(Environment::Sea).sunDirection;
    const glm::vec3 lowSun = glm::normalize(glm::vec3(0.3f, 0.08f, 1.0f));
    int leftOut = 0, kept = 0;
    for (const glm::vec3 sun : {seaSun, lowSun})
        for (float pitch : {-80.0f, -40.0f, -15.0f, -3.0f, 10.0f, 35.0f})
            for (float yaw = 0.0f; yaw < 360.0f; yaw += 15.0f) {
                const glm::mat4 view = viewLooking(yaw, pitch);
                const glm::vec3 colour(1.1f, 1.0f, 0.9f);
                if (seaGlintMayShow(view, sun, colour)) {
                    ++kept;
                    continue;
                }
                ++leftOut;
                EXPECT_LT(brightestGlint(view, sun, colour), 0.25f / 255.0f)
                    << "yaw " << yaw << " pitch " << pitch;
            }
    // It does leave the glint out of many views, and keeps it in others.
    EXPECT_GT(leftOut, 100);
    EXPECT_GT(kept, 50);
}

TEST(SeaGlint, IsKeptLookingAtTheSunsMirrorAndLeftOutWithTheSunBehindOrDark) {
    const glm::vec3 sun = environmentLook(Environment::Sea).sunDirection;
    const float sunYaw = glm::degrees(std::atan2(sun.x, sun.z));
    const float mirrorPitch = -glm::degrees(std::asin(sun.y));
    const glm::vec3 light(1.0f);
    EXPECT_TRUE(seaGlintMayShow(viewLooking(sunYaw, mirrorPitch), sun, light));
    // Toward the sun but level: the mirror lies just below the picture's lower edge or in it.
    EXPECT_TRUE(seaGlintMayShow(viewLooking(sunYaw, -5.0f), sun, light));
    EXPECT_FALSE(seaGlintMayShow(viewLooking(sunYaw + 180.0f, -10.0f), sun, light));
    EXPECT_FALSE(seaGlintMayShow(viewLooking(sunYaw, mirrorPitch), sun, glm::vec3(0.0f)));
    // Looking up at the sky holds no water at all.
    EXPECT_FALSE(seaGlintMayShow(viewLooking(sunYaw, 60.0f), sun, light));
}

}  // namespace kes::test
