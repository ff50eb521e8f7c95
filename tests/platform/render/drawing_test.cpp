// Drawing under SDL's offscreen driver, judged by reading the window's pixels.
#include <cmath>

#include <glm/gtx/string_cast.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/GlFixture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessEffect.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/SkyDome.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiPainter.h"

namespace kes::test {

namespace {

const Color kSky = rgb(0x5aa0e6);

// A camera at the origin looking along +Z over a plain background.
Camera* addCamera(Engine& e, Color background, std::shared_ptr<RenderTexture> target = nullptr) {
    GameObject* o = e.createObject("Camera");
    auto* c = o->addComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = background;
    c->targetTexture = std::move(target);
    return c;
}

// A cube 5 m ahead, lit head-on by a white sun with no ambient light, so it shows its own colour.
void addLitCube(Engine& e, Color color) {
    RenderSettings::reset();
    RenderSettings::ambientLight = colors::black;
    GameObject* cube = e.createObject("Cube");
    cube->transform().setPosition({0, 0, 5});
    cube->addComponent<MeshRenderer>(makeCubeMesh(color), std::make_shared<Material>("Lit"));
    GameObject* sun = e.createObject("Sun");
    sun->addComponent<Light>();  // shines along +Z, onto the face toward the camera
}

class Drawing : public GlFixture {
protected:
    void TearDown() override {
        GlFixture::TearDown();
        RenderSettings::reset();
    }
};

}  // namespace

TEST_F(Drawing, SkyAtTheTopAndTheLitMeshAtTheCentre) {
    engine->buildScope([&] {
        addCamera(*engine, kSky);
        addLitCube(*engine, colors::red);
    });
    draw();
    EXPECT_GT(share(0, kHeight - 10, kWidth, kHeight, kSky), 0.99f);
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), colors::red))
        << glm::to_string(pixel(kWidth / 2, kHeight / 2));
    // The cube is a metre wide at 5 m: it covers the middle, not the edges.
    EXPECT_TRUE(near(pixel(4, kHeight / 2), kSky));
}

// The window's backend shows the last frame from this hook; whatever the frame draws must
// come after it, or it would land in the frame being shown.
TEST_F(Drawing, TheLastFrameIsShownOnceAFrameBeforeAnythingOfTheNextIsDrawn) {
    auto* rs = engine->system<RenderSystem>();
    ASSERT_NE(rs, nullptr);
    std::vector<int> drawsWhenShown;
    rs->setBeforeDrawing([&] { drawsWhenShown.push_back(rs->renderer()->drawCalls()); });
    Camera* c = nullptr;
    engine->buildScope([&] {
        c = addCamera(*engine, kSky);
        c->clearFlags = CameraClear::Skybox;
        c->skybox = makeSkyMaterial(Environment::Sea);
        addLitCube(*engine, colors::red);
        buildEnvironment(*engine, Environment::Sea, 400.0f);
    });
    draw(2);
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), colors::red));
    // A frame with no camera only clears the window, and still shows the last one first.
    c->gameObject().setActive(false);
    draw();
    EXPECT_EQ(drawsWhenShown, (std::vector<int>{0, 0, 0}));
}

TEST_F(Drawing, SkyMaterialShadesFromTheTopColourToTheHorizon) {
    engine->buildScope([&] {
        Camera* c = addCamera(*engine, colors::black);
        c->clearFlags = CameraClear::Skybox;
        auto sky = std::make_shared<Material>("Sky");
        sky->setColor("_TopColor", rgb(0x0000ff));
        sky->setColor("_HorizonColor", rgb(0xffffff));
        sky->setColor("_BottomColor", rgb(0x00ff00));
        sky->setColor("_SunColor", colors::black);
        sky->setVector("_SunDirection", glm::vec4(0, 1, 0, 0));
        c->skybox = sky;
        c->transform().setEulerAngles({-40.0f, 0.0f, 0.0f});  // looking up
    });
    draw();
    const Color top = pixel(kWidth / 2, kHeight - 2), low = pixel(kWidth / 2, 2);
    EXPECT_GT(top.b - top.r, 0.3f) << "high in the sky is blue";
    EXPECT_GT(low.r, top.r + 0.2f) << "nearer the horizon is paler";
}

