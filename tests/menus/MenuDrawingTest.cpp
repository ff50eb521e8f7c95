// The menu drawn on the offscreen driver: the gold focus frame around a focused button.
#include <gtest/gtest.h>

#include "menus/MenuFocus.h"
#include "platform/render/GlFixture.h"
#include "platform/services/AdsManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "scenes/SceneList.h"

namespace kes::test {
namespace {

class MenuDrawing : public GlFixture {
protected:
    MenuDrawing() {
        windowWidth = 640;
        windowHeight = 360;
    }
};

TEST_F(MenuDrawing, TheFocusedButtonIsFramedInGold) {
    engine->addSystem(KeyValueStore::inMemory());
    engine->addSystem(std::make_unique<AdsManager>());
    registerAllScenes(*engine);
    engine->scenes().loadScene("DidivarovuDoda");
    draw(3);
    // The Play button spans canvas (460..820, 90..190): half of that on this window. The
    // frame's top bar lies 2 to 4 pixels above it.
    const Color gold = rgb(0xffd84a);
    EXPECT_FALSE(near(pixel(320, 98), gold, 0.1f));
    EXPECT_TRUE(near(pixel(290, 55), rgb(0x2e9e4f), 0.12f)) << "the green Play button";
    auto* focus = engine->findObjectOfType<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    focus->focus(engine->find("PLayMode")->getComponent<Button>());
    draw(1);
    EXPECT_TRUE(near(pixel(320, 98), gold, 0.1f));
    EXPECT_TRUE(near(pixel(227, 70), gold, 0.1f)) << "left bar";
}

}  // namespace
}  // namespace kes::test
