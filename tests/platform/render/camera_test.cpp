// Camera maths, meshes and materials: all of it works without a GPU.
#include <cmath>

#include <glm/gtx/string_cast.hpp>

#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/VideoPlayer.h"

namespace kes {
namespace {

class CameraMaths : public ::testing::Test {
protected:
    void SetUp() override {
        input = engine.addSystem(std::make_unique<DeviceInput>());
        // There is no window here, so the screen size is set by hand. Its centre, (640, 360), is
        // what the cases below expect for points straight ahead.
        input->setScreenSize({1280, 720});
        engine.buildScope([&] { camera = engine.createObject("Camera")->addComponent<Camera>(); });
    }
    Engine engine;
    DeviceInput* input = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraMaths, WorldToScreenInPixelsWithDepth) {
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;  // expected
    };
    // The expected values rest on a 60 degree vertical field of view: 10 * tan(30°) is about 5.77.
    const float edge = 10.0f * std::tan(glm::radians(30.0f));  // half the view height at 10 m
    // The screen is 16:9, so the right border at 10 m is 5.77 * 16 / 9, about 10.26. Depth is the
    // distance ahead of the camera, and a point on the axis stays in the centre at whatever depth.
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{0, edge, 10}, {640, 720, 10}},
        {{0, -edge, 10}, {640, 0, 10}},
        {{edge * 16.0f / 9.0f, 0, 10}, {1280, 360, 10}},  // +X is to the right
        {{0, 0, 2}, {640, 360, 2}},
    };
    for (const Case& c : cases) {
        const glm::vec3 s = camera->worldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << glm::to_string(c.world);
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << glm::to_string(c.world);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << glm::to_string(c.world);
    }
}

TEST_F(CameraMaths, PointsBehindHaveNegativeDepthAndMirroredSides) {
    // Dividing by a negative depth flips the side: 3 to the right at 10 behind lands about 187
    // pixels left of the centre, near x = 453. Callers have to look at z before they trust x and
    // y.
    const glm::vec3 behindRight = camera->worldToScreenPoint({3, 0, -10});
    EXPECT_LT(behindRight.z, 0.0f);
    EXPECT_LT(behindRight.x, 640.0f) << "the projection mirrors points behind the camera";
    EXPECT_FALSE(camera->isVisible({3, 0, -10}));
    EXPECT_TRUE(camera->isVisible({0, 0, 10}));
}

TEST_F(CameraMaths, FollowsItsTransformAndTheScreenSize) {
    camera->transform().setPosition({100, 0, 0});
    camera->transform().setEulerAngles({0, 90, 0});  // now looking along +X
    // No frame has run since the move, so the camera must work from its transform as it is now.
    // The point is 10 ahead along the new view direction.
    glm::vec3 s = camera->worldToScreenPoint({110, 0, 0});
    EXPECT_NEAR(s.x, 640, 0.05f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // The camera has to ask for the size again on the next call; a value kept from 1280x720 would
    // still give 640.
    input->setScreenSize({800, 600});
    s = camera->worldToScreenPoint({110, 0, 0});
    EXPECT_NEAR(s.x, 400, 0.05f);
    EXPECT_NEAR(s.y, 300, 0.05f);
}

TEST_F(CameraMaths, ScreenToWorldUndoesWorldToScreen) {
    camera->transform().setPosition({5, 20, -30});
    // Turned about all three axes, so a wrong sign or rotation order cannot cancel out.
    camera->transform().setEulerAngles({15, 40, 10});
    for (glm::vec3 p : {glm::vec3(7, 18, 10), glm::vec3(-20, 40, 60), glm::vec3(30, 0, 5)}) {
        const glm::vec3 s = camera->worldToScreenPoint(p);
        // The way back is only checked for points in front, where the screen position is not
        // mirrored.
        ASSERT_GT(s.z, 0.0f);
        const glm::vec3 back = camera->screenToWorldPoint(s);
        EXPECT_LT(glm::distance(back, p), 1e-2f) << glm::to_string(p);
        // The ray gets only the pixel and no depth. Going as far along it as p is from its origin
        // must land on p, which fails if the direction is off or is not of unit length.
        const Ray r = camera->screenPointToRay({s.x, s.y});
        EXPECT_LT(glm::distance(r.point(glm::distance(r.origin, p)), p), 1e-2f);
    }
}

TEST_F(CameraMaths, TargetTextureSetsThePixelSize) {
    // The texture's size takes the place of the screen's: the centre is at 128 and no longer at
    // 640.
    camera->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(camera->pixelWidth(), 256);
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 10}).x, 128.0f, 0.05f);
}

