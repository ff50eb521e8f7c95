/*
 * Feeds keys, gamepad values, scripted holds and on-screen controls into TouchInput and checks the
 * buttons and axes a game would read. Device events are queued between frames through DeviceInput,
 * and a step of the headless backend turns them into held, down and up states. The on-screen stick
 * is the exception: its axis is read directly after each call, with no frame between. Feeding
 * first, stepping next and reading last is the order the button tests depend on.
 */
#include <gtest/gtest.h>

#include "kits/touchinput/TouchControls.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"

namespace kes {
namespace {

class TouchInputTest : public ::testing::Test {
protected:
    Engine engine;
    DeviceInput* device = engine.addSystem(std::make_unique<DeviceInput>());
    TouchInput& kit = TouchInput::of(engine);
    HeadlessBackend backend{engine};

    // The three states of one button in one frame, in the order held, down, up, so a single
    // comparison also catches an edge that should not be there.
    struct Seen {
        bool held, down, up;
        bool operator==(const Seen&) const = default;
    };
    Seen seen(const char* name) const {
        return {kit.button(name), kit.buttonDown(name), kit.buttonUp(name)};
    }
};

TEST_F(TouchInputTest, AHeldButtonIsDownInItsFirstFrameAndUpInTheFrameItEnds) {
    kit.scriptHold("Roll", true);  // between frames: counts for the next one
    backend.step();
    EXPECT_EQ(seen("Roll"), (Seen{true, true, false}));
    backend.step();
    EXPECT_EQ(seen("Roll"), (Seen{true, false, false}));
    kit.scriptHold("Roll", false);
    backend.step();
    EXPECT_EQ(seen("Roll"), (Seen{false, false, true}));
    backend.step();
    EXPECT_EQ(seen("Roll"), (Seen{false, false, false}));
}

// A button is held by the sum of its sources, here one numbered 100 and the space key. When the
// first lets go the button shows neither a new press nor a release; the up edge comes only when
// the last one ends.
TEST_F(TouchInputTest, AButtonStaysHeldWhileAnyOfItsSourcesHoldsIt) {
    kit.holdButton("Fire4", 100, true);
    device->feedKey(Key::Space, true);
    backend.step();
    kit.holdButton("Fire4", 100, false);
    backend.step();
    EXPECT_EQ(seen("Fire4"), (Seen{true, false, false}));
    device->feedKey(Key::Space, false);
    backend.step();
    EXPECT_EQ(seen("Fire4"), (Seen{false, false, true}));
}

TEST_F(TouchInputTest, DesktopKeysAndTheGamepadFeedTheGamesButtons) {
    struct Case {
        const char* button;
        Key key;
    } keys[] = {{"Fire4", Key::Space},    {"Fire1", Key::LeftCtrl}, {"Fire1", Key::Enter},
                {"Roll", Key::LeftShift}, {"View", Key::C},         {"Boost", Key::PageUp},
                {"Brake", Key::PageDown}, {"Pause", Key::Escape},   {"Pause", Key::P},
                {"Back", Key::Escape}};
    // Each key is let go, and a frame stepped, before the next goes down. Fire1 and Pause are
    // listed with two keys each, and a button still held by the first would give no down edge for
    // the second.
    for (const Case& c : keys) {
        device->feedKey(c.key, true);
        backend.step();
        EXPECT_TRUE(kit.buttonDown(c.button)) << c.button;
        device->feedKey(c.key, false);
        backend.step();
        EXPECT_FALSE(kit.button(c.button)) << c.button;
    }
    device->feedGamepadConnected(true);
    // The triggers are the throttle; the shoulders fire.
    device->feedGamepadAxis(GamepadAxis::TriggerRight, 0.8f);
    // Triggers are analogue, so a partial pull of 0.8 must already count as a held button.
    device->feedGamepadAxis(GamepadAxis::TriggerLeft, 0.8f);
    device->feedGamepadButton(GamepadButton::RightShoulder, true);
    device->feedGamepadButton(GamepadButton::A, true);
    device->feedGamepadButton(GamepadButton::Start, true);
    backend.step();
    EXPECT_TRUE(kit.button("Boost"));
    EXPECT_TRUE(kit.button("Brake"));
    EXPECT_TRUE(kit.button("Fire4"));
    // The right shoulder fires Fire4 alone; Fire1 must stay untouched by everything pressed here.
    EXPECT_FALSE(kit.button("Fire1"));
    EXPECT_TRUE(kit.buttonDown("Roll"));
    EXPECT_TRUE(kit.buttonDown("Pause"));
}

// At the time of the step the key is already up again, so looking at its current state would miss
// the tap. The press is reported as down although the button does not read as held.
TEST_F(TouchInputTest, AKeyTappedWithinOneFrameStillCountsAsAPress) {
    device->feedKey(Key::LeftShift, true);
    device->feedKey(Key::LeftShift, false);
    backend.step();
    EXPECT_TRUE(kit.buttonDown("Roll"));
    EXPECT_FALSE(kit.button("Roll"));
}

TEST_F(TouchInputTest, SteeringKeysEaseTheAxisInAndOutAndAReversalStartsFromZero) {
    device->feedKey(Key::Right, true);
    backend.run(10);  // 1/6 s at 3 per second
    EXPECT_NEAR(kit.axis("Mouse X"), 0.5f, 1e-3f);
    // Thirty more frames would add 1.5 to the 0.5 already there; the axis stops at 1.
    backend.run(30);
    EXPECT_FLOAT_EQ(kit.axis("Mouse X"), 1.0f);
    device->feedKey(Key::Right, false);
    device->feedKey(Key::A, true);
    backend.step();
    // The reversal drops the old 1.0 at once and takes one step the other way: 3 / 60 = 0.05.
    // Easing back from 1.0 instead would read 0.95 here.
    EXPECT_NEAR(kit.axis("Mouse X"), -0.05f, 1e-3f);
    device->feedKey(Key::A, false);
    backend.run(30);
    EXPECT_FLOAT_EQ(kit.axis("Mouse X"), 0.0f);
    // Up pushes the stick forward.
    device->feedKey(Key::W, true);
    backend.run(30);
    EXPECT_FLOAT_EQ(kit.axis("Mouse Y"), 1.0f);
}

TEST_F(TouchInputTest, TheGamepadStickHasADeadZoneAndForwardReadsPositive) {
    device->feedGamepadConnected(true);
    struct Case {
        float raw, expected;
    } cases[] = {{0.1f, 0.0f}, {-0.575f, 0.5f}, {-1.0f, 1.0f}, {1.0f, -1.0f}};
    for (const Case& c : cases) {
        device->feedGamepadAxis(GamepadAxis::LeftY, c.raw);
        backend.step();
        EXPECT_NEAR(kit.axis("Mouse Y"), c.expected, 1e-4f) << c.raw;
    }
}

TEST_F(TouchInputTest, TheOnScreenStickWritesItsOffsetLimitedToOne) {
    GameObject* o = engine.createObject("stick");
    auto* stick = o->addComponent<TouchStick>();
    stick->movementRange = 50.0f;
    stick->press(3, {100, 100});
    // The offset is measured from the point pressed: 25 of a range of 50 gives 0.5.
    stick->moveTo(3, {125, 100});
    EXPECT_FLOAT_EQ(kit.axis("Mouse X"), 0.5f);
    stick->moveTo(7, {300, 300});  // another finger: ignored
    stick->moveTo(3, {100, 300});
    EXPECT_FLOAT_EQ(kit.axis("Mouse Y"), 1.0f);
    EXPECT_FLOAT_EQ(kit.axis("Mouse X"), 0.0f);
    // The limit applies to the length, not to each axis. An offset of (100, 100) becomes about
    // (0.707, 0.707), so a diagonal is no stronger than a straight push.
    stick->moveTo(3, {200, 200});
    EXPECT_NEAR(glm::length(stick->value()), 1.0f, 1e-5f);
    stick->release(3);
    EXPECT_FLOAT_EQ(kit.axis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(kit.axis("Mouse Y"), 0.0f);
    // Hidden while held: it lets go.
    stick->press(1, {100, 100});
    stick->moveTo(1, {100, 150});
    // No release call follows, so hiding the object must itself put the axis back to zero;
    // otherwise the craft would go on steering with no finger down.
    o->setActive(false);
    EXPECT_FLOAT_EQ(kit.axis("Mouse Y"), 0.0f);
}

// Presses are counted: with two fingers down, one release leaves the button held. Disabling then
// drops the remaining hold without a second release, and the next frame shows an ordinary up edge.
TEST_F(TouchInputTest, AnOnScreenButtonLetsGoWhenItIsDisabledWhileHeld) {
    auto* button = engine.createObject("roll")->addComponent<TouchButton>("Roll");
    button->press();
    button->press();  // a second finger
    backend.step();
    EXPECT_TRUE(kit.buttonDown("Roll"));
    button->release();
    backend.step();
    EXPECT_TRUE(kit.button("Roll"));
    button->setEnabled(false);
    backend.step();
    EXPECT_EQ(seen("Roll"), (Seen{false, false, true}));
}

}  // namespace
}  // namespace kes