TEST_F(Drawing, EveryPixelOfTheSkyShowsTheColourOfItsDirection) {
    // Straight up and down, along the horizon, into the sun's disc and glow, and turned and
    // rolled; under each environment's sky and one whose sun stands overhead.
    SkyLook overhead = skyLookOf(*makeSkyMaterial(Environment::Green));
    overhead.sunDirection = {0, 1, 0};
    auto overheadSky = std::make_shared<Material>("Sky");
    overheadSky->setColor("_TopColor", Color(overhead.top, 1.0f));
    overheadSky->setColor("_HorizonColor", Color(overhead.horizon, 1.0f));
    overheadSky->setColor("_BottomColor", Color(overhead.bottom, 1.0f));
    overheadSky->setColor("_SunColor", Color(overhead.sun, 1.0f));
    overheadSky->setVector("_SunDirection", glm::vec4(overhead.sunDirection, 0.0f));
    const std::shared_ptr<Material> skies[] = {makeSkyMaterial(Environment::Sea),
                                               makeSkyMaterial(Environment::Green),
                                               makeSkyMaterial(Environment::Desert), overheadSky};
    struct View {
        const char* what;
        glm::vec3 euler;  // pitch, yaw, roll in degrees
        bool atTheSun;    // looking straight at the sun instead
    } views[] = {{"up", {-90, 0, 0}, false},        {"down", {90, 0, 0}, false},
                 {"the horizon", {0, 0, 0}, false}, {"the horizon behind", {0, 180, 0}, false},
                 {"rolled", {-35, -60, 20}, false}, {"the sun", {0, 0, 0}, true}};
    for (const auto& sky : skies) {
        const SkyLook look = skyLookOf(*sky);
        for (const View& v : views) {
            Camera* c = nullptr;
            engine->buildScope([&] {
                c = addCamera(*engine, colors::black);
                c->clearFlags = CameraClear::Skybox;
                c->skybox = sky;
                if (v.atTheSun)
                    c->transform().setRotation(
                        lookRotation(look.sunDirection, std::abs(look.sunDirection.y) > 0.9f
                                                            ? glm::vec3(0, 0, 1)
                                                            : glm::vec3(0, 1, 0)));
                else
                    c->transform().setEulerAngles(v.euler);
            });
            draw();
            // The largest difference, in steps of the display, between a pixel and the sky's
            // colour along the ray through the pixel's centre.
            float worst = 0.0f;
            glm::ivec2 at{0};
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const glm::vec3 dir = c->screenPointToRay({x + 0.5f, y + 0.5f}).direction;
                    const glm::vec3 want = glm::min(skyColour(look, dir), glm::vec3(1.0f));
                    const glm::vec3 off = glm::abs(glm::vec3(pixel(x, y)) - want) * 255.0f;
                    if (std::max({off.r, off.g, off.b}) > worst)
                        worst = std::max({off.r, off.g, off.b}), at = {x, y};
                }
            EXPECT_LE(worst, 3.0f) << v.what << " under " << glm::to_string(look.top) << ": off at "
                                   << glm::to_string(at);
            clearWorld();
        }
    }
}

TEST_F(Drawing, TheSkyAndTheSunStayBehindWhatIsOpaque) {
    // A red cube right in front of the desert's sun: the disc and its glow do not shine
    // through it, while the sky round it still shows.
    const auto sky = makeSkyMaterial(Environment::Desert);
    const SkyLook look = skyLookOf(*sky);
    Camera* c = nullptr;
    engine->buildScope([&] {
        c = addCamera(*engine, colors::black);
        c->clearFlags = CameraClear::Skybox;
        c->skybox = sky;
        c->transform().setRotation(lookRotation(look.sunDirection));
        GameObject* cube = engine->createObject("Cube");
        cube->transform().setPosition(look.sunDirection * 5.0f);
        cube->addComponent<MeshRenderer>(makeCubeMesh(colors::red),
                                         std::make_shared<Material>("Unlit"));
    });
    draw();
    for (const glm::ivec2 p :
         {glm::ivec2(kWidth / 2, kHeight / 2), glm::ivec2(kWidth / 2 + 8, kHeight / 2 - 6)})
        EXPECT_TRUE(near(pixel(p.x, p.y), colors::red, 1.5f / 255))
            << glm::to_string(p) << ": " << glm::to_string(pixel(p.x, p.y));
    const glm::vec3 edge = glm::min(
        skyColour(look, c->screenPointToRay({4.5f, kHeight / 2 + 0.5f}).direction), glm::vec3(1));
    EXPECT_TRUE(near(pixel(4, kHeight / 2), Color(edge, 1.0f), 3.0f / 255));
}

TEST(SkyMeshes, AWildLookStillGivesSoundBoundedMeshes) {
    // A blinding sun, colours that are not numbers, and a sun straight below.
    SkyLook blinding = skyLookOf(*makeSkyMaterial(Environment::Sea));
    blinding.sun = glm::vec3(1e6f);
    SkyLook broken = blinding;
    broken.top = glm::vec3(std::nanf(""));
    broken.sun = glm::vec3(std::nanf(""));
    SkyLook below = skyLookOf(*makeSkyMaterial(Environment::Desert));
    below.sunDirection = {0, -1, 0};
    for (const SkyLook& look : {blinding, broken, below})
        for (const SkyMesh& mesh : {skyDomeMesh(look), sunMesh(look)}) {
            EXPECT_LT(mesh.vertices.size(), 20000u);
            EXPECT_EQ(mesh.indices.size() % 3, 0u);
            for (const std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
            for (const SkyVertex& v : mesh.vertices)
                ASSERT_NEAR(glm::length(v.direction), 1.0f, 1e-4f);
        }
    EXPECT_FALSE(skyDomeMesh(blinding).indices.empty());
    EXPECT_FALSE(sunMesh(below).indices.empty());
}

TEST(WaveTexture, RepeatsWithoutASeamAndSpansEachWaveTrain) {
    const auto waves = makeWaveTexture();
    ASSERT_EQ(waves->wrap, TextureWrap::Repeat);
    const int n = waves->width();
    // Across the wrap a channel steps no further than between any two neighbours inside.
    for (int c = 0; c < 3; ++c) {
        int inside = 0, seam = 0, lo = 255, hi = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                auto at = [&](int x, int y) {
                    return int(
                        waves->data()[(std::size_t(y % n) * n + std::size_t(x % n)) * 4 + c]);
                };
                const int step =
                    std::max(std::abs(at(i + 1, j) - at(i, j)), std::abs(at(i, j + 1) - at(i, j)));
                (i == n - 1 || j == n - 1 ? seam : inside) =
                    std::max(i == n - 1 || j == n - 1 ? seam : inside, step);
                lo = std::min(lo, at(i, j));
                hi = std::max(hi, at(i, j));
            }
        EXPECT_LE(seam, inside) << "channel " << c;
        EXPECT_LT(lo, 10) << "channel " << c;
        EXPECT_GT(hi, 245) << "channel " << c;
    }
}

