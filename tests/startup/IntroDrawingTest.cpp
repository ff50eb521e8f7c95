// The intro drawn with the SDL backend on the offscreen driver: a live picture of the sea
// fills the screen and moves, and its surface is released when the intro ends.
#include "platform/render/GlFixture.h"
#include "platform/render/VideoPlayer.h"
#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"
#include "scenes/SplashGameScene.h"
#include "startup/SplashScene.h"

namespace kes::test {
namespace {

class IntroDrawingTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        auto* store = engine->addSystem(KeyValueStore::inMemory());
        store->setInt(keys::kPrivacy, 1);
        engine->scenes().registerScene("splashGameScene", buildSplashGameScene);
        engine->scenes().loadScene("splashGameScene");
    }
    // Share of the screen's middle that is blue: sea or sky, not the splash's night backdrop.
    float blueShare() const {
        int blue = 0, total = 0;
        for (int y = height / 4; y < height * 3 / 4; ++y)
            for (int x = width / 4; x < width * 3 / 4; ++x, ++total) {
                const Color c = pixel(x, y);
                blue += c.b > 0.45f && c.b > c.r + 0.1f;
            }
        return float(blue) / float(total);
    }
};

TEST_F(IntroDrawingTest, TheFlyByFillsTheScreenMovesAndItsSurfaceIsReleasedAfterwards) {
    draw(60);
    EXPECT_LT(blueShare(), 0.1f) << "before the intro only the title shows";
    draw(3 * 60 + 30);
    EXPECT_GT(blueShare(), 0.8f) << "the sea and sky of the clip";
    const auto first = pixels;
    draw(30);
    int changed = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) changed += pixels[i + 2] != first[i + 2];
    EXPECT_GT(changed, int(pixels.size() / 4 / 50)) << "a live clip, not a still";

    auto* player = SplashScene::instance->splashVideo->getComponent<VideoPlayer>();
    ASSERT_TRUE(player->targetTexture->created());
    SplashScene::instance->startGame();
    draw(2);
    EXPECT_FALSE(player->targetTexture->created()) << "released when the video is hidden";
    EXPECT_LT(blueShare(), 0.1f) << "the loading screen";
}

}  // namespace
}  // namespace kes::test
