// The gameplay interface as a script sees it: objects carry the names of the fields that
// hold them (or of the operation a button calls), and pressing them by those names does
// what the level's rules say. Also the view key, which presses the camera button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "aircraft/FlightView.h"
#include "app/ScriptHooks.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/touchinput/TouchControls.h"
#include "kits/touchinput/TouchInput.h"
#include "levelplay/GamePlayFixture.h"
#include "levelplay/Timers.h"
#include "platform/input/DeviceInput.h"
#include "platform/render/Camera.h"

namespace kes::test {
namespace {

// Adds a script's view of the game to the gameplay fixture. Tests look objects up and press them
// by name, then check the result against the controllers reached through gm() and lm(), so a wrong
// name and a wrong rule both show.
class GamePlayHudTest : public GamePlayTest {
protected:
    // The base fixture is constructed first, so engine already exists when the hooks are made from
    // it.
    GamePlayHudTest() : hooks(makeScriptHooks(engine, {})) {}

    // Any object by name or path, shown or hidden (a shown one wins), as a script finds it.
    GameObject* named(const std::string& name) { return findObjectByPath(engine, name); }
    // A missing object counts as not shown, just like one hidden by itself or through a parent. A
    // false answer therefore does not prove that the name exists.
    bool isShown(const std::string& name) {
        GameObject* o = named(name);
        return o && o->activeInHierarchy();
    }
    // Presses a button by name through the script path; the failure text, or empty.
    std::string pressNamed(const std::string& name) { return hooks.press(name); }
    // Opens level n and waits until the heads-up display has come up.
    void playLevel(int n, bool tutorialDone = true) {
        // Only sets the level going; the display comes up some frames later, hence the wait that
        // follows.
        startLevel(n, tutorialDone);
        // A fatal assertion leaves only the function it stands in. If the display never comes up,
        // the failure is recorded here and the calling test still goes on with its next line.
        ASSERT_TRUE(backend.runUntil([&] { return isShown("pnGamePlay"); }, frames(5)));
    }