TEST_F(Drawing, AFarMeshIsDrawnFromItsDistantStandIn) {
    // A red cube whose stand-in is green, at a distance below and above the switch.
    for (const float z : {5.0f, 40.0f}) {
        engine->buildScope([&] {
            addCamera(*engine, colors::black);
            auto cube = makeCubeMesh(colors::red);
            cube->distant = makeCubeMesh(colors::green);
            cube->distantFrom = 10.0f;  // the cube is 1.7 m across: it switches past 17 m
            GameObject* o = engine->createObject("Cube");
            o->transform().setPosition({0, 0, z});
            o->addComponent<MeshRenderer>(cube, std::make_shared<Material>("Unlit"));
        });
        draw();
        const Color want = z < 17.0f ? colors::red : colors::green;
        EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), want))
            << z << " m: " << glm::to_string(pixel(kWidth / 2, kHeight / 2));
        clearWorld();
    }
}

TEST_F(Drawing, AStandInMayHaveAStandInOfItsOwnFartherOut) {
    // Red up close, green past 17 m, blue past 34 m.
    for (const float z : {5.0f, 25.0f, 60.0f}) {
        engine->buildScope([&] {
            addCamera(*engine, colors::black);
            auto cube = makeCubeMesh(colors::red);
            cube->distant = makeCubeMesh(colors::green);
            cube->distantFrom = 10.0f;
            cube->distant->distant = makeCubeMesh(colors::blue);
            cube->distant->distantFrom = 20.0f;
            GameObject* o = engine->createObject("Cube");
            o->transform().setPosition({0, 0, z});
            o->addComponent<MeshRenderer>(cube, std::make_shared<Material>("Unlit"));
        });
        draw();
        const Color want = z < 17.0f ? colors::red : z < 34.0f ? colors::green : colors::blue;
        EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), want))
            << z << " m: " << glm::to_string(pixel(kWidth / 2, kHeight / 2));
        clearWorld();
    }
}

TEST_F(Drawing, AMeshWhollyPastTheFogsEndIsDrawnFromItsCoarsestStandIn) {
    // A cube whose stand-ins switch far out, the last of them a single triangle; in a fog
    // ending at 30 m. The vertices sent tell which was drawn.
    auto triangle = std::make_shared<Mesh>();
    triangle->vertices = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    triangle->indices = {0, 1, 2};
    struct Case {
        float z;
        FogMode fog;
        std::int64_t sent;
    };
    const Case cases[] = {
        {20.0f, FogMode::Linear, 36},      // in the fog, nearer than any switch
        {29.5f, FogMode::Linear, 36},      // its far side is still short of the end
        {40.0f, FogMode::Linear, 3},       // wholly past the end
        {40.0f, FogMode::Exponential, 36}  // a fog without an end
    };
    for (const Case& c : cases) {
        RenderSettings::fog = true;
        RenderSettings::fogMode = c.fog;
        RenderSettings::fogStartDistance = 10.0f;
        RenderSettings::fogEndDistance = 30.0f;
        engine->buildScope([&] {
            addCamera(*engine, colors::black);
            auto cube = makeCubeMesh(colors::red);
            cube->distant = makeCubeMesh(colors::green);
            cube->distantFrom = 100.0f;
            cube->distant->distant = triangle;
            cube->distant->distantFrom = 1000.0f;
            GameObject* o = engine->createObject("Cube");
            o->transform().setPosition({0, 0, c.z});
            o->addComponent<MeshRenderer>(cube, std::make_shared<Material>("Unlit"));
        });
        draw();
        EXPECT_EQ(backend->renderer()->lastFrameStats().verticesSent, c.sent) << c.z << " m";
        clearWorld();
    }
    RenderSettings::reset();
}

TEST_F(Drawing, AtHalfRenderScaleTheWorldStillFillsTheWindow) {
    RenderSettings::renderScale = 0.5f;
    engine->buildScope([&] {
        addCamera(*engine, kSky);
        addLitCube(*engine, colors::red);
    });
    draw();
    RenderSettings::renderScale = 1.0f;
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), colors::red))
        << glm::to_string(pixel(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(near(pixel(4, kHeight / 2), kSky));
    EXPECT_TRUE(near(pixel(kWidth - 3, kHeight - 3), kSky)) << "the picture reaches every edge";
}

TEST_F(Drawing, CamerasWithSkiesOfTheirOwnEachShowTheirs) {
    // Left half under the sea's sky, right half under the desert's, drawn in turn each frame.
    const auto sea = makeSkyMaterial(Environment::Sea),
               desert = makeSkyMaterial(Environment::Desert);
    engine->buildScope([&] {
        for (int i = 0; i < 2; ++i) {
            Camera* c = addCamera(*engine, colors::black);
            c->clearFlags = CameraClear::Skybox;
            c->skybox = i == 0 ? sea : desert;
            c->rect = {0.5f * float(i), 0.0f, 0.5f, 1.0f};
            c->transform().setEulerAngles({-30.0f, 0.0f, 0.0f});
        }
    });
    for (int frame = 0; frame < 2; ++frame) {
        draw();
        const glm::vec3 up = glm::normalize(
            glm::vec3(0.0f, std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))));
        for (int i = 0; i < 2; ++i) {
            const glm::vec3 want =
                glm::min(skyColour(skyLookOf(i == 0 ? *sea : *desert), up), glm::vec3(1.0f));
            const Color got = pixel(kWidth / 4 + i * kWidth / 2, kHeight / 2);
            EXPECT_NEAR(got.r, want.r, 3.0f / 255) << "camera " << i;
            EXPECT_NEAR(got.b, want.b, 3.0f / 255) << "camera " << i;
        }
    }
}

