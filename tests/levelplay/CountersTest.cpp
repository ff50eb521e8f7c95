/*
 * Steps the headless backend frame by frame to check four pieces of level play: the countdown
 * label, the double tap that reveals a button, the placing of a waypoint marker, and the cooldowns
 * of flip and missile. Most results depend on how many frames have passed, so the frame length
 * matters: the tap and countdown tests use the default rate, the cooldown tests 0.02 s. Waypoint
 * placement is a plain calculation and needs no engine.
 */
#include <gtest/gtest.h>

#include "kits/touchinput/TouchInput.h"
#include "levelplay/GameManager.h"
#include "levelplay/MissionWayPoint.h"
#include "levelplay/Times_2.h"
#include "levelplay/TouchCounter.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kes {
namespace {

TEST(DisplayCountdown, Shows0010DownTo0002AndSwitchesOffAt0001) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto* obj = engine.createObject("Clock");
    auto* label = obj->addComponent<Text>();
    obj->addComponent<Times_2>()->timer = label;
    std::vector<std::string> seen;
    // Twelve seconds of frames at 60 a second, longer than the count, so a label that never
    // switches off ends the loop and fails the check below.
    for (int i = 0; i < 12 * 60; ++i) {
        backend.step();
        // Looked at before the text is recorded, so whatever the label holds when it goes off is
        // not listed as seen.
        if (!label->enabled()) break;
        // A text stays up for many frames; only changes are kept, which leaves one entry for each
        // second shown.
        if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
    }
    EXPECT_FALSE(label->enabled());
    EXPECT_EQ(seen, (std::vector<std::string>{"00:10", "00:09", "00:08", "00:07", "00:06", "00:05",
                                              "00:04", "00:03", "00:02"}));
    // Two more seconds take the count past zero, where a label switched by the current value alone
    // might come back.
    backend.run(120);
    EXPECT_FALSE(label->enabled()) << "it stays off while the count goes below zero";
    EXPECT_LT(Times_2::Instance->totalTime, 0.0f);
}

class TapTest : public ::testing::Test {
protected:
    TapTest() : backend(engine) {
        input = engine.addSystem(std::make_unique<DeviceInput>());
        auto* obj = engine.createObject("Taps");
        counter = obj->addComponent<TouchCounter>();
        button = engine.createObject("Secret");
        button->setActive(false);
        counter->Button = button;
    }
    // The touch begins and ends in separate frames, so one tap takes two frames.
    void tap() {
        input->feedTouch(0, {100, 100}, TouchPhase::Began);
        backend.step();
        input->feedTouch(0, {100, 100}, TouchPhase::Ended);
        backend.step();
    }
    Engine engine;
    HeadlessBackend backend;
    DeviceInput* input;
    TouchCounter* counter;
    GameObject* button;
};

TEST_F(TapTest, TwoQuickTapsShowTheButtonForOneFrame) {
    tap();
    EXPECT_EQ(counter->tapCount, 1);
    // Five frames are about 0.08 s, well within the half second allowed between taps.
    backend.run(5);
    input->feedTouch(0, {100, 100}, TouchPhase::Began);
    backend.step();
    input->feedTouch(0, {100, 100}, TouchPhase::Ended);
    backend.step();
    EXPECT_TRUE(button->activeSelf()) << "shown at the end of the frame of the second tap";
    // OnOffButton reads 4 in the frame that shows the button and 2 in the one that hides it again,
    // when the tap count is also cleared for the next pair.
    EXPECT_EQ(counter->OnOffButton, 4);
    backend.step();
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(counter->OnOffButton, 2);
    EXPECT_EQ(counter->tapCount, 0);
}

TEST_F(TapTest, TapsMoreThanHalfASecondApartNeverCount) {
    for (int i = 0; i < 4; ++i) {
        tap();
        EXPECT_FALSE(button->activeSelf());
        // Forty frames are about 0.67 s. The count is back at zero before each new tap, so four
        // slow taps never add up to a pair.
        backend.run(40);  // with the tap's own frames, past 0.5 s
        EXPECT_EQ(counter->tapCount, 0);
    }
}