TEST_F(CameraMaths, MainCameraIsTheTaggedOneAmongEnabledCameras) {
    Camera* other = nullptr;
    engine.buildScope([&] {
        GameObject* o = engine.createObject("Main");
        o->setTag("MainCamera");
        other = o->addComponent<Camera>();
        other->depth = 5;
    });
    EXPECT_EQ(Camera::main(), other);
    // Disabling the component takes the tagged camera out of the choice although its object is
    // still active.
    other->setEnabled(false);
    EXPECT_EQ(Camera::main(), camera) << "untagged window camera stands in";
    camera->gameObject().setActive(false);
    // Both cameras are out now, one by its component and the other by its object. The answer is
    // then null, which callers must be ready for.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

// ---------------------------------------------------------------- meshes

void expectSound(const Mesh& m, const std::string& what) {
    std::string why;
    EXPECT_TRUE(m.valid(&why)) << what << ": " << why;
    // Guards against a mesh that is well formed but has next to nothing in it.
    EXPECT_GT(m.triangleCount(), 10) << what;
    // ASSERT leaves this helper at the first bad normal, so one fault does not print a line for
    // every vertex; the calling test goes on.
    for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << what;
}

TEST(ProceduralMeshes, EveryModelIsAWellFormedMesh) {
    for (int i = 0; i < 12; ++i)
        expectSound(*makeJetMesh(jetPreset(i)), "jet " + std::to_string(i));
    expectSound(*makeHelicopterMesh(), "helicopter");
    expectSound(*makeRotorMesh(), "rotor");
    expectSound(*makeTankMesh(), "tank");
    expectSound(*makeMissileSiteMesh(), "missile site");
    expectSound(*makeBunkerMesh(), "bunker");
    expectSound(*makeCloudPuffMesh(3), "cloud");
    expectSound(*makeMissileMesh(), "missile");
    for (Environment e : {Environment::Sea, Environment::Green, Environment::Desert})
        expectSound(*makeGroundMesh(e, 1000.0f, 16), environmentSceneName(e));
}

TEST(ProceduralMeshes, APuffsFartherStandInsAreCheaperButAsLarge) {
    // Switching to a stand-in must not make the cloud jump in size: as long, and about as
    // tall and deep (the far one's balls are pointed, so their tips reach a little farther).
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const auto puff = makeCloudPuffMesh(seed);
        const glm::vec3 size = puff->bounds().size();
        // The chain is walked with plain pointers, which puff keeps alive for the whole loop.
        const Mesh* near = puff.get();
        int levels = 0;
        for (const Mesh* far = near->distant.get(); far; near = far, far = far->distant.get()) {
            ++levels;
            expectSound(*far, "cloud stand-in");
            EXPECT_LT(far->triangleCount(), near->triangleCount() / 2) << seed;
            // The last mesh has nothing to switch to, so its distance is not compared.
            if (far->distant) {
                EXPECT_GT(far->distantFrom, near->distantFrom) << "each farther out than the last";
            }
            // Size is held against the full puff and not the level before, so small differences
            // cannot add up along the chain.
            const glm::vec3 b = far->bounds().size();
            EXPECT_NEAR(b.x, size.x, 0.1f * size.x) << seed;
            EXPECT_NEAR(b.y, size.y, 0.35f * size.y) << seed;
            EXPECT_NEAR(b.z, size.z, 0.35f * size.z) << seed;
        }
        EXPECT_EQ(levels, 2) << seed;
    }
}

TEST(ProceduralMeshes, TheTwelveJetsDifferFromEachOther) {
    std::vector<glm::vec3> sizes;
    for (int i = 0; i < 12; ++i) {
        const JetParams p = jetPreset(i);
        const glm::vec3 size = makeJetMesh(p)->bounds().size();
        EXPECT_NEAR(size.z, p.length, p.length * 0.05f)
            << "jet " << i << " is as long as its parameters say";
        // The width is the larger of the wing span and three fuselage radii: with a radius of 1
        // and a span of 2, the body decides and the width is 3.
        EXPECT_NEAR(size.x, std::max(p.wingSpan, 2.0f * p.fuselageRadius * 1.5f), 0.5f)
            << "jet " << i;
        sizes.push_back(size);
    }
    // Each of the 66 pairs is looked at once. Two jets may share their size or their body colour,
    // but not both.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            const bool sameShape = glm::distance(sizes[a], sizes[b]) < 1e-3f;
            const bool sameLivery = jetPreset(a).body == jetPreset(b).body;
            EXPECT_FALSE(sameShape && sameLivery) << "jets " << a << " and " << b;
        }
}

