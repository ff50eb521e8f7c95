// The spin wheel drawn on the offscreen driver: resting at a pick's stop angle, the picked
// slice is the one under the pointer.
#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/Transform.h"
#include "platform/render/GlFixture.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiEvents.h"
#include "rewards/RewardRules.h"
#include "rewards/SpinWheelManager.h"
#include "scenes/RewardPanels.h"

namespace kes::test {
namespace {

class WheelDrawingTest : public GlFixture {
protected:
    WheelDrawingTest() {
        windowWidth = 640;
        windowHeight = 360;
    }
    // The colour on the wheel at `degrees` counter-clockwise from the pointer, 140 canvas
    // units from the hub (clear of the slice's text, icon and the pointer itself).
    Color onWheel(float degrees) const {
        const float scale = static_cast<float>(width) / 1280.0f;
        const glm::vec2 hub(640.0f - 190.0f, 360.0f - 10.0f);  // canvas units, y up
        const float a = glm::radians(degrees);
        const glm::vec2 p = hub + 140.0f * glm::vec2(-std::sin(a), std::cos(a));
        // pixel() counts rows from the bottom, as the canvas does.
        return pixel(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
    }
};

TEST_F(WheelDrawingTest, ThePickedSliceRestsUnderThePointer) {
    engine->addSystem(KeyValueStore::inMemory());
    engine->scenes().registerScene("rewards", buildRewardsScene);
    engine->scenes().loadScene("rewards");
    draw(2);
    auto* open = engine->find("SpinWheelButton");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(UiEvents::click(*open).ok);
    draw(2);
    auto* wheel = SpinWheelManager::instance;
    ASSERT_NE(wheel, nullptr);
    for (int slice : {0, 4, 7, 11}) {
        wheel->wheel->transform().setLocalEulerAngles(
            {0, 0, rewards::stopAngle(slice, wheel->itemDegree)});
        draw(1);
        const Color want = wheel->items[static_cast<std::size_t>(slice)].color;
        // Both sides of the pointer, within the slice.
        for (float side : {-8.0f, 8.0f}) {
            const Color got = onWheel(side);
            EXPECT_TRUE(near(got, want, 0.08f))
                << "slice " << slice << " side " << side << ": " << got.r << " " << got.g << " "
                << got.b << " want " << want.r << " " << want.g << " " << want.b;
        }
        // A slice width further round lies the next slice.
        const Color next = wheel->items[static_cast<std::size_t>((slice + 1) % 12)].color;
        EXPECT_TRUE(near(onWheel(wheel->itemDegree + 8.0f), next, 0.08f)) << "slice " << slice;
    }
}

}  // namespace
}  // namespace kes::test