    ScriptHooks hooks;
};

// Pairs a name with the object a controller's field holds. Fields that hold a component are
// reduced to their gameObject(), so that both kinds compare as one pointer type. Two rows may
// share a name where two fields hold the same object, as pnGamePlay does for gm() and lm().
TEST_F(GamePlayHudTest, EveryFieldOfTheControllersHoldsTheObjectOfItsName) {
    startLevel(2);
    const struct {
        const char* name;
        GameObject* held;
    } cases[] = {
        {"pnPause", gm().pnPause.get()},
        {"pnGamePlay", gm().pnGamePlay.get()},
        {"pnGamePlay", lm().gameplayPanel.get()},
        {"pn_Cf2", gm().pn_Cf2.get()},
        {"pnLevelComplete", gm().pnLevelComplete.get()},
        {"pnGameOver", gm().pnGameOver.get()},
        {"pnPleaseWait", gm().pnPleaseWait.get()},
        {"nextButton", gm().nextButton.get()},
        {"nextButton", &gm().claim->gameObject()},
        {"ShowScore", &gm().ShowScore->gameObject()},
        {"coinAttraction", gm().coinAttraction.get()},
        {"Complete_anim_panel", gm().Complete_anim_panel.get()},
        {"compInstruction", gm().compInstruction.get()},
        {"loadingPanel", gm().loadingPanel.get()},
        {"RewardCarPanel", gm().RewardCarPanel.get()},
        {"RewardCarRender", &gm().RewardCarRender->gameObject()},
        {"SpeedBar", &gm().SpeedBar->gameObject()},
        {"BreakBar", &gm().BreakBar->gameObject()},
        {"HandlingBar", &gm().HandlingBar->gameObject()},
        {"CollectVehicleRewardButton", &gm().CollectVehicleRewardButton->gameObject()},
        {"missilebutton", &gm().missilebutton->gameObject()},
        {"flipbutton", &gm().flipbutton->gameObject()},
        {"fakebtnimgMissile", &gm().fakebtnimgMissile->gameObject()},
        {"unfillerMissile", &gm().unfillerMissile->gameObject()},
        {"fakebtnimg", &gm().fakebtnimg->gameObject()},
        {"unfiller", &gm().unfiller->gameObject()},
        {"Music", gm().Music.get()},
        {"gameplay_canvas", &lm().gameplay_canvas->gameObject()},
        {"objecivePanel", lm().objecivePanel.get()},
        {"objecivePanelText", &lm().objecivePanelText->gameObject()},
        {"gameplayButtons", lm().gameplayButtons.get()},
        {"instruction", &lm().instruction->gameObject()},
        {"camButton", &lm().camButton->gameObject()},
        {"pauseButton", &lm().pauseButton->gameObject()},
        {"enemyCounter", &lm().enemyCounter->gameObject()},
        {"tutorialSpawnPoint", lm().tutorialSpawnPoint.get()},
        {"level1checkPoint", lm().level1checkPoint.get()},
        {"joyStickEffect", lm().joyStickEffect.get()},
        {"JoySticksubTitle", lm().JoySticksubTitle.get()},
        {"raceBtnsSubTitle", lm().raceBtnsSubTitle.get()},
        {"cruiseSubTitle", lm().cruiseSubTitle.get()},
        {"fader", lm().fader.get()},
        {"tutPlayer", lm().tutPlayer.get()},
    };
    for (const auto& c : cases) {
        // Must come before the comparison: a failed lookup gives null as well, and two nulls would
        // compare equal.
        ASSERT_NE(c.held, nullptr) << c.name;
        EXPECT_EQ(named(c.name), c.held) << c.name;
    }
}

TEST_F(GamePlayHudTest, ThePauseButtonShowsPnPauseAndResumeBringsTheControlsBack) {
    playLevel(2);
    EXPECT_EQ(pressNamed("pauseButton"), "");
    // Gives the scene one frame to act on the press before the panels are looked at.
    backend.step();
    EXPECT_TRUE(isShown("pnPause"));
    EXPECT_FALSE(isShown("pnGamePlay"));
    EXPECT_FALSE(isShown("pn_Cf2"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Pressing by name returns an empty string on success, so any text at all means that the press
    // was refused.
    EXPECT_NE(pressNamed("camButton"), "") << "the camera button went with the display";
    EXPECT_EQ(pressNamed("btn_resume"), "");
    backend.step();
    EXPECT_FALSE(isShown("pnPause"));
    EXPECT_TRUE(isShown("pnGamePlay"));
    EXPECT_TRUE(isShown("pn_Cf2"));
    // The time scale is global rather than part of a panel, so it is checked apart from what is
    // shown: a resume that only swapped the panels would leave the game frozen at 0.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GamePlayHudTest, DuringTheTutorialThePauseAndCameraButtonsAreNotLiveAndLookIt) {
    const struct {
        bool tutorial;
        float faceAlpha, iconAlpha;
    } cases[] = {{true, 0.4f, 0.4f}, {false, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorial ? "tutorial" : "level");
        // Level 1 with the tutorial not yet done opens the tutorial; level 2 with it done opens an
        // ordinary level.
        playLevel(c.tutorial ? 1 : 2, !c.tutorial);
        run(0.2);
        for (const char* name : {"pauseButton", "camButton"}) {
            // Only the tutorial row presses the buttons. In an ordinary level the press on
            // pauseButton would succeed and open pnPause, which the check after the loop forbids.
            if (c.tutorial) {
                EXPECT_NE(pressNamed(name).find("not interactable"), std::string::npos) << name;
            }
            EXPECT_FLOAT_EQ(named(name)->getComponent<Image>()->tint.a, c.faceAlpha) << name;
            // The icon is a child image with a tint of its own, so a dimmed face says nothing
            // about it and both are measured.
            const std::string icon = std::string(name) + "/Icon";
            EXPECT_FLOAT_EQ(named(icon)->getComponent<Image>()->tint.a, c.iconAlpha) << name;
        }
        EXPECT_FALSE(isShown("pnPause"));
    }
}

TEST_F(GamePlayHudTest, TheCompletePanelShowsTheRewardAndNextPaysIt) {
    store->setInt(keys::kLevelUnlock, 5);  // a replay: no reward jet is offered
    playLevel(3);
    completeLevel();
    ASSERT_TRUE(isShown("pnLevelComplete"));
    EXPECT_EQ(named("ShowScore")->getComponent<Text>()->text, "1500");
    // Read after the level is completed and before Next is pressed, so the last check measures
    // only what Next adds: a stored 2000 has to become 3500.
    const int before = get(keys::kScore);
    EXPECT_EQ(pressNamed("nextButton"), "");
    EXPECT_TRUE(isShown("coinAttraction"));
    EXPECT_FALSE(named("nextButton")->getComponent<Button>()->interactable) << "Next pays once";
    // The reward need not arrive with the press itself. The score is read once the coins have had
    // 4.1 seconds.
    run(4.1);
    EXPECT_EQ(get(keys::kScore), before + 1500);
}

TEST_F(GamePlayHudTest, TheFailedPanelsButtonsAreTheShownOnesOfTheirNames) {
    playLevel(2);
    gm().GameOver();
    // The panel is not expected at once; GameOver() gets 2.1 seconds to bring it up.
    run(2.1);
    ASSERT_TRUE(isShown("pnGameOver"));
    // The complete panel's Levels button has the same name; the shown one is found.
    EXPECT_EQ(&named("btn_Levels")->transform().parent()->gameObject(), gm().pnGameOver.get());
    EXPECT_EQ(pressNamed("btn_Replay_Fail"), "");
    backend.step();
    // A replay passes through the Loading scene instead of restarting the level in place.
    EXPECT_EQ(openScene(), "Loading");
}

TEST_F(GamePlayHudTest, TheRewardOfferShowsTheJetsBarsAndCollectFliesIt) {
    playLevel(1);
    completeLevel();
    ASSERT_TRUE(isShown("RewardCarPanel"));
    // Carindex is a position in content.jets, not in rewardJets: the bar's value comes from the
    // reward entry, the name on the panel from the jet it points to.
    const auto& first = content.rewardJets.front();
    EXPECT_FLOAT_EQ(named("BreakBar")->getComponent<Image>()->fillAmount(), first.Break);
    const auto& jet = content.jets.at(static_cast<std::size_t>(first.Carindex));
    EXPECT_EQ(named("RewardJetName")->getComponent<Text>()->text, jet.name);
    // A picture of the model: opaque in the middle, clear in the corners.
    const auto& picture = named("RewardCarRender")->getComponent<Image>()->sprite;
    ASSERT_NE(picture, nullptr);
    const auto& texture = *picture->texture;
    const int size = texture.width();
    int covered = 0;
    // Samples every fourth pixel both ways and adds one for each that is more than half opaque. A
    // picture 256 wide gives 64 * 64 = 4096 samples, of which more than 409 must be covered. The
    // width serves for both axes, so the picture is taken to be square.
    for (int y = 0; y < size; y += 4)
        for (int x = 0; x < size; x += 4) covered += texture.getPixel(x, y).a > 0.5f;
    EXPECT_GT(covered, (size / 4) * (size / 4) / 10);
    EXPECT_EQ(texture.getPixel(0, 0).a, 0.0f);
    EXPECT_EQ(pressNamed("CollectVehicleRewardButton"), "");
    // The selection is in the store as soon as the press returns; only the change of panels needs
    // the 0.6 seconds that follow.
    EXPECT_EQ(get(keys::kCurrentPlayer), first.Carindex);
    run(0.6);
    EXPECT_FALSE(isShown("RewardCarPanel"));
    EXPECT_TRUE(isShown("pnLevelComplete"));
}

// Both cool-down buttons are built by one helper; each grey icon and fill belongs to its
// own button.
TEST_F(GamePlayHudTest, APressedCoolDownButtonIsCoveredByItsOwnIconAndFill) {
    // otherFill names the fill of the other button, which has to stay off. If the helper handed
    // one button's images to the other, the last check of a row would fail.
    const struct {
        const char* button;
        const char* cooling;
        const char* fill;
        const char* otherFill;
    } cases[] = {{"missilebutton", "fakebtnimgMissile", "unfillerMissile", "unfiller"},
                 {"flipbutton", "fakebtnimg", "unfiller", "unfillerMissile"}};
    for (const auto& c : cases) {
        // Each row opens the level again, so a cool-down started by the missile button is not
        // still running when the flip button is tried.
        playLevel(2);
        auto* button = named(c.button)->getComponent<TouchButton>();
        button->press();
        run(0.2);
        button->release();
        // The button's component is switched off while it cools down, which is what keeps it from
        // being pressed again.
        EXPECT_FALSE(button->enabled()) << c.button;
        EXPECT_TRUE(named(c.cooling)->getComponent<Image>()->enabled()) << c.button;
        Image* fill = named(c.fill)->getComponent<Image>();
        EXPECT_TRUE(fill->enabled()) << c.button;
        // Being enabled is not enough, as a fill standing still at 1 would pass that too. A value
        // below 1 shows that the cool-down has begun to drive it.
        EXPECT_LT(fill->fillAmount(), 1.0f) << c.button;
        EXPECT_FALSE(named(c.otherFill)->getComponent<Image>()->enabled()) << c.button;
    }
}

// Adds a DeviceInput system, so that tests can feed keys, touches, pad buttons and focus changes
// as a window would. What is fed takes effect when frames run, so a step or a run comes between a
// feed and the check of its result.
class ViewKeyTest : public GamePlayHudTest {
protected:
    ViewKeyTest() { device = engine.addSystem(std::make_unique<DeviceInput>()); }
    // Looked up on each call and not kept, because the tests open levels in a loop and a camera
    // from an earlier level is no longer the one in play.
    Camera* cockpit() {
        return lm().Player->transform().find("CockpitView")->gameObject().getComponent<Camera>();
    }
    // The chase camera sits on the same object as the FlightView instance.
    Camera* chase() { return FlightView::instance->gameObject().getComponent<Camera>(); }
    // Either way the hold lasts until the matching call with down false, so a test decides for how
    // many frames the press is held.
    void holdView(bool byKey, bool down) {
        if (byKey)
            device->feedKey(Key::C, down);
        else
            TouchInput::of(engine).scriptHold("View", down);
    }
    // Not owned here: the unique_ptr was handed to the engine, and this pointer serves only to
    // feed input.
    DeviceInput* device = nullptr;
};

// The C key reaches the view through the input map's "View"; a script's hold of "View"
// takes the same path. Held down, it switches once.
TEST_F(ViewKeyTest, PressingViewCyclesTheCameraOnceAPress) {
    const struct {
        const char* how;
        bool byKey;
    } cases[] = {{"the C key", true}, {"a script", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        playLevel(2);
        ASSERT_TRUE(chase()->enabled());
        ASSERT_FALSE(cockpit()->enabled());
        holdView(c.byKey, true);
        // Half a second covers many frames. A view that switched on each frame of the hold, and
        // not just on the press, would keep flipping during this time.
        run(0.5);
        EXPECT_TRUE(cockpit()->enabled());
        EXPECT_FALSE(chase()->enabled());
        holdView(c.byKey, false);
        // The release needs a frame of its own. Without it the next hold would run on from the
        // first, and no second press would be seen.
        backend.step();
        holdView(c.byKey, true);
        backend.step();
        holdView(c.byKey, false);
        backend.step();
        EXPECT_TRUE(chase()->enabled()) << "the second press cycles back";
        EXPECT_FALSE(cockpit()->enabled());
    }
}

TEST_F(ViewKeyTest, TheViewKeyDoesNothingWhereTheCameraButtonCannotBePressed) {
    // The camera button is dead for a different reason in each row: in the tutorial it is shown
    // but not interactable, while paused it is hidden along with pnGamePlay.
    const struct {
        const char* when;
        bool tutorialDone;
        bool paused;
    } cases[] = {{"in the tutorial", false, false}, {"while paused", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        playLevel(c.tutorialDone ? 2 : 1, c.tutorialDone);
        if (c.paused) {
            ASSERT_EQ(pressNamed("pauseButton"), "");
        }
        backend.step();
        device->feedKey(Key::C, true);
        backend.step();
        device->feedKey(Key::C, false);
        backend.step();
        // A level opens in the chase view, so finding it still on and the cockpit off means that
        // the key switched nothing.
        EXPECT_TRUE(chase()->enabled());
        EXPECT_FALSE(cockpit()->enabled());
    }
}

// The keys that pause: one press pauses, the next (Escape) resumes from the panel.
TEST_F(ViewKeyTest, EscapeAndPPauseALiveLevelAndEscapeResumesFromThePausePanel) {
    // Each key pauses in its turn, but the resume further down uses Escape both times. The P row
    // thus also shows that a pause begun with one key can be ended with another.
    for (Key key : {Key::Escape, Key::P}) {
        SCOPED_TRACE(std::string(keyName(key)));
        playLevel(2);
        backend.step();
        device->feedKey(key, true);
        backend.step();
        device->feedKey(key, false);
        backend.run(2);
        EXPECT_TRUE(isShown("pnPause"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        device->feedKey(Key::Escape, true);
        backend.step();
        device->feedKey(Key::Escape, false);
        backend.run(2);
        EXPECT_FALSE(isShown("pnPause"));
        EXPECT_TRUE(isShown("pnGamePlay"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(ViewKeyTest, LosingTheWindowsFocusPausesOnlyWhereThePauseButtonIsLive) {
    const struct {
        const char* when;
        bool tutorialDone;
        bool pauses;
    } cases[] = {{"in the tutorial", false, false}, {"in a level", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        playLevel(c.tutorialDone ? 2 : 1, c.tutorialDone);
        backend.step();
        device->feedFocus(false);
        backend.run(2);
        EXPECT_EQ(isShown("pnPause"), c.pauses);
        // The device outlives the row. Handing the focus back makes the next feedFocus(false) a
        // real change from focused to unfocused again.
        device->feedFocus(true);
    }
}

// The jet the tutorial swaps in fills the same bar, a share of its starting hit points.
TEST_F(GamePlayHudTest, TheHealthBarFollowsTheJetFlownInTheTutorialToo) {
    playLevel(1, false);
    GameObject* bar = engine.findWithTag("HealthBar");
    ASSERT_NE(bar, nullptr);
    // The tutorial has two jets, tutPlayer and Player, each with its own DamageManager. Both must
    // point at the one image found by tag, or the bar would stand still while one of them is
    // flown.
    auto* damage = lm().tutPlayer->getComponent<DamageManager>();
    EXPECT_EQ(damage->HealthBar.get(), bar->getComponent<Image>());
    auto* flown = lm().Player->getComponent<DamageManager>();
    EXPECT_EQ(flown->HealthBar.get(), bar->getComponent<Image>());
}

// The gunsight sits ahead of the jet, in the middle of the view, under every panel.
TEST_F(GamePlayHudTest, TheGunsightSitsAheadOfTheJetUnderTheReadoutsAndPanels) {
    playLevel(2);
    run(0.5);
    ASSERT_TRUE(isShown("GunSight"));
    const glm::vec2 at = named("GunSight")->getComponent<RectTransform>()->anchoredPosition;
    // The point (640, 360) is the middle of a 1280 by 720 canvas. The sight may lie between 560
    // and 720 across and between 200 and 520 in height, so the vertical limit is twice as loose.
    EXPECT_NEAR(at.x, 640.0f, 80.0f);
    EXPECT_NEAR(at.y, 360.0f, 160.0f);
    EXPECT_FALSE(isShown("LeadMarker")) << "nothing is locked yet";
    EXPECT_TRUE(isShown("HorizonLine"));
    // Drawn in the order of the canvas's children.
    auto order = [&](const char* name) {
        // Gives an object's place among its parent's children. A later sibling is painted over an
        // earlier one, so the smaller number lies underneath. Two results can be compared only for
        // objects under the same parent.
        const auto& siblings = named(name)->transform().parent()->children();
        return std::find(siblings.begin(), siblings.end(), &named(name)->transform()) -
               siblings.begin();
    };
    EXPECT_LT(order("Target markers"), order("FlightCues"));
    EXPECT_LT(order("FlightCues"), order("pnGamePlay"));
    EXPECT_LT(order("FlightCues"), order("pnPause"));
}

// The opening objective shows for the first seconds of a level, while the player already
// aims: it covers neither the gunsight nor the readouts around it.
TEST_F(GamePlayHudTest, TheObjectiveLeavesTheGunsightAndTheReadoutsInView) {
    playLevel(2);
    // The objective may come up some frames after the display, so the test waits for it instead of
    // expecting it at once.
    ASSERT_TRUE(backend.runUntil([&] { return isShown("objecivePanel"); }, frames(5)));
    run(0.5);
    ASSERT_TRUE(isShown("GunSight"));
    auto screen = [&](const char* name) {
        return named(name)->getComponent<RectTransform>()->screenRect();
    };
    const Rect objective = screen("objecivePanel");
    for (const char* other :
         {"GunSight", "TimeBack", "timer", "CoinsBack", "CoinIcon", "HealthBack"}) {
        const Rect r = screen(other);
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Touching edges count as apart: an objective reaching from x = 400 to 880 leaves room for
        // a readout that starts at exactly 880.
        const bool apart = r.max().x <= objective.min().x || objective.max().x <= r.min().x ||
                           r.max().y <= objective.min().y || objective.max().y <= r.min().y;
        EXPECT_TRUE(apart) << other;
    }
}

TEST_F(GamePlayHudTest, TheFailedPanelSaysWhetherTheTimeRanOutOrTheJetWasShotDown) {
    const struct {
        const char* how;
        bool timeOut;
        const char* says;
    } cases[] = {{"the countdown runs out", true, "Time is up"},
                 {"the jet is shot down", false, "shot down"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        playLevel(2);
        run(0.5);
        // Each ending is forced directly, by emptying the countdown or by one hit of a million
        // points, so the test need not play the level until it is lost.
        if (c.timeOut)
            Timers::instance->timess = 0;
        else
            lm().Player->getComponent<DamageManager>()->ApplyDamage(1e6f);
        run(3.5);
        ASSERT_TRUE(isShown("pnGameOver"));
        const std::string text = named("pnGameOver/Hint")->getComponent<Text>()->text;
        // Only a fragment of the hint is compared, so the sentence around it can be reworded
        // freely. The whole text is printed if the check fails.
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find("jet is down"), std::string::npos) << text;
    }
}

// The tutorial's subtitles name the controls of the device the player touched last.
TEST_F(ViewKeyTest, TheTutorialNamesTheControlsOfTheDeviceLastUsed) {
    playLevel(1, false);
    run(0.5);
    // Read anew on each call, since the text changes as the device in use changes.
    auto subtitle = [&] { return named("JoySticksubTitle/Text")->getComponent<Text>()->text; };
    ASSERT_TRUE(isShown("JoySticksubTitle"));
    // The keyboard wording is what a player sees before touching any device.
    EXPECT_NE(subtitle().find("arrow keys"), std::string::npos) << subtitle();
    device->feedGamepadConnected(true);
    device->feedGamepadButton(GamepadButton::A, true);
    backend.step();
    // The press and the release each get a frame, so the pad is seen in use before the subtitle is
    // read.
    device->feedGamepadButton(GamepadButton::A, false);
    backend.step();
    EXPECT_NE(subtitle().find("left stick"), std::string::npos) << subtitle();
    device->feedTouch(1, {300, 300}, TouchPhase::Began);
    backend.step();
    device->feedTouch(1, {300, 300}, TouchPhase::Ended);
    backend.step();
    EXPECT_NE(subtitle().find("the stick"), std::string::npos) << subtitle();
    // The second search rules out a text that names the touch stick and the pad's stick together.
    EXPECT_EQ(subtitle().find("left stick"), std::string::npos) << subtitle();
    // The choice can go back as well: a single key after the touch restores the first wording.
    device->feedKey(Key::Up, true);
    backend.step();
    device->feedKey(Key::Up, false);
    backend.step();
    EXPECT_NE(subtitle().find("arrow keys"), std::string::npos) << subtitle();
}

// A click presses and lets go within one frame: the cool-down buttons still take it.
TEST_F(GamePlayHudTest, AClickWithinOneFrameStartsTheCoolDownOfTheButtonClicked) {
    for (const char* name : {"missilebutton", "flipbutton"}) {
        SCOPED_TRACE(name);
        playLevel(2);
        // The object carries two components: the Button takes the click, and the TouchButton is
        // the one that goes off during the cool-down. No frame runs between the press and the
        // release, unlike a press() that is held for 0.2 seconds.
        ASSERT_TRUE(UiEvents::click(*named(name)->getComponent<Button>()).ok);
        run(0.2);
        EXPECT_FALSE(named(name)->getComponent<TouchButton>()->enabled());
    }
}

// The dimming layers cover the whole window whatever its shape, with square corners.
TEST_F(GamePlayHudTest, TheDimmingLayersStretchOverTheWholeCanvas) {
    playLevel(2);
    for (const char* name : {"pnPause", "pnGameOver", "pnLevelComplete", "RewardCarPanel",
                             "Complete_anim_panel", "loadingPanel", "fader"}) {
        auto* rect = named(name)->getComponent<RectTransform>();
        ASSERT_NE(rect, nullptr) << name;
        // Anchors at 0 and 1 tie the layer's corners to those of its parent, so it grows and
        // shrinks with it. A layer of fixed size would leave strips undimmed in a wider or taller
        // window.
        EXPECT_EQ(rect->anchorMin, glm::vec2(0.0f)) << name;
        EXPECT_EQ(rect->anchorMax, glm::vec2(1.0f)) << name;
        EXPECT_EQ(named(name)->getComponent<Image>()->sprite, nullptr) << name << ": no rounding";
    }
}

// Over-steered with the keys, the jet comes back to level flight once they are let go; the
// same input held on by a script (the stick, the autopilot) is not levelled.
TEST_F(ViewKeyTest, LettingGoOfTheSteeringKeysLevelsTheJetOut) {
    auto tilt = [&] {
        glm::vec3 e = lm().Player->transform().eulerAngles();
        // Angles come back as 0 to 360, so a slight tilt the other way reads as almost a full
        // turn: 350 becomes -10 and then counts as 10. The heading, e.y, is left out because a
        // level jet may point anywhere.
        auto signedDegrees = [](float a) { return a > 180.0f ? a - 360.0f : a; };
        return glm::vec2(std::abs(signedDegrees(e.x)), std::abs(signedDegrees(e.z)));
    };
    const struct {
        const char* how;
        bool byKeys;
    } cases[] = {{"the Left key", true}, {"a script's stick", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        playLevel(2);
        // Key and script steer the same way here, to the left; what differs is the source of the
        // input, and that alone decides whether the jet is levelled afterwards.
        if (c.byKeys)
            device->feedKey(Key::Left, true);
        else
            TouchInput::of(engine).scriptAxis("Mouse X", -1.0f);
        run(1.5);  // as long as the newcomer held Left
        if (c.byKeys)
            device->feedKey(Key::Left, false);
        else
            TouchInput::of(engine).scriptAxis("Mouse X", 0.0f);
        backend.step();
        const glm::vec2 banked = tilt();
        // Without a real bank first, the levelling check would also pass for a jet that never
        // answered the key.
        ASSERT_GT(banked.y, 20.0f) << "steered into a bank";
        run(4.0);
        if (c.byKeys) {
            EXPECT_LT(tilt().x, 2.0f);
            EXPECT_LT(tilt().y, 2.0f);
        } else {
            // Pitch and roll are added because the tilt may shift from one to the other as the jet
            // flies on. Ten degrees is half the bank demanded above, so some drift is allowed.
            EXPECT_GT(tilt().x + tilt().y, 10.0f) << "left as it was";
        }
    }
}

TEST_F(ViewKeyTest, EscapeOnTheFailedPanelGoesBackToTheLevelList) {
    playLevel(2);
    gm().GameOver();
    run(2.1);
    ASSERT_TRUE(isShown("pnGameOver"));
    // The same key that pauses a live level leaves for the menu scene here, so its effect depends
    // on the panel that is shown.
    device->feedKey(Key::Escape, true);
    backend.step();
    device->feedKey(Key::Escape, false);
    backend.step();
    EXPECT_EQ(openScene(), "DidivarovuDoda");
}

}  // namespace
}  // namespace kes::test