TEST(ProceduralMeshes, FacesPointOutOfClosedShapes) {
    // A convex shape: each face's normal points away from the centre.
    for (auto mesh : {makeCubeMesh(), makeSphereMesh(colors::white, 1)}) {
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const glm::vec3 a = mesh->vertices[mesh->indices[i]],
                            b = mesh->vertices[mesh->indices[i + 1]],
                            c = mesh->vertices[mesh->indices[i + 2]];
            // This normal comes from the order of the indices and not from the stored normals, so
            // it tests the winding. Its length does not matter, only its side.
            const glm::vec3 faceNormal = glm::cross(b - a, c - a);
            // Both shapes are centred on the origin, so a triangle's middle point is itself the
            // outward direction to compare with.
            ASSERT_GT(glm::dot(faceNormal, (a + b + c) / 3.0f), 0.0f)
                << mesh->name << " triangle " << i / 3;
        }
    }
}

TEST(ProceduralMeshes, GroundMeshFollowsTheGroundHeight) {
    const auto m = makeGroundMesh(Environment::Green, 800.0f, 8);
    for (const auto& v : m->vertices)
        ASSERT_NEAR(v.y, groundHeight(Environment::Green, v.x, v.z), 1e-3f);
    // The sea is exactly flat, hence the comparison without a tolerance.
    EXPECT_EQ(groundHeight(Environment::Sea, 123.0f, -45.0f), 0.0f);
}

// Height of a ground mesh's surface over (x, z), from the triangle holding it seen from above
// (NaN where none does).
float surfaceAt(const Mesh& m, float x, float z) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]],
                        c = m.vertices[m.indices[t + 2]];
        // Twice the signed area in the xz plane. Dividing by it makes the weights come out the
        // same for either winding. With a, b, c at (0, 0), (1, 0), (0, 1) and the point (0.25,
        // 0.25), wb and wc are 0.25 and a keeps the other 0.5. An upright triangle has area 0; its
        // weights are then infinite or NaN and fail the test below.
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        const float wb = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / area;
        const float wc = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / area;
        constexpr float kOn = -1e-4f;  // points on an edge belong to both sides
        if (wb >= kOn && wc >= kOn && wb + wc <= 1.0f - kOn)
            return a.y + wb * (b.y - a.y) + wc * (c.y - a.y);
    }
    return std::nanf("");
}

