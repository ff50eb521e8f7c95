// The gameplay scene drawn on the offscreen driver: the heads-up display over the level.
#include <gtest/gtest.h>

#include "platform/render/GlFixture.h"
#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"
#include "scenes/SceneList.h"

namespace kes::test {
namespace {

class GamePlayDrawingTest : public GlFixture {
protected:
    // Mean brightness of a box (screen convention).
    float brightness(int x0, int y0, int x1, int y1) const {
        float sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const Color c = pixel(x, y);
                sum += (c.r + c.g + c.b) / 3.0f;
            }
        return n ? sum / float(n) : 0.0f;
    }
};

TEST_F(GamePlayDrawingTest, TheHeadsUpDisplayShowsOverTheLevelOnceItOpens) {
    auto* store = engine->addSystem(KeyValueStore::inMemory());
    store->setInt(keys::kLevel, 2);
    store->setInt(keys::kLevelNo1Tut, 1);
    registerAllScenes(*engine);
    engine->scenes().loadScene("DevadiGamePlay");
    draw(60);
    // Before the opening shows the display the top-left corner is sky.
    const float skyBefore = brightness(36, 160, 86, 170);
    draw(200);
    // The canvas is a quarter of its reference size: the coin panel sits at about
    // (32..90, 156..170) and the countdown panel at about (135..185, 154..170).
    const float coinPanel = brightness(36, 160, 86, 170);
    EXPECT_GT(skyBefore, 0.45f);
    EXPECT_LT(coinPanel, 0.35f) << "the dark coin panel covers the sky";
    EXPECT_GT(share(140, 152, 180, 168, colors::white, 0.15f), 0.02f) << "white countdown digits";
    EXPECT_LT(brightness(140, 152, 180, 168), 0.45f);
    // The middle of the picture is the level, not the interface.
    EXPECT_GT(brightness(100, 60, 220, 100), 0.3f);
}

}  // namespace
}  // namespace kes::test