TEST_F(Drawing, MeshesFaceOutwardSoBackFacesAreCulledNotFrontOnes) {
    // A single-sided ground seen from above must show; from below it must not.
    for (const bool above : {true, false}) {
        engine->buildScope([&] {
            Camera* c = addCamera(*engine, colors::black);
            c->transform().setPosition({0, above ? 10.0f : -10.0f, 0});
            c->transform().setEulerAngles({above ? 90.0f : -90.0f, 0, 0});
            auto m = std::make_shared<Material>("Unlit");
            engine->createObject("Ground")->addComponent<MeshRenderer>(
                makePlaneMesh(100.0f, colors::green), m);
        });
        draw();
        EXPECT_EQ(near(pixel(kWidth / 2, kHeight / 2), colors::green), above)
            << (above ? "above" : "below");
        clearWorld();
    }
}

TEST_F(Drawing, ImageFillCoversItsShareOfTheRect) {
    struct Case {
        FillMethod method;
        int origin;
        // Box (screen pixels) that must be filled and one that must stay empty.
        int fx0, fy0, fx1, fy1, ex0, ey0, ex1, ey1;
    };
    // The image spans x 60..260, y 40..140 on a 320 x 180 window.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 62, 42, 158, 138, 162, 42, 258, 138},
        {FillMethod::Horizontal, 1, 162, 42, 258, 138, 62, 42, 158, 138},
        {FillMethod::Vertical, 0, 62, 42, 258, 88, 62, 92, 258, 138},
        // Half a sweep clockwise from the top fills the right half.
        {FillMethod::Radial360, 2, 162, 42, 258, 138, 62, 42, 158, 138},
    };
    for (const Case& c : cases) {
        Image* img = nullptr;
        engine->buildScope([&] {
            addCamera(*engine, colors::black);
            GameObject* canvas = ui::canvas(*engine, "Canvas", 0, {320, 180});
            img = ui::fillImage(canvas, "Fill", ui::at({0, 0}, {60, 40}, {200, 100}), c.method,
                                0.5f, colors::white);
            img->fillOrigin = c.origin;
        });
        draw();
        EXPECT_GT(share(c.fx0, c.fy0, c.fx1, c.fy1, colors::white), 0.97f)
            << int(c.method) << "/" << c.origin;
        EXPECT_LT(share(c.ex0, c.ey0, c.ex1, c.ey1, colors::white), 0.03f)
            << int(c.method) << "/" << c.origin;
        clearWorld();
    }
}

TEST_F(Drawing, PicturesWithEmptyPartsDrawOnlyTheRestYetGiveTheSamePixels) {
    // Each picture that says where it is empty, at sizes that magnify and shrink it, drawn as
    // it says and then as the full square (a copy that says nothing), over a coloured
    // background. Large ones must cover at most this share of the square.
    struct Case {
        std::shared_ptr<Sprite> picture;
        float largeShare;
    };
    const Color background = rgb(0x3a6ea5);
    for (const Case& c : {Case{ringSprite(), 0.5f}, Case{circleSprite(), 0.9f},
                          Case{Sprite::brackets(64, 5, 20, "brackets"), 0.3f}})
        for (const float size : {24.0f, 40.0f, 57.0f, 90.0f, 120.0f, 170.0f}) {
            auto square = std::make_shared<Sprite>(*c.picture);
            square->innerRadius = square->outerRadius = 0.0f;
            square->bracketLine = square->bracketArm = 0.0f;
            std::vector<std::uint8_t> drawn[2];
            float area[2] = {0, 0};
            for (int pass = 0; pass < 2; ++pass) {
                Image* img = nullptr;
                engine->buildScope([&] {
                    addCamera(*engine, background);
                    GameObject* canvas = ui::canvas(*engine, "Canvas", 0, {320, 180});
                    img = ui::image(canvas, "Picture", ui::at({0, 0}, {70.3f, 4.6f}, {size, size}),
                                    pass ? square : c.picture, rgb(0xf0e0c0, 0.8f));
                });
                draw();
                drawn[pass] = pixels;
                UiPainter painter;
                img->paint(painter);
                for (const UiBatch& b : painter.batches())
                    for (std::size_t k = 0; k + 2 < b.vertices.size(); k += 3) {
                        const glm::vec2 a = b.vertices[k].position, e = b.vertices[k + 1].position,
                                        f = b.vertices[k + 2].position;
                        area[pass] +=
                            std::abs((e.x - a.x) * (f.y - a.y) - (f.x - a.x) * (e.y - a.y)) / 2;
                    }
                clearWorld();
            }
            const std::string name = c.picture->name;
            int worst = 0;
            for (std::size_t i = 0; i < drawn[0].size(); ++i)
                worst = std::max(worst, std::abs(int(drawn[0][i]) - int(drawn[1][i])));
            // Other triangles interpolate the same texture coordinates a hair differently.
            EXPECT_LE(worst, 2) << name << " at " << size;
            EXPECT_NEAR(area[1], size * size, 0.01f * size * size);
            // Small ones keep a wide edge for the coarser mip level; none covers more.
            EXPECT_LE(area[0], area[1] * 1.001f) << name << " at " << size;
            if (size >= 90.0f) {
                EXPECT_LT(area[0], c.largeShare * area[1]) << name << " at " << size;
            }
        }
}