// Half the marker's size is the margin: with 64 x 48 the centre stays within x 32 to 1248 and y 24
// to 696. A target behind the camera is pushed to a side edge whatever its x, while its height is
// limited as usual, so (100, 2000) behind becomes (32, 696).
TEST(WayPoint, StaysInsideTheScreenAtBothEdges) {
    const glm::ivec2 screen{1280, 720};
    const glm::vec2 size{64, 48};
    struct Case {
        glm::vec2 p;
        bool behind;
        glm::vec2 want;
    };
    const Case cases[] = {
        {{640, 360}, false, {640, 360}},
        {{-500, 900}, false, {32, 696}},
        {{5000, -40}, false, {1248, 24}},
        {{700, 300}, true, {1248, 300}},  // behind, right half: the right edge
        {{640, 300}, true, {32, 300}},    // the middle counts as the left half
        {{100, 2000}, true, {32, 696}},
    };
    for (const auto& c : cases) {
        const glm::vec2 got = MissionWayPoint::placement(c.p, c.behind, size, screen);
        EXPECT_EQ(got, c.want) << c.p.x << "," << c.p.y << (c.behind ? " behind" : "");
    }
    // The fraction is cut off, not rounded.
    EXPECT_EQ(MissionWayPoint::distanceText(123.9f), "123m");
}

// The cooldown fills count physics steps: one frame of 0.02 s is one step here.
class CooldownTest : public ::testing::Test {
protected:
    CooldownTest() : backend(engine, 0.02) {
        engine.addSystem(KeyValueStore::inMemory());
        touch = &TouchInput::of(engine);
        auto* obj = engine.createObject("Game");
        gm = obj->addComponent<GameManager>();
        auto* flip = engine.createObject("Flip");
        gm->flipbutton = flip->addComponent<Text>();  // any component stands for the button
        gm->fakebtnimg = flip->addComponent<Image>();
        gm->unfiller = flip->addComponent<Image>();
        // Both start switched off, so finding them on later proves that the cooldown did it.
        gm->fakebtnimg->setEnabled(false);
        gm->unfiller->setEnabled(false);
        backend.step();
    }
    // Presses the button for one step and counts steps until the flag chosen by the member pointer
    // clears. The loop steps before it tests, because the flag is not set until the press has been
    // seen; the count includes that step. The limit of 5000 ends the loop if the flag never
    // clears.
    int stepsUntilRestored(const char* button, bool GameManager::*running) {
        touch->scriptHold(button, true);
        int steps = 0;
        do {
            backend.step();
            touch->scriptHold(button, false);
            ++steps;
        } while (gm->*running && steps < 5000);
        return steps;
    }
    Engine engine;
    HeadlessBackend backend;
    TouchInput* touch;
    GameManager* gm;
};

TEST_F(CooldownTest, FlipTakes992StepsAndMissile101) {
    backend.step();
    EXPECT_EQ(stepsUntilRestored("Roll", &GameManager::Isflipon), 992);
    EXPECT_FLOAT_EQ(gm->flipFill(), 1.0f);
    EXPECT_TRUE(gm->flipbutton->enabled());
    EXPECT_FALSE(gm->fakebtnimg->enabled());
    EXPECT_EQ(stepsUntilRestored("Fire1", &GameManager::IsMissileOn), 101);
}

TEST_F(CooldownTest, DuringTheFlipCooldownTheButtonIsReplaced) {
    touch->scriptHold("Roll", true);
    backend.step();
    touch->scriptHold("Roll", false);
    backend.run(10);
    EXPECT_TRUE(gm->Isflipon);
    EXPECT_FALSE(gm->flipbutton->enabled());
    EXPECT_TRUE(gm->fakebtnimg->enabled());
    EXPECT_TRUE(gm->unfiller->enabled());
    // Eleven steps have counted, the one with the press and the ten after it, each taking 0.001: 1
    // - 0.011 = 0.989.
    EXPECT_NEAR(gm->unfiller->fillAmount(), 1.0f - 11 * 0.001f, 1e-5f);
}

}  // namespace
}  // namespace kes
