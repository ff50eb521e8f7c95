/*
 * Builds a canvas with a stick and a roll button, then sends presses, moves and releases through
 * the active pointer dispatcher and reads the result from TouchInput. The pointer path finds the
 * control under the finger, the control writes its axis or button into the kit, and the tests ask
 * the kit by name. Axis values are read straight after a move, while button states are read after
 * a frame has been stepped.
 */
#include <gtest/gtest.h>

#include "kits/touchinput/TouchControls.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace kes {
namespace {

// The on-screen controls fed through the interface's own pointer path, as a finger would.
class TouchControlsUiTest : public ::testing::Test {
protected:
    // The engine has to stand first: members are built in the order they are declared, and both
    // the backend and the kit are made from it.
    Engine engine;
    HeadlessBackend backend{engine};
    TouchInput& kit = TouchInput::of(engine);
    TouchStick* stick = nullptr;
    TouchButton* roll = nullptr;

    void SetUp() override {
        engine.buildScope([&] {
            GameObject* canvas = ui::canvas(engine, "Controls");
            // Its corner 150 units in from the bottom-left, 200 across: centre (250, 250) on a
            // 1280 x 720 screen.
            Image* base = ui::panel(canvas, "Stick", ui::at({0, 0}, {150, 150}, {200, 200}));
            stick = base->gameObject().addComponent<TouchStick>();
            Image* knob =
                ui::panel(&base->gameObject(), "Knob", ui::at({0.5f, 0.5f}, {0, 0}, {60, 60}));
            // The knob lies over the middle of the base, where the finger lands. As a raycast
            // target it would take the press meant for the base, which carries the TouchStick.
            knob->raycastTarget = false;
            stick->handle = knob->rectTransform();
            Button* button =
                ui::button(canvas, "Roll", ui::at({1, 0}, {-100, 100}, {120, 120}), "ROLL");
            roll = button->gameObject().addComponent<TouchButton>("Roll");
        });
        backend.step();
    }
};

TEST_F(TouchControlsUiTest, DraggingTheStickSteersAndLettingGoCentresIt) {
    PointerDispatcher& d = activeDispatcher();
    d.press(5, {250, 250});
    d.move(5, {300, 250});
    d.move(5, {350, 250});  // half the stick's width right of centre: full deflection
    EXPECT_NEAR(kit.axis("Mouse X"), 1.0f, 1e-4f);
    EXPECT_NEAR(kit.axis("Mouse Y"), 0.0f, 1e-4f);
    EXPECT_NEAR(stick->handle->anchoredPosition.x, 100.0f, 0.5f);
    d.move(5, {250, 200});
    // The finger is 50 below the centre and full deflection is 100, hence -0.5.
    EXPECT_NEAR(kit.axis("Mouse Y"), -0.5f, 1e-4f);
    d.release(5, {250, 200});
    EXPECT_FLOAT_EQ(kit.axis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(kit.axis("Mouse Y"), 0.0f);
    EXPECT_EQ(stick->handle->anchoredPosition, glm::vec2(0.0f));
}

TEST_F(TouchControlsUiTest, AFingerOnTheRollButtonHoldsRollUntilItLifts) {
    PointerDispatcher& d = activeDispatcher();
    // The button's anchor point on a 1280 wide screen: 1280 - 100 = 1180 across and 100 up.
    d.press(2, {1180, 100});
    backend.step();
    EXPECT_TRUE(kit.buttonDown("Roll"));
    backend.step();
    EXPECT_TRUE(kit.button("Roll"));
    d.release(2, {1180, 100});
    backend.step();
    EXPECT_TRUE(kit.buttonUp("Roll"));
    EXPECT_FALSE(kit.button("Roll"));
    // A click from a script goes the same way.
    ASSERT_TRUE(UiEvents::click(roll->gameObject()));
    backend.step();
    EXPECT_TRUE(kit.buttonDown("Roll"));
}

}  // namespace
}  // namespace kes