TEST_F(Drawing, LabelDrawsInsideItsRectOnly) {
    engine->buildScope([&] {
        addCamera(*engine, colors::black);
        GameObject* canvas = ui::canvas(*engine, "Canvas", 0, {320, 180});
        ui::label(canvas, "Label", ui::at({0, 0}, {40, 60}, {240, 60}), "Kestrovane 1500", 30.0f,
                  colors::white);
    });
    draw();
    const float inside = 1.0f - share(40, 60, 280, 120, colors::black, 0.02f);
    EXPECT_GT(inside, 0.08f) << "glyphs cover part of the rect";
    EXPECT_LT(inside, 0.7f) << "and leave gaps between them";
    EXPECT_GT(share(0, 0, kWidth, 55, colors::black, 0.02f), 0.999f);
    EXPECT_GT(share(0, 125, kWidth, kHeight, colors::black, 0.02f), 0.999f);
}

TEST_F(Drawing, PictureOfARenderTextureShowsTheOtherCamerasColours) {
    auto target = std::make_shared<RenderTexture>(64, 64);
    engine->buildScope([&] {
        addCamera(*engine, colors::blue);
        Camera* side = addCamera(*engine, colors::green, target);
        side->transform().setPosition({1000, 0, 0});
        GameObject* canvas = ui::canvas(*engine, "Canvas", 0, {320, 180});
        ui::rawImage(canvas, "Picture", ui::at({0, 0}, {100, 50}, {80, 80}), target);
    });
    draw(2);
    EXPECT_GT(share(102, 52, 178, 128, colors::green), 0.99f);
    EXPECT_GT(share(200, 0, kWidth, kHeight, colors::blue), 0.99f);
    EXPECT_TRUE(target->created());
}

TEST_F(Drawing, PictureOfARenderTextureNothingDrewYetLeavesTheRestOnTheWindow) {
    // Showing the picture makes its image on the GPU mid-frame; what is painted after it
    // must still reach the window.
    auto fresh = std::make_shared<RenderTexture>(64, 64);
    engine->buildScope([&] {
        addCamera(*engine, colors::blue);
        GameObject* canvas = ui::canvas(*engine, "Canvas", 0, {320, 180});
        ui::rawImage(canvas, "Picture", ui::at({0, 0}, {10, 10}, {40, 40}), fresh);
        ui::image(canvas, "After", ui::at({0, 0}, {100, 50}, {80, 80}), nullptr, colors::red);
    });
    draw();
    EXPECT_TRUE(fresh->created());
    EXPECT_GT(share(102, 52, 178, 128, colors::red), 0.99f);
    EXPECT_GT(share(200, 0, kWidth, kHeight, colors::blue), 0.99f);
}

namespace {
// Darkens the corners through the post-processing material's composite pass.
class Vignette : public PostProcessEffect {
public:
    Material material{"PostProcess"};
    int calls = 0;
    Vignette() {
        material.setColor("_VignetteColor", colors::black);
        material.setFloat("_VignetteAmount", 0.5f);
        material.setFloat("_VignetteSoftness", 0.45f);
    }
    void onRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        Graphics::blit(source, destination, &material, 1);
    }
};
}  // namespace

TEST_F(Drawing, PostProcessingReplacesTheCamerasImage) {
    Vignette* v = nullptr;
    engine->buildScope([&] {
        Camera* c = addCamera(*engine, colors::white);
        v = c->gameObject().addComponent<Vignette>();
    });
    draw();
    EXPECT_EQ(v->calls, 1);
    EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), colors::white));
    EXPECT_TRUE(near(pixel(1, 1), colors::black));
    v->setEnabled(false);
    draw();
    EXPECT_TRUE(near(pixel(1, 1), colors::white)) << "a disabled effect leaves the image alone";
}

namespace {
// Blurs the image through the post-processing material: a downsampling pass, then the
// composite with BLUR mixing the blurred copy in where the mask is white.
class Blur : public PostProcessEffect {
public:
    Material material{"PostProcess"};
    std::shared_ptr<Texture2D> half;
    void onRenderImage(RenderTexture& source, RenderTexture& destination) override {
        auto small = RenderTexture::getTemporary(source.width() / 8, source.height() / 8);
        Graphics::blit(source, *small, &material, 0);
        half = Graphics::readPixels(*small);
        material.enableKeyword("BLUR");
        material.setTexture("_BlurTex", small);
        Graphics::blit(source, destination, &material, 1);
        material.setTexture("_BlurTex", nullptr);
        RenderTexture::releaseTemporary(small);
    }
};
}  // namespace

TEST_F(Drawing, BlurPassesSoftenAHardEdge) {
    Blur* blur = nullptr;
    engine->buildScope([&] {
        Camera* c = addCamera(*engine, colors::black);
        blur = c->gameObject().addComponent<Blur>();
        RenderSettings::reset();
        RenderSettings::ambientLight = colors::white;
        GameObject* wall = engine->createObject("Wall");
        wall->transform().setPosition({-50, 0, 20});
        wall->addComponent<MeshRenderer>(makeCubeMesh(colors::white),
                                         std::make_shared<Material>("Unlit"));
        wall->transform().setLocalScale({100, 100, 1});
    });
    draw();
    ASSERT_TRUE(blur->half);
    EXPECT_EQ(blur->half->width(), kWidth / 8);
    EXPECT_GT(blur->half->getPixel(2, 10).r, 0.9f) << "the downsampled copy keeps the picture";
    EXPECT_LT(blur->half->getPixel(37, 10).r, 0.1f);
    // Left half white, right half black, with grey in between after the blur.
    EXPECT_GT(pixel(20, 90).r, 0.9f);
    EXPECT_LT(pixel(300, 90).r, 0.1f);
    int greys = 0;
    for (int x = 140; x < 180; ++x) {
        const float v = pixel(x, 90).r;
        greys += v > 0.15f && v < 0.85f;
    }
    EXPECT_GE(greys, 4) << "the edge is soft";
}

