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
#include "platform/render/GlFixture.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiFactory.h"

using namespace kes;

namespace {

class EnemyDrawing : public test::GlFixture {
protected:
    static constexpr int kWidth = 640, kHeight = 360;

    // The pixel positions in the tests are worked out for this window size, so it is set in the
    // constructor, before SetUp starts the drawing.
    EnemyDrawing() {
        windowWidth = kWidth;
        windowHeight = kHeight;
    }
    void SetUp() override {
        store = KeyValueStore::inMemory();
        GlFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the code
        // below would go on to use an engine that may not be there.
        if (IsSkipped()) return;
        engine->buildScope([&] {
            GameObject* eye = engine->createObject("Main Camera");
            eye->setTag("MainCamera");
            auto* camera = eye->addComponent<Camera>();
            // A plain black background passes none of the colour tests, so the pixels counted come
            // from what the test put in the scene.
            camera->clearFlags = CameraClear::SolidColor;
            camera->backgroundColor = colors::black;
            buildMarkerHud(*engine, ui::canvas(*engine, "HUD", 1));
        });
    }
    void target(glm::vec3 at) {
        engine->buildScope([&] {
            GameObject* o = engine->createObject("Enemy");
            o->transform().setPosition(at);
            o->addComponent<Target2>();
        });
    }
    // Counts the pixels that pass the test, with x1 and y1 left out: 306 to 334 is 28 columns,
    // centred on 320. The colour tests are static so that they can be passed as plain function
    // pointers.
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
};

TEST_F(EnemyDrawing, AnEnemyAheadIsFramedByARedBoxWithAGreenDistanceBelow) {
    target({0, 0, 120});
    draw(2);
    // The positions below mean nothing at another size, so the test stops here if the drawn width
    // differs.
    ASSERT_EQ(width, kWidth);
    // The box is 28 pixels across at this size, centred on the screen.
    EXPECT_GT(count(306, 166, 334, 194, markerRed), 20);
    EXPECT_EQ(count(316, 176, 324, 184, markerRed), 0) << "the box leaves its target visible";
    // Rows count upward from the bottom, so the label below the box has the smaller y values.
    EXPECT_GT(count(290, 140, 350, 166, labelGreen), 5);
    // All the red on the screen lies in the box, so an enemy in view gets no arrow at the edge as
    // well.
    EXPECT_EQ(count(0, 0, kWidth, kHeight, markerRed), count(306, 166, 334, 194, markerRed));
}

TEST_F(EnemyDrawing, AnEnemyBehindAndLeftGetsAnArrowAtTheLeftEdge) {
    target({-40, 0, -100});  // the mirror puts it on the left
    draw(2);
    // The arrow rectangle's left side lies at 0.05 of the width.
    EXPECT_GT(count(18, 168, 46, 192, markerRed), 20);
    // The arrow stays at the edge, and no box is drawn for a target behind the camera.
    EXPECT_EQ(count(100, 0, kWidth, kHeight, markerRed), 0);
}

TEST_F(EnemyDrawing, ABlastFlashesBrightWhereItGoesOff) {
    spawnBlast(*engine, {0, 0, 60});
    draw(6);
    // The square holds 40 by 40 = 1600 pixels, so more than a quarter must be bright.
    EXPECT_GT(count(300, 160, 340, 200, fiery), 400);
    draw(60 * 4);
    // Smoke may still hang there: only pixels with red above 0.8 are counted.
    EXPECT_EQ(count(300, 160, 340, 200, fiery), 0) << "burnt out, smoke fading";
}

}  // namespace
