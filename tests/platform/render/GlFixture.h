#pragma once
// An engine with the SDL backend on the offscreen driver, for tests that read pixels.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Color.h"

namespace kes::test {

class GlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 180;
    // A fixture that needs another window size sets these in its constructor.
    int windowWidth = kWidth, windowHeight = kHeight;
    double frameTime = 1.0 / 60.0;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine = std::make_unique<Engine>();
        WindowOptions o;
        o.width = windowWidth;
        o.height = windowHeight;
        o.vsync = false;
        o.audio = false;
        o.fixedFrameTime = frameTime;
        backend = std::make_unique<SdlBackend>(*engine, o);
        std::string why;
        if (!backend->open(&why)) GTEST_SKIP() << "no GL context: " << why;
    }
    void TearDown() override {
        if (engine) engine->shutdown();
        backend.reset();
        engine.reset();
    }

    // Runs frames and reads the last one (rows from the top).
    void draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            backend->frame();
            if (i + 1 < frames) backend->present();
        }
        pixels = backend->readPixels(&width, &height);
        backend->present();
    }
    // Pixel at x from the left, y from the bottom (screen convention).
    Color pixel(int x, int y) const {
        const int row = height - 1 - y;
        const auto* p = &pixels[(static_cast<std::size_t>(row) * width + x) * 4];
        return Color(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    static bool near(Color a, Color b, float tolerance = 0.06f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // Fraction of pixels in a box (screen convention) that match a colour.
    float share(int x0, int y0, int x1, int y1, Color c, float tolerance = 0.06f) const {
        int hits = 0, total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++total)
                if (near(pixel(x, y), c, tolerance)) ++hits;
        return total ? float(hits) / float(total) : 0.0f;
    }
    // Destroys every object (at the end of the frame drawn here).
    void clearWorld() {
        std::vector<GameObject*> roots;
        for (auto& o : engine->objects())
            if (!o->transform().parent() && !o->destroyed()) roots.push_back(o.get());
        for (auto* r : roots) engine->destroy(r);
        draw();
    }
    void save(const std::string& path) const { backend->saveScreenshot(path); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlBackend> backend;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace kes::test