TEST_F(Drawing, HigherCanvasesDrawOverLowerOnesAndMasksClip) {
    engine->buildScope([&] {
        addCamera(*engine, colors::black);
        GameObject* low = ui::canvas(*engine, "Low", 0, {320, 180});
        GameObject* high = ui::canvas(*engine, "High", 3, {320, 180});
        // Made first but sorted higher: it must still come out on top.
        ui::panel(high, "Top", ui::at({0, 0}, {100, 60}, {60, 60}), colors::red)->type =
            ImageType::Simple;
        ui::panel(low, "Bottom", ui::at({0, 0}, {80, 40}, {100, 100}), colors::blue)->type =
            ImageType::Simple;
        // A masked box shows only the part inside its mask.
        GameObject* mask = ui::element(low, "Mask", ui::at({0, 0}, {200, 40}, {60, 60}));
        mask->addComponent<RectMask>();
        ui::panel(mask, "Inside", ui::at({0, 0}, {30, 0}, {80, 60}), colors::green)->type =
            ImageType::Simple;
    });
    draw();
    EXPECT_TRUE(near(pixel(130, 90), colors::red));
    EXPECT_TRUE(near(pixel(90, 50), colors::blue));
    EXPECT_TRUE(near(pixel(245, 70), colors::green));
    EXPECT_TRUE(near(pixel(275, 70), colors::black)) << "clipped by the mask";
}

TEST_F(Drawing, CamerasDrawInDepthOrderIntoTheirViewports) {
    engine->buildScope([&] {
        Camera* back = addCamera(*engine, colors::red);
        back->depth = 0;
        Camera* front = addCamera(*engine, colors::green);
        front->depth = 1;
        front->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    });
    draw();
    EXPECT_GT(share(0, 0, kWidth / 2 - 1, kHeight, colors::red), 0.99f);
    EXPECT_GT(share(kWidth / 2 + 1, 0, kWidth, kHeight, colors::green), 0.99f);
}

// An unlit box of `size` metres at `position`, in its own colour.
GameObject* addBox(Engine& e, const char* name, Color color, glm::vec3 position, glm::vec3 size) {
    GameObject* box = e.createObject(name);
    box->transform().setPosition(position);
    box->transform().setLocalScale(size);
    box->addComponent<MeshRenderer>(makeCubeMesh(color), std::make_shared<Material>("Unlit"));
    return box;
}

// On a software renderer a camera that paints a sky turns the depth buffer to its other half
// instead of clearing it. Frame after frame, in either half, what is nearer must hide what
// is farther, and nothing drawn in an earlier frame may hide anything: not the wall right in
// front of the camera last frame, nor the one two frames ago, which lies in this frame's half
// unless the frame between (sky only) set its depth again. A camera that clears to a colour
// must give the same.
TEST_F(Drawing, EveryFrameKeepsItsOwnDepthOrderAndNothingOfTheFramesBefore) {
    for (const bool sky : {true, false}) {
        SCOPED_TRACE(sky ? "sky" : "solid colour");
        GameObject *wall = nullptr, *nearBox = nullptr, *farBox = nullptr;
        engine->buildScope([&] {
            Camera* c = addCamera(*engine, colors::black);
            if (sky) {
                c->clearFlags = CameraClear::Skybox;
                c->skybox = makeSkyMaterial(Environment::Sea);
            }
            wall = addBox(*engine, "Wall", colors::red, {0, 0, 1.5f}, {20, 20, 0.1f});
            nearBox = addBox(*engine, "Near", colors::green, {0, 0, 4}, {0.5f, 0.5f, 0.5f});
            farBox = addBox(*engine, "Far", colors::blue, {0, 0, 8}, {3, 3, 0.5f});
        });
        nearBox->setActive(false);
        farBox->setActive(false);
        draw();
        ASSERT_GT(share(0, 0, kWidth, kHeight, colors::red), 0.99f);
        wall->setActive(false);
        draw();
        EXPECT_EQ(share(0, 0, kWidth, kHeight, colors::red), 0.0f);
        nearBox->setActive(true);
        farBox->setActive(true);
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            draw();
            EXPECT_TRUE(near(pixel(kWidth / 2, kHeight / 2), colors::green))
                << glm::to_string(pixel(kWidth / 2, kHeight / 2));
            EXPECT_TRUE(near(pixel(kWidth / 2 - 20, kHeight / 2), colors::blue))
                << glm::to_string(pixel(kWidth / 2 - 20, kHeight / 2));
        }
        clearWorld();
    }
}

