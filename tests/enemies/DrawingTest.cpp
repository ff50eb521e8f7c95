// What the player sees: target markers and blasts drawn through the real renderer on the
// offscreen driver, read back as pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "enemies/Blast.h"
#include "enemies/MarkerHud.h"
#include "enemies/Target2.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiFactory.h"

using namespace kes;

namespace {

class EnemyDrawing : public ::testing::Test {
protected:
    static constexpr int kWidth = 640, kHeight = 360;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        store = KeyValueStore::inMemory();
        engine = std::make_unique<Engine>();
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.audio = false;
        o.fixedFrameTime = 1.0 / 60.0;
        backend = std::make_unique<SdlBackend>(*engine, o);
        std::string why;
        if (!backend->open(&why)) GTEST_SKIP() << "no GL context: " << why;
        engine->buildScope([&] {
            GameObject* eye = engine->createObject("Main Camera");
            eye->setTag("MainCamera");
            auto* camera = eye->addComponent<Camera>();
            camera->clearFlags = CameraClear::SolidColor;
            camera->backgroundColor = colors::black;
            buildMarkerHud(*engine, ui::canvas(*engine, "HUD", 1));
        });
    }
    void TearDown() override {
        if (engine) engine->shutdown();
        backend.reset();
        engine.reset();
    }
    void target(glm::vec3 at) {
        engine->buildScope([&] {
            GameObject* o = engine->createObject("Enemy");
            o->transform().setPosition(at);
            o->addComponent<Target2>();
        });
    }
    void draw(int frames) {
        for (int i = 0; i < frames; ++i) {
            backend->frame();
            if (i + 1 < frames) backend->present();
        }
        pixels = backend->readPixels(&width, &height);
        backend->present();
    }
    // Pixel at x from the left, y from the bottom.
    Color pixel(int x, int y) const {
        const auto* p = &pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
        return Color(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    int count(int x0, int y0, int x1, int y1, bool (*test)(Color)) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(pixel(x, y));
        return n;
    }
    static bool markerRed(Color c) { return c.r > 0.7f && c.g < 0.3f && c.b < 0.3f; }
    static bool labelGreen(Color c) { return c.g > 0.6f && c.r < 0.4f && c.b < 0.4f; }
    static bool fiery(Color c) { return c.r > 0.8f && c.g > 0.3f; }

    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlBackend> backend;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(EnemyDrawing, AnEnemyAheadIsFramedByARedBoxWithAGreenDistanceBelow) {
    target({0, 0, 120});
    draw(2);
    ASSERT_EQ(width, kWidth);
    // The box is 28 pixels across at this size, centred on the screen.
    EXPECT_GT(count(306, 166, 334, 194, markerRed), 20);
    EXPECT_EQ(count(316, 176, 324, 184, markerRed), 0) << "the box leaves its target visible";
    EXPECT_GT(count(290, 140, 350, 166, labelGreen), 5);
    EXPECT_EQ(count(0, 0, kWidth, kHeight, markerRed), count(306, 166, 334, 194, markerRed));
}

TEST_F(EnemyDrawing, AnEnemyBehindAndLeftGetsAnArrowAtTheLeftEdge) {
    target({-40, 0, -100});  // the mirror puts it on the left
    draw(2);
    // The arrow rectangle's left side lies at 0.05 of the width.
    EXPECT_GT(count(18, 168, 46, 192, markerRed), 20);
    EXPECT_EQ(count(100, 0, kWidth, kHeight, markerRed), 0);
}

TEST_F(EnemyDrawing, ABlastFlashesBrightWhereItGoesOff) {
    spawnBlast(*engine, {0, 0, 60});
    draw(6);
    EXPECT_GT(count(300, 160, 340, 200, fiery), 400);
    draw(60 * 4);
    EXPECT_EQ(count(300, 160, 340, 200, fiery), 0) << "burnt out, smoke fading";
}

}  // namespace