TEST(ProceduralMeshes, AFarGroundTileIsCoarserInsideButMeetsAFullNeighbourAlongEveryEdge) {
    // With this size and centre the tile's edges fall on multiples of 1125: x from 0 to 1125 and z
    // from -2250 to -1125.
    constexpr float kSize = 1125.0f;
    const glm::vec2 centre(562.5f, -1687.5f);
    for (const Environment e : {Environment::Green, Environment::Desert}) {
        SCOPED_TRACE(environmentSceneName(e));
        const auto full = makeGroundTile(e, centre, kSize, 8);
        const auto coarse = makeGroundTile(e, centre, kSize, 8, 4);
        expectSound(*coarse, "coarse ground");
        // The saving has to come from the inside, since the border must still match the full tile.
        EXPECT_LT(coarse->triangleCount(), full->triangleCount() / 3);
        // Seen from above it covers the square once: every triangle faces up, and their
        // areas add up to the square's.
        double covered = 0.0;
        for (std::size_t t = 0; t + 2 < coarse->indices.size(); t += 3) {
            const glm::vec3 a = coarse->vertices[coarse->indices[t]],
                            b = coarse->vertices[coarse->indices[t + 1]],
                            c = coarse->vertices[coarse->indices[t + 2]];
            // The y part of the cross product is twice the triangle's area seen from above, and is
            // positive when it faces up; half of it is added to the sum.
            const float up = glm::cross(b - a, c - a).y;
            ASSERT_GT(up, 0.0f) << "triangle " << t / 3;
            covered += 0.5 * up;
        }
        // The square is 1125 * 1125 = 1265625. With no triangle facing down, an overlap cannot be
        // cancelled by a negative area and would push the sum above this.
        EXPECT_NEAR(covered, double(kSize) * kSize, 1.0);
        // Along the edges it stands exactly where the full tile does (between grid points,
        // too), so no gap opens at a seam; inside it may not.
        const glm::vec2 lo = centre - 0.5f * kSize;
        float inside = 0.0f;
        // 37 divides neither the tile nor its cells, so nearly all samples fall between grid
        // points, where a gap would show.
        for (float s = 0.0f; s <= kSize; s += 37.0f) {
            for (const glm::vec2 p : {lo + glm::vec2(s, 0.0f), lo + glm::vec2(0.0f, s),
                                      lo + glm::vec2(s, kSize), lo + glm::vec2(kSize, s)}) {
                const float want = surfaceAt(*full, p.x, p.y);
                // NaN here means that the sample missed the full tile altogether, which would
                // otherwise look like a difference in height.
                ASSERT_FALSE(std::isnan(want)) << p.x << ", " << p.y;
                EXPECT_NEAR(surfaceAt(*coarse, p.x, p.y), want, 1e-3f) << p.x << ", " << p.y;
            }
            // A row across the inside, 506.25 from the edge. It is there to find a difference:
            // without one, a coarse tile that was merely the full one again would pass the edge
            // checks.
            const glm::vec2 q = lo + glm::vec2(s, 0.45f * kSize);
            inside = std::max(inside,
                              std::abs(surfaceAt(*coarse, q.x, q.y) - surfaceAt(*full, q.x, q.y)));
        }
        EXPECT_GT(inside, 0.5f) << "the inside is drawn coarser";
    }
    // A coarseness that does not divide the cells leaves the tile in full.
    EXPECT_EQ(makeGroundTile(Environment::Green, centre, kSize, 8, 3)->triangleCount(),
              makeGroundTile(Environment::Green, centre, kSize, 8)->triangleCount());
}

TEST(Meshes, ValidityCatchesBrokenArrays) {
    Mesh m;
    // The smallest valid mesh, one triangle, is then broken in one way at a time.
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    EXPECT_TRUE(m.valid());
    // Three vertices allow the indices 0 to 2.
    m.indices = {0, 1, 3};
    std::string why;
    EXPECT_FALSE(m.valid(&why));
    EXPECT_EQ(why, "index out of range");
    // Two indices do not make a whole triangle.
    m.indices = {0, 1};
    EXPECT_FALSE(m.valid());
    // The indices are put right again, so the colours alone are at fault: one for three vertices.
    // The first check had none at all, which is allowed.
    m.indices = {0, 1, 2};
    m.colors = {colors::red};
    EXPECT_FALSE(m.valid());
}

// ---------------------------------------------------------------- materials