// A camera over part of the window clears only its part, in the half the rest of the
// buffer is in; the whole-window camera with a sky drawn before it turns the buffer every
// frame.
TEST_F(Drawing, ACameraOverPartOfTheWindowDrawsInTheHalfTheWholeWindowOneLeft) {
    engine->buildScope([&] {
        Camera* whole = addCamera(*engine, colors::black);
        whole->clearFlags = CameraClear::Skybox;
        whole->skybox = makeSkyMaterial(Environment::Sea);
        whole->depth = 0;
        Camera* part = addCamera(*engine, colors::red);
        part->depth = 1;
        part->rect = {0.75f, 0.0f, 0.25f, 1.0f};
        addBox(*engine, "Near", colors::green, {0, 0, 4}, {0.5f, 0.5f, 0.5f});
        addBox(*engine, "Far", colors::blue, {0, 0, 8}, {20, 20, 0.5f});
    });
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        draw();
        // Each camera's middle, and 30 pixels to its left.
        for (int x : {kWidth / 2, 7 * kWidth / 8}) {
            EXPECT_TRUE(near(pixel(x, kHeight / 2), colors::green))
                << x << " " << glm::to_string(pixel(x, kHeight / 2));
            EXPECT_TRUE(near(pixel(x - 30, kHeight / 2), colors::blue))
                << x << " " << glm::to_string(pixel(x - 30, kHeight / 2));
        }
    }
}

// Three cameras side by side in thirds of the window. The first clears all of the window at
// once and the other two, over parts no camera drew in yet, clear only their colour; frame
// after frame each keeps its own depth order and nothing of a wall gone since. Their edges
// are rounded alike, so no column between them is left to whatever was there before.
TEST_F(Drawing, CamerasSideBySideShareTheFirstClearAndLeaveNoColumnBetween) {
    const Color backgrounds[3] = {colors::red, colors::green, colors::blue};
    GameObject* wall = nullptr;
    engine->buildScope([&] {
        for (int i = 0; i < 3; ++i) {
            Camera* c = addCamera(*engine, backgrounds[i]);
            c->rect = {float(i) / 3.0f, 0.0f, 1.0f / 3.0f, 1.0f};
            c->depth = float(i);
        }
        wall = addBox(*engine, "Wall", colors::white, {0, 0, 1.5f}, {20, 20, 0.1f});
        addBox(*engine, "Near", colors::yellow, {0, 0, 4}, {0.5f, 0.5f, 0.5f});
        addBox(*engine, "Far", Color(1, 0, 1, 1), {0, 0, 8}, {3, 3, 0.5f});
    });
    draw();
    ASSERT_GT(share(0, 0, kWidth, kHeight, colors::white), 0.99f);
    wall->setActive(false);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        draw();
        for (int i = 0; i < 3; ++i) {
            const int middle = (2 * i + 1) * kWidth / 6;
            EXPECT_TRUE(near(pixel(middle, kHeight / 2), colors::yellow)) << "camera " << i;
            EXPECT_TRUE(near(pixel(middle - 20, kHeight / 2), Color(1, 0, 1, 1))) << "camera " << i;
            EXPECT_TRUE(near(pixel(middle, kHeight - 5), backgrounds[i])) << "camera " << i;
        }
        // 320 / 3 is not whole: the columns where truncated edges left gaps.
        EXPECT_TRUE(near(pixel(2 * kWidth / 3 - 1, kHeight - 5), colors::green));
        EXPECT_TRUE(near(pixel(kWidth - 1, kHeight - 5), colors::blue));
    }
}

TEST_F(Drawing, VideoPlayerDrawsItsAnimationWhileShownAndCanBeReleased) {
    VideoPlayer* video = nullptr;
    engine->buildScope([&] {
        addCamera(*engine, colors::black);
        GameObject* o = engine->createObject("Video");
        video = o->addComponent<VideoPlayer>();
        video->targetTexture = std::make_shared<RenderTexture>(96, 54, false);
        GameObject* canvas = ui::canvas(*engine, "Canvas", 0, {320, 180});
        ui::rawImage(canvas, "Surface", ui::at({0, 0}, {0, 0}, {320, 180}), video->targetTexture);
    });
    draw(90);
    EXPECT_TRUE(video->isPlaying());
    // A second and a half of video at thirty pictures a second.
    EXPECT_NEAR(double(video->targetTexture->drawCount()), 45.0, 2.0);
    EXPECT_LT(share(0, 0, kWidth, kHeight, colors::black, 0.02f), 0.6f)
        << "the title animation is on the surface";
    video->releaseTargetTexture();
    EXPECT_FALSE(video->targetTexture->created());
    video->gameObject().setActive(false);
    const auto drawn = video->targetTexture->drawCount();
    draw(3);
    EXPECT_EQ(video->targetTexture->drawCount(), drawn) << "a hidden player draws nothing";
}

TEST_F(Drawing, EnvironmentsReadAsSkyOverGround) {
    for (Environment e : {Environment::Sea, Environment::Green, Environment::Desert}) {
        engine->buildScope([&] {
            applyEnvironmentLook(e);
            buildEnvironment(*engine, e, 4000.0f);
            Camera* c = addCamera(*engine, colors::black);
            c->clearFlags = CameraClear::Skybox;
            c->transform().setPosition({0, std::max(groundHeight(e, 0, 0), 0.0f) + 30.0f, 0});
            c->transform().setEulerAngles({8.0f, 0, 0});
        });
        draw();
        const Color sky = pixel(kWidth / 2, kHeight - 3), ground = pixel(kWidth / 2, 3);
        EXPECT_GT(sky.b, sky.r) << environmentSceneName(e) << ": the sky is blue";
        if (e == Environment::Green) {
            EXPECT_GT(ground.g, ground.b + 0.1f) << "green hills";
        } else if (e == Environment::Desert) {
            EXPECT_GT(ground.r, ground.b + 0.15f) << "sand";
        } else {
            EXPECT_GT(ground.b, ground.r + 0.15f) << "water";
        }
        clearWorld();
        RenderSettings::reset();
    }
}

}  // namespace kes::test

