// Keyboard and gamepad use of the menus: a visible focus moves between live buttons,
// Enter or A presses, Escape or B takes the shown panel's back button.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menus/MenuFocus.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/Slider.h"

namespace kes::test {
namespace {

// Feeds raw key and gamepad events through the device layer, so the tests cover the path from
// input to focus to button press. Tests open the menu first, since the focus object is looked up
// in the scene.
class Focus : public MenuTest {
protected:
    // The engine takes ownership of the input system; the raw pointer kept here is only for
    // feeding events and is valid as long as the engine holds it.
    Focus() { input = engine.addSystem(std::make_unique<DeviceInput>()); }
    DeviceInput* input = nullptr;
    // Looked up on each call rather than stored, so it still finds the right object after the menu
    // has been loaded again.
    MenuFocus& focus() { return *engine.findObjectOfType<MenuFocus>(); }
    // An empty string means that nothing has the focus.
    std::string focused() {
        auto* s = focus().focused();
        return s ? s->gameObject().name() : "";
    }
    // One frame down and one frame up make a complete press. Without the release frame, two calls
    // with the same key would look like one long hold.
    void key(Key k) {
        input->feedKey(k, true);
        backend.step();
        input->feedKey(k, false);
        backend.step();
    }
    void pad(GamepadButton b) {
        input->feedGamepadButton(b, true);
        backend.step();
        input->feedGamepadButton(b, false);
        backend.step();
    }
};

TEST(FocusDirection, ThePointStraightAheadWinsOverANearerOneFarToTheSide) {
    const std::vector<glm::vec2> points = {{100, 0}, {40, 60}, {-50, 0}, {0, 200}};
    // Point 1 is nearer, about 72 against 100, but lies 56 degrees off to the side, so the point
    // straight ahead wins.
    EXPECT_EQ(nearestInDirection({0, 0}, {1, 0}, points), 0);
    EXPECT_EQ(nearestInDirection({0, 0}, {-1, 0}, points), 2);
    // Being straight ahead is not decisive either: point 3 is exactly upward but 200 away, and
    // point 1, about 34 degrees off, is much closer.
    EXPECT_EQ(nearestInDirection({0, 0}, {0, 1}, points), 1);
    // The points at (100, 0) and (-50, 0) are exactly sideways and do not count as downward, so
    // nothing qualifies and the result is -1.
    EXPECT_EQ(nearestInDirection({0, 0}, {0, -1}, points), -1);
}

TEST_F(Focus, ArrowsMoveAVisibleFocusAndEnterPressesTheFocusedButton) {
    openMenu();
    EXPECT_FALSE(shown("FocusFrame"));
    // The first arrow press has no focus to move from, yet it must leave a button focused and the
    // frame visible.
    key(Key::Down);
    ASSERT_FALSE(focused().empty());
    EXPECT_TRUE(shown("FocusFrame"));
    // Down from anywhere on the main panel ends on the lowest live button of its column;
    // the Play button is the only one in the middle.
    focus().focus(object("PLayMode")->getComponent<Button>());
    key(Key::Right);
    EXPECT_EQ(focused(), "ExitPanelOn");
    key(Key::Up);
    EXPECT_EQ(focused(), "shareText");
    key(Key::Down);
    key(Key::Left);
    EXPECT_EQ(focused(), "PLayMode");
    key(Key::Enter);
    EXPECT_TRUE(shown("JetSelection"));
}

TEST_F(Focus, TheFocusSkipsButtonsThatAreNotInteractableOrCovered) {
    openMenu();
    press("PLayMode");
    // The main panel's buttons still exist in the scene, so the list has to leave them out because
    // their panel is hidden.
    for (auto* s : focus().liveElements()) {
        EXPECT_TRUE(s->isInteractable()) << s->gameObject().name();
        EXPECT_NE(s->gameObject().name(), "PLayMode") << "the main panel is hidden";
    }
    press("playButton");
    // The mode panel covers the hangar: only its own buttons are live.
    for (auto* s : focus().liveElements()) EXPECT_NE(s->gameObject().name(), "nextJet");
}

TEST_F(Focus, EscapeAndBPressThePanelsOwnBackButtonAndOnTheMainPanelAskToExit) {
    openMenu();
    press("PLayMode");
    press("playButton");
    press("startBtn");
    // Each press goes back one panel, from levels to modes to hangar to main panel; B on the
    // gamepad must do the same as Escape.
    key(Key::Escape);
    EXPECT_TRUE(shown("modeselection"));
    EXPECT_FALSE(shown("Levelselection"));
    pad(GamepadButton::B);
    EXPECT_FALSE(shown("modeselection"));
    EXPECT_TRUE(shown("JetSelection"));
    key(Key::Escape);
    EXPECT_TRUE(shown("MainMenuPanel"));
    key(Key::Escape);
    EXPECT_TRUE(shown("ExitPanel"));
    // Escape answers No on the confirmation, so pressing it repeatedly can open and close the
    // question but cannot quit the game.
    key(Key::Escape);
    EXPECT_FALSE(shown("ExitPanel")) << "back on the confirmation is No";
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(Focus, EscapeClosesAPanelOpenedOverTheMainPanelBeforeAskingToExit) {
    openMenu();
    for (const char* open : {"DailyRewardButton", "LotteryButton", "SpinWheelButton", "shopBtn",
                             "SettingOn", "freecoinBtn"}) {
        SCOPED_TRACE(open);
        press(open);
        // The first Escape closes the opened panel, the second asks to exit and the third
        // dismisses the question. That leaves the main panel ready for the next name without
        // loading the menu again.
        key(Key::Escape);
        EXPECT_FALSE(shown("ExitPanel"));
        EXPECT_TRUE(focus().liveElements().size() > 4) << "back on the main panel";
        key(Key::Escape);
        EXPECT_TRUE(shown("ExitPanel"));
        key(Key::Escape);
        EXPECT_FALSE(shown("ExitPanel"));
    }
}

TEST_F(Focus, EscapeClosesARewardPanelsPopupBeforeThePanel) {
    openMenu();
    press("DailyRewardButton");
    press("claim");
    ASSERT_TRUE(shown("rewardPannel"));
    // The popup lies over its panel, so it takes the first Escape and the panel takes the second.
    key(Key::Escape);
    EXPECT_FALSE(shown("rewardPannel"));
    EXPECT_TRUE(shown("DailyRewardPanel"));
    key(Key::Escape);
    EXPECT_FALSE(shown("DailyRewardPanel"));
    EXPECT_FALSE(shown("ExitPanel"));

    // With no coins the lottery cannot start, which brings up the popup needed here.
    store->setInt(keys::kScore, 0);
    press("LotteryButton");
    press("StartLottery");
    ASSERT_TRUE(shown("notenoughcoinspanel"));
    key(Key::Escape);
    EXPECT_FALSE(shown("notenoughcoinspanel"));
    EXPECT_TRUE(shown("LotteryPanel"));
    key(Key::Escape);
    EXPECT_FALSE(shown("LotteryPanel"));
    EXPECT_TRUE(shown("MainMenuPanel"));
}

TEST_F(Focus, TheGamepadMovesAndPresses) {
    openMenu();
    focus().focus(object("PLayMode")->getComponent<Button>());
    pad(GamepadButton::DPadRight);
    EXPECT_EQ(focused(), "ExitPanelOn");
    pad(GamepadButton::A);
    EXPECT_TRUE(shown("ExitPanel"));
}

TEST_F(Focus, LeftAndRightMoveAFocusedSlider) {
    openMenu();
    press("SettingOn");
    auto* slider = object("soundslider")->getComponent<Slider>();
    focus().focus(slider);
    // The sound volume starts at 1.0 in a fresh store, and one press to the left takes off 0.1. On
    // a slider the key changes the value instead of moving the focus.
    key(Key::Left);
    EXPECT_NEAR(slider->value(), 0.9f, 1e-5f);
}

}  // namespace
}  // namespace kes::test