TEST(Materials, PropertiesKeywordsAndTextureOffsets) {
    Material m("PostProcess");
    m.enableKeyword("BLOOM");
    m.enableKeyword("BLUR");
    m.disableKeyword("BLUR");
    EXPECT_TRUE(m.isKeywordEnabled("BLOOM"));
    EXPECT_FALSE(m.isKeywordEnabled("BLUR"));
    m.setFloat(Shader::propertyToID("_BlurAmount"), 0.6f);
    EXPECT_FLOAT_EQ(m.getFloat("_BlurAmount"), 0.6f) << "names and ids reach the same property";
    // The second argument is what comes back for a property that was not set.
    EXPECT_FLOAT_EQ(m.getFloat("_Missing", 7.0f), 7.0f);
    m.setColor("_BloomColor", colors::red);
    EXPECT_EQ(m.getColor("_BloomColor"), colors::red);
    // Offset and scale are set by different routes, one by the main texture's own call and one by
    // name; neither may overwrite the other.
    m.setMainTextureOffset({0.25f, 0.0f});
    m.setTextureScale("_MainTex", {2.0f, 3.0f});
    EXPECT_EQ(m.mainTextureOffset(), glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(m.getTextureScale("_MainTex"), glm::vec2(2.0f, 3.0f));
    auto tex = std::make_shared<Texture2D>(2, 2);
    m.setTexture("_BlurTex", tex);
    EXPECT_EQ(m.getTexture("_BlurTex"), tex);
    // Setting null clears the slot, and reading it then gives null.
    m.setTexture("_BlurTex", nullptr);
    EXPECT_EQ(m.getTexture("_BlurTex"), nullptr);
}

TEST(Materials, RendererOwnMaterialIsACopyMadeOnFirstUse) {
    Engine engine;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    auto shared = std::make_shared<Material>("Lit");
    engine.buildScope([&] {
        a = engine.createObject("A")->addComponent<MeshRenderer>(makeCubeMesh(), shared);
        b = engine.createObject("B")->addComponent<MeshRenderer>(makeCubeMesh(), shared);
    });
    // Compared by address: until material() is called, the renderer draws the shared object
    // itself.
    EXPECT_EQ(a->drawnMaterial(), shared.get());
    // Calling material() is what makes the copy, so the colour goes to this renderer alone.
    a->material().setColor(colors::red);
    EXPECT_EQ(shared->color(), colors::white) << "the shared material is untouched";
    EXPECT_EQ(a->drawnMaterial()->color(), colors::red);
    EXPECT_EQ(b->drawnMaterial(), shared.get());
    // Swapping the shared material drops the stale copy.
    auto other = std::make_shared<Material>("Unlit");
    // sharedMaterial is a plain field, so nothing runs on the assignment; the change has to be
    // noticed when the drawn material is next asked for.
    a->sharedMaterial = other;
    EXPECT_EQ(a->drawnMaterial(), other.get());
}

TEST(Textures, PixelsReadBackAndClampAtTheEdges) {
    Texture2D t(4, 2, colors::black);
    t.setPixel(3, 1, colors::red);
    t.setPixel(9, 9, colors::green);  // ignored: outside
    EXPECT_EQ(t.getPixel(3, 1), colors::red);
    // (50, 50) clamps to (3, 1) on this 4x2 texture. Red there also shows that the write to (9, 9)
    // was dropped and not clamped, or the pixel would be green.
    EXPECT_EQ(t.getPixel(50, 50), colors::red) << "reads clamp to the nearest edge pixel";
    const std::uint64_t v = t.version();
    t.apply();
    EXPECT_GT(t.version(), v);
    Texture3D lut(16, 16, 16);
    // Three different coordinates, so mixed-up axes would not go unnoticed.
    lut.setPixel(15, 0, 3, colors::blue);
    EXPECT_EQ(lut.getPixel(15, 0, 3), colors::blue);
}

TEST(Textures, TemporariesAreReusedBySize) {
    auto a = RenderTexture::getTemporary(64, 32);
    // Released first, or the next request could not be given the same texture.
    RenderTexture::releaseTemporary(a);
    auto b = RenderTexture::getTemporary(64, 32);
    EXPECT_EQ(a, b);
    auto c = RenderTexture::getTemporary(32, 32);
    EXPECT_NE(b, c);
    // Both go back, so the test leaves no temporary in use.
    RenderTexture::releaseTemporary(b);
    RenderTexture::releaseTemporary(c);
}

TEST(Headless, GraphicsDoNothingButVideoTimeRuns) {
    Engine engine;
    VideoPlayer* v = nullptr;
    engine.buildScope([&] {
        v = engine.createObject("Video")->addComponent<VideoPlayer>();
        v->length = 1.0f;
        v->targetTexture = std::make_shared<RenderTexture>(16, 16);
    });
    EXPECT_FALSE(Graphics::available());
    // Without a GPU a read-back gives null, so callers have to check for it.
    EXPECT_EQ(Graphics::readPixels(*v->targetTexture), nullptr);
    HeadlessBackend backend(engine);
    EXPECT_TRUE(v->isPlaying());
    // 30 frames at 60 a second are 0.5 s of video.
    backend.run(30);
    EXPECT_NEAR(v->time(), 0.5, 1e-6);
    // 70 frames in all are about 1.17 s, past the length of 1 s.
    backend.run(40);
    EXPECT_FALSE(v->isPlaying()) << "a non-looping intro ends";
    // Hiding and showing happen with no frame between them, so the restart must come from the
    // activation itself and the time is exactly at the start.
    v->gameObject().setActive(false);
    v->gameObject().setActive(true);
    EXPECT_TRUE(v->isPlaying()) << "shown again, it plays from the start";
    EXPECT_NEAR(v->time(), 0.0, 1e-9);
}

}  // namespace
}  // namespace kes