namespace kes::test {
namespace {

// A picture painted by a function: red on the left half, green on the right.
struct PaintedPicture {
    int paints = 0;
    std::shared_ptr<Texture2D> texture =
        Texture2D::painted(16, 16, colors::clear, [this](Texture2D& t) {
            ++paints;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) t.setPixel(x, y, x < 8 ? colors::red : colors::green);
        });
    PaintedPicture() { texture->filter = TextureFilter::Point; }
};

void showPicture(Engine& e, const std::shared_ptr<Texture2D>& texture) {
    e.buildScope([&] {
        addCamera(e, colors::black);
        GameObject* canvas = ui::canvas(e, "Canvas", 0, {320, 180});
        ui::image(canvas, "Picture", ui::at({0, 0}, {100, 40}, {160, 100}),
                  Sprite::create(texture, glm::vec4(0), "painted"))
            ->type = ImageType::Simple;
    });
}

TEST_F(Drawing, APaintedPictureIsOnTheGpuOnlyAndPaintedAgainForReadersAndANewContext) {
    PaintedPicture pic;
    EXPECT_FALSE(pic.texture->hasPixels()) << "nothing painted before it is needed";
    showPicture(*engine, pic.texture);
    draw();
    EXPECT_TRUE(near(pixel(140, 90), colors::red));
    EXPECT_TRUE(near(pixel(220, 90), colors::green));
    EXPECT_EQ(pic.paints, 1);
    EXPECT_FALSE(pic.texture->hasPixels()) << "the driver holds the uploaded copy";

    // A reader has it painted again; the next frame lets go of that copy.
    EXPECT_TRUE(near(pic.texture->getPixel(3, 3), colors::red));
    EXPECT_TRUE(near(pic.texture->getPixel(12, 3), colors::green));
    EXPECT_EQ(pic.paints, 2);
    draw();
    EXPECT_FALSE(pic.texture->hasPixels());
    EXPECT_TRUE(near(pixel(140, 90), colors::red));

    // A new window and GL context upload it afresh from a new painting.
    TearDown();
    SetUp();
    showPicture(*engine, pic.texture);
    draw();
    EXPECT_TRUE(near(pixel(140, 90), colors::red));
    EXPECT_TRUE(near(pixel(220, 90), colors::green));
    EXPECT_EQ(pic.paints, 3);
}

TEST_F(Drawing, WritingToAPaintedPictureKeepsWhatWasWritten) {
    PaintedPicture pic;
    pic.texture->setPixel(2, 2, colors::blue);  // paints first, then writes over it
    EXPECT_EQ(pic.paints, 1);
    pic.texture->apply();
    showPicture(*engine, pic.texture);
    draw();
    EXPECT_TRUE(pic.texture->hasPixels()) << "no painter can give the written pixels back";
    EXPECT_TRUE(near(pic.texture->getPixel(2, 2), colors::blue));
    EXPECT_TRUE(near(pic.texture->getPixel(3, 3), colors::red));
    EXPECT_TRUE(near(pixel(220, 90), colors::green));
    EXPECT_EQ(pic.paints, 1);
}

TEST_F(Drawing, AWhitePictureShowsItsCoverageAndColoursOnceRepainted) {
    auto texture = std::make_shared<Texture2D>(16, 16, Color(1, 1, 1, 0.5f));
    texture->filter = TextureFilter::Point;
    showPicture(*engine, texture);
    draw();
    EXPECT_TRUE(near(pixel(140, 90), Color(0.5f, 0.5f, 0.5f, 1))) << "half white over black";
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texture->setPixel(x, y, x < 8 ? colors::red : colors::green);
    texture->apply();
    draw();
    EXPECT_TRUE(near(pixel(140, 90), colors::red));
    EXPECT_TRUE(near(pixel(220, 90), colors::green));
}

TEST_F(Drawing, TheIdleShaderCompilerIsLetGoAndAShaderNeededLaterStillDraws) {
    engine->buildScope([&] { addCamera(*engine, colors::black); });
    draw(130);
    EXPECT_FALSE(backend->renderer()->shaderCompilerHeld()) << "nothing compiled for 2 s";
    engine->buildScope([&] { addLitCube(*engine, colors::red); });
    draw();
    EXPECT_TRUE(backend->renderer()->shaderCompilerHeld());
    EXPECT_TRUE(near(pixel(160, 90), colors::red));
}

TEST_F(Drawing, AShaderVariantIdleFor10sIsLetGoAndBuiltAgainWhenNeeded) {
    engine->buildScope([&] { addCamera(*engine, colors::black); });
    engine->buildScope([&] { addLitCube(*engine, colors::red); });
    draw();
    const std::size_t withCube = backend->renderer()->programCount();
    GameObject* cube = engine->find("Cube");
    ASSERT_NE(cube, nullptr);
    cube->setActive(false);
    draw(11 * 60);
    const std::size_t idle = backend->renderer()->programCount();
    EXPECT_LT(idle, withCube) << "the cube's variant went";
    cube->setActive(true);
    draw();
    EXPECT_EQ(backend->renderer()->programCount(), idle + 1);
    EXPECT_TRUE(near(pixel(160, 90), colors::red));
}

}  // namespace
}  // namespace kes::test
