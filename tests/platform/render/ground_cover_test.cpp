// The sky left out where the ground covers it: how low a view is sure to meet the ground, the
// dome's bands that lie wholly below such a view, the cut through the band it crosses, and the
// picture, which must not change.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/GlFixture.h"
#include "platform/render/GroundCover.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/SkyDome.h"

namespace kes::test {
namespace {

// A 200 m square of ground centred on its object, nowhere lower than -5 m, 20 m high where
// x > 50.
class Cover : public ::testing::Test {
protected:
    void SetUp() override {
        engine.buildScope([&] { cover = add(engine.createObject("Ground")); });
    }
    static GroundCover* add(GameObject* o) {
        auto* c = o->addComponent<GroundCover>();
        c->from = {-100.0f, -100.0f};
        c->to = {100.0f, 100.0f};
        c->lowest = -5.0f;
        c->highestAt = [](float x, float) { return x > 50.0f ? 20.0f : 0.0f; };
        return c;
    }
    Engine engine;
    GroundCover* cover = nullptr;
};

TEST_F(Cover, ClaimsOnlyWhatEveryViewAtOrBelowItMeetsWithinTheEdgeAndTheReach) {
    struct Case {
        const char* what;
        glm::vec3 eye;
        float reach;
        float below;  // expected; -1 claims nothing
    };
    const Case cases[] = {
        // 55 m above the lowest, the nearest edge 100 m away: down to 55 m over 100 m.
        {"in the middle", {0, 50, 0}, 6000, -55.0f / std::sqrt(55.0f * 55.0f + 100.0f * 100.0f)},
        // The edge 10 m away: steeper.
        {"near an edge", {0, 50, -90}, 6000, -55.0f / std::sqrt(55.0f * 55.0f + 10.0f * 10.0f)},
        // The far plane 80 m away: the ground must be met within 80 m, 58 m out.
        {"with a short reach", {0, 50, 0}, 80, -55.0f / 80.0f},
        {"beyond the reach", {0, 50, 0}, 40, -1},
        {"past the edge", {150, 50, 0}, 6000, -1},
        {"too close to the ground", {0, 9, 0}, 6000, -1},
        {"too close to a hill", {60, 25, 0}, 6000, -1},
        {"well above the hill",
         {60, 35, 0},
         6000,
         -40.0f / std::sqrt(40.0f * 40.0f + 40.0f * 40.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(cover->coveredBelow(c.eye, c.reach), c.below, 1e-5f);
    }
}

TEST_F(Cover, FollowsItsObjectWhenMovedAndClaimsNothingTurnedOrWithoutHeights) {
    cover->transform().setPosition({1000, 0, 0});
    EXPECT_NEAR(cover->coveredBelow({1000, 50, 0}, 6000),
                -55.0f / std::sqrt(55.0f * 55.0f + 100.0f * 100.0f), 1e-5f);
    EXPECT_EQ(cover->coveredBelow({0, 50, 0}, 6000), -1.0f);
    cover->transform().setEulerAngles({0, 30, 0});
    EXPECT_EQ(cover->coveredBelow({1000, 50, 0}, 6000), -1.0f);
    cover->transform().setEulerAngles({0, 0, 0});
    cover->highestAt = nullptr;
    EXPECT_EQ(cover->coveredBelow({1000, 50, 0}, 6000), -1.0f);
}

TEST_F(Cover, TheHighestClaimOfTheGroundsShownOnTheCamerasLayersHolds) {
    const glm::vec3 eye{0, 50, -90};
    const float middle = -55.0f / std::sqrt(55.0f * 55.0f + 100.0f * 100.0f);
    EXPECT_NEAR(groundCoveredBelow(eye, 6000, ~0u), cover->coveredBelow(eye, 6000), 1e-6f);
    // A second, wider ground under the first: its edge is further, so its claim is higher.
    GroundCover* wide = nullptr;
    engine.buildScope([&] { wide = add(engine.createObject("Wide")); });
    wide->from = {-1000, -1000};
    wide->to = {1000, 1000};
    EXPECT_GT(groundCoveredBelow(eye, 6000, ~0u), middle);
    wide->gameObject().setLayer(5);
    EXPECT_NEAR(groundCoveredBelow(eye, 6000, ~(1u << 5)), cover->coveredBelow(eye, 6000), 1e-6f);
    wide->setEnabled(false);
    cover->gameObject().setActive(false);
    EXPECT_EQ(groundCoveredBelow(eye, 6000, ~0u), -1.0f);
}

// The claim rests on the environment's heights: no point of its ground's triangles stands
// above what highestAt says for that place.
TEST(EnvironmentCover, NoPointOfTheGroundStandsAboveItsHighest) {
    for (const Environment e : {Environment::Green, Environment::Desert}) {
        SCOPED_TRACE(environmentSceneName(e));
        Engine engine;
        GroundCover* cover = nullptr;
        std::vector<MeshRenderer*> tiles;
        engine.buildScope([&] {
            GameObject* root = buildEnvironment(engine, e, 9000.0f);
            cover = root->getComponentInChildren<GroundCover>();
            tiles = root->getComponentsInChildren<MeshRenderer>();
        });
        ASSERT_NE(cover, nullptr);
        ASSERT_FALSE(tiles.empty());
        float worst = -1e9f;
        for (const MeshRenderer* tile : tiles) {
            const Mesh& m = *tile->mesh;
            for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                const glm::vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                                c = m.vertices[m.indices[t + 2]];
                // Corners, edges' middles and the middle, nudged inside the triangle.
                for (const glm::vec3 w :
                     {glm::vec3(0.98f, 0.01f, 0.01f), glm::vec3(0.01f, 0.98f, 0.01f),
                      glm::vec3(0.01f, 0.01f, 0.98f), glm::vec3(0.495f, 0.495f, 0.01f),
                      glm::vec3(0.01f, 0.495f, 0.495f), glm::vec3(0.495f, 0.01f, 0.495f),
                      glm::vec3(1.0f / 3.0f)}) {
                    const glm::vec3 p = a * w.x + b * w.y + c * w.z;
                    worst = std::max(worst, p.y - cover->highestAt(p.x, p.z));
                }
            }
        }
        EXPECT_LE(worst, 1e-3f);
        EXPECT_GT(worst, -1.0f);  // and it is tight: some point stands at its cell's top
    }
}

TEST(SkyMeshes, TheBandsLeftOutBelowAViewLieWhollyBelowIt) {
    for (const Environment e : {Environment::Sea, Environment::Green, Environment::Desert}) {
        const SkyMesh dome = skyDomeMesh(skyLookOf(*makeSkyMaterial(e)));
        ASSERT_GT(dome.bands.size(), 4u);
        EXPECT_EQ(dome.bands.front().firstIndex, 0u);
        for (std::size_t b = 1; b < dome.bands.size(); ++b) {
            EXPECT_GT(dome.bands[b].top, dome.bands[b - 1].top);
            EXPECT_GT(dome.bands[b].firstIndex, dome.bands[b - 1].firstIndex);
            EXPECT_EQ(dome.bands[b].firstIndex % 3, 0u);
        }
        EXPECT_FLOAT_EQ(dome.bands.back().top, 1.0f);
        for (const float y : {-0.9f, -0.4f, -0.1f, -0.02f, -0.001f}) {
            SCOPED_TRACE(y);
            const std::uint32_t first = firstIndexAbove(dome.bands, y);
            EXPECT_GT(first, 0u);
            for (std::uint32_t i = 0; i < first; ++i)
                ASSERT_LE(dome.vertices[dome.indices[i]].direction.y, y);
            // What is drawn still reaches down to y: the next band's lower ring is at or below.
            float lowestDrawn = 1.0f;
            for (std::uint32_t i = first; i < dome.indices.size(); ++i)
                lowestDrawn = std::min(lowestDrawn, dome.vertices[dome.indices[i]].direction.y);
            EXPECT_LE(lowestDrawn, y);
        }
    }
    // Above the horizon a band's chords bow upward: nothing is left out there.
    const SkyMesh dome = skyDomeMesh(skyLookOf(*makeSkyMaterial(Environment::Green)));
    EXPECT_EQ(firstIndexAbove(dome.bands, 0.3f), 0u);
    EXPECT_EQ(firstIndexAbove({}, -0.5f), 0u);
}

TEST(SkyMeshes, TrianglesLeftOutOfAViewHaveNoPointInIt) {
    const SkyLook look = skyLookOf(*makeSkyMaterial(Environment::Desert));
    const SkyWithSun sky = skyWithSun(look);
    const SkyMesh& all = sky.mesh;
    const std::size_t domeCount = sky.domeIndices;
    const glm::vec3 flatSun =
        glm::normalize(glm::vec3(look.sunDirection.x, 0, look.sunDirection.z));
    const struct {
        const char* what;
        glm::vec3 forward;
        float rollDegrees, fovDegrees, below;
        int sunShows;  // -1: either way
    } views[] = {
        {"into the sun", look.sunDirection, 0, 60, -2, 1},
        {"away from the sun", -flatSun, 0, 60, -2, 0},
        {"rolled, over a cut", glm::vec3(0.3f, -0.2f, 1.0f), 50, 60, -0.05f, -1},
        {"wide, steeply up", glm::vec3(0.1f, 1.0f, 0.4f), 0, 100, -2, -1},
        {"down at the ground", glm::vec3(0.0f, -1.0f, 0.3f), 20, 60, -0.02f, -1},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        const glm::vec3 f = glm::normalize(v.forward);
        const glm::vec3 up = std::abs(f.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 view =
            glm::rotate(glm::mat4(1.0f), glm::radians(v.rollDegrees), glm::vec3(0, 0, 1)) *
            glm::lookAt(glm::vec3(0.0f), f, up);
        const glm::mat4 viewProj =
            glm::perspective(glm::radians(v.fovDegrees), 16.0f / 9.0f, 0.3f, 5000.0f) * view;
        const SkyInView inView(all.vertices, viewProj, v.below);
        std::vector<std::uint32_t> dome, disc;
        inView.append(all.indices, 0, domeCount, dome);
        inView.append(all.indices, domeCount, all.indices.size(), disc);
        EXPECT_LT(dome.size() * 2, domeCount) << "most of the dome lies outside a view";
        if (v.sunShows >= 0) {
            EXPECT_EQ(!disc.empty(), v.sunShows == 1);
        }
        // Every triangle left out: points across it, corners and edges included, lie past a
        // side of the view or below the cut.
        // What is kept comes in the meshes' own order, so one walk tells each triangle's lot.
        std::vector<std::uint32_t> keptAll = dome;
        keptAll.insert(keptAll.end(), disc.begin(), disc.end());
        std::vector<bool> kept(all.indices.size() / 3, false);
        for (std::size_t t = 0, k = 0; t < kept.size() && k < keptAll.size(); ++t)
            if (std::equal(keptAll.begin() + k, keptAll.begin() + k + 3,
                           all.indices.begin() + 3 * t)) {
                kept[t] = true;
                k += 3;
            }
        EXPECT_EQ(std::count(kept.begin(), kept.end(), true) * 3, keptAll.size());
        int pointsInView = 0;
        for (std::size_t t = 0; t < kept.size(); ++t) {
            if (kept[t]) continue;
            const SkyVertex* c[3] = {&all.vertices[all.indices[3 * t]],
                                     &all.vertices[all.indices[3 * t + 1]],
                                     &all.vertices[all.indices[3 * t + 2]]};
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; i + j <= 8; ++j) {
                    const float a = i / 8.0f, b = j / 8.0f, w = 1.0f - a - b;
                    const glm::vec3 d =
                        a * c[0]->direction + b * c[1]->direction + w * c[2]->direction;
                    const glm::vec4 clip = viewProj * glm::vec4(d, 0.0f);
                    const bool inside = std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
                    pointsInView += inside && d.y >= v.below;
                }
        }
        EXPECT_EQ(pointsInView, 0);
    }
}

// A green or desert ground 4000 m across with its sky, and a camera over it.
class CoveredSky : public GlFixture {
protected:
    void build(Environment e) {
        engine->buildScope([&] {
            applyEnvironmentLook(e);
            buildEnvironment(*engine, e, 4000.0f);
            camera = engine->createObject("Camera")->addComponent<Camera>();
            camera->farClipPlane = 6000.0f;
        });
        cover = engine->find("Ground")->getComponent<GroundCover>();
    }
    void TearDown() override {
        GlFixture::TearDown();
        RenderSettings::reset();
    }
    // The frame seen with the sky painted whole, and with it left out under the ground
    // after frames of plain magenta, which would show wherever the ground does not cover.
    void drawBoth(std::vector<std::uint8_t>* whole, std::vector<std::uint8_t>* covered,
                  std::int64_t* wholeSent, std::int64_t* coveredSent) {
        cover->setEnabled(false);
        camera->clearFlags = CameraClear::Skybox;
        draw();
        *whole = pixels;
        *wholeSent = backend->renderer()->lastFrameStats().verticesSent;
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = Color(1, 0, 1, 1);
        draw(2);
        cover->setEnabled(true);
        camera->clearFlags = CameraClear::Skybox;
        draw();
        *covered = pixels;
        *coveredSent = backend->renderer()->lastFrameStats().verticesSent;
    }
    Camera* camera = nullptr;
    GroundCover* cover = nullptr;
};

TEST_F(CoveredSky, LeavingTheCoveredSkyOutChangesNoPixel) {
    struct Pose {
        const char* what;
        Environment environment;
        glm::vec3 at, euler;  // degrees: pitch (down positive), yaw, roll
        bool leavesOut;
    };
    const Pose poses[] = {
        {"over the hills, toward the horizon", Environment::Green, {0, 180, 0}, {8, 30, 0}, true},
        {"low over the dunes", Environment::Desert, {300, 70, -200}, {4, -60, 0}, true},
        // Near the edge the claim lies below the view: what it leaves out the view left out
        // already.
        {"near the edge, looking out", Environment::Green, {0, 200, 1900}, {10, 0, 0}, false},
        {"rolled on its side", Environment::Desert, {0, 250, 0}, {15, 120, 80}, true},
        {"looking down steeply", Environment::Green, {-500, 400, 300}, {60, 200, 10}, true},
        {"past the edge", Environment::Green, {0, 200, 2300}, {10, 180, 0}, false},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.what);
        clearWorld();
        build(p.environment);
        camera->transform().setPosition(p.at);
        camera->transform().setEulerAngles(p.euler);
        std::vector<std::uint8_t> whole, covered;
        std::int64_t wholeSent = 0, coveredSent = 0;
        drawBoth(&whole, &covered, &wholeSent, &coveredSent);
        ASSERT_EQ(whole.size(), covered.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size(); i += 4)
            differing += std::memcmp(&whole[i], &covered[i], 3) != 0;
        EXPECT_EQ(differing, 0u);
        if (p.leavesOut)
            EXPECT_LT(coveredSent, wholeSent);
        else
            EXPECT_EQ(coveredSent, wholeSent);
    }
}

TEST_F(CoveredSky, TheSkyStopsWhereTheGroundIsSureToCoverItNotAtTheBandBelow) {
    // The ground's claim stands but its tiles are hidden: over magenta, every pixel looking
    // higher than the claim must show sky, and every pixel looking lower must not have been
    // painted, though the band the claim crosses reaches further down.
    const struct {
        const char* what;
        glm::vec3 at, euler;
    } poses[] = {{"level, toward the horizon", {0, 400, 0}, {8, 30, 0}},
                 {"rolled on its side", {0, 400, 0}, {15, 120, 80}}};
    for (const auto& p : poses) {
        SCOPED_TRACE(p.what);
        clearWorld();
        build(Environment::Green);
        camera->transform().setPosition(p.at);
        camera->transform().setEulerAngles(p.euler);
        for (MeshRenderer* r : engine->find("Ground")->getComponentsInChildren<MeshRenderer>())
            r->setEnabled(false);
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = Color(1, 0, 1, 1);
        draw(2);
        camera->clearFlags = CameraClear::Skybox;
        draw();
        const float claim = groundCoveredBelow(p.at, camera->farClipPlane, camera->cullingMask);
        ASSERT_LT(claim, -0.01f);
        const SkyMesh dome = skyDomeMesh(skyLookOf(*RenderSettings::skybox));
        float bandFloor = 1.0f;
        for (std::size_t i = firstIndexAbove(dome.bands, claim); i < dome.indices.size(); ++i)
            bandFloor = std::min(bandFloor, dome.vertices[dome.indices[i]].direction.y);
        int sky = 0, cut = 0, wrong = 0, inBand = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float up = camera->screenPointToRay({x + 0.5f, y + 0.5f}).direction.y;
                const bool magenta = near(pixel(x, y), Color(1, 0, 1, 1), 0.02f);
                // A pixel's edge may reach a little past its centre's direction.
                if (up > claim + 0.01f) {
                    ++sky;
                    wrong += magenta;
                } else if (up < claim - 0.01f) {
                    ++cut;
                    wrong += !magenta;
                    inBand += up > bandFloor;
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(sky, 1000);
        EXPECT_GT(inBand, 1000) << "the band the claim crosses reaches below it, yet is cut";
    }
}

// Where the sky is left out nothing sets the depth but the ground itself, and a software
// renderer does not clear it between frames. A red box drawn there in one frame and gone the
// next must leave no trace in any frame after: its depth was nearer than the ground's.
TEST_F(CoveredSky, WhereTheSkyIsLeftOutNothingOfAnEarlierFrameHidesTheGround) {
    build(Environment::Green);
    const glm::vec3 eye{0, 180, 0};
    camera->transform().setPosition(eye);
    camera->transform().setEulerAngles({20, 0, 0});
    camera->clearFlags = CameraClear::Skybox;
    GameObject* box = nullptr;
    engine->buildScope([&] {
        box = engine->createObject("Box");
        box->transform().setPosition(eye + glm::vec3(0, -8, 20));
        box->transform().setLocalScale({10, 10, 1});
        box->addComponent<MeshRenderer>(makeCubeMesh(colors::red),
                                        std::make_shared<Material>("Unlit"));
    });
    ASSERT_LT(groundCoveredBelow(eye, camera->farClipPlane, camera->cullingMask), -0.05f);
    draw(2);
    ASSERT_GT(share(0, 0, kWidth, kHeight, colors::red), 0.05f);
    box->setActive(false);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        draw();
        EXPECT_EQ(share(0, 0, kWidth, kHeight, colors::red), 0.0f);
    }
}

}  // namespace
}  // namespace kes::test
