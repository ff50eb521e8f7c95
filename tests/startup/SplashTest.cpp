// The splash scene: the first-run notice, the intro and its skip button, the loading
// screen and the move to the menu, on the timeline the splash keeps.
#include "StartupFixture.h"
#include "platform/engine/GameObject.h"
#include "progress/StoreKeys.h"
#include "scenes/SplashGameScene.h"
#include "startup/SplashScene.h"
#include "startup/SplashWiring.h"
#include "startup/StartupContent.h"

namespace kes::test {
namespace {

// The stored score of 100 keeps the top-up out of the tests that don't set their own balance. The
// privacy key stays unset, so a test begins as a first run unless it stores 1 before opening the
// scene. splash() dereferences the static instance and needs the scene to be built.
class SplashTest : public StartupTest {
protected:
    SplashTest() {
        engine.scenes().registerScene("splashGameScene", buildSplashGameScene);
        store->setInt(keys::kScore, 100);
    }
    SplashScene& splash() { return *SplashScene::instance; }
    // Which of the splash's objects are on screen, in field order.
    std::vector<bool> visible() {
        // A reference that holds nothing counts as not visible and is checked before it is
        // dereferenced. Comparing two of these lists catches a change in any of the seven objects
        // at once.
        std::vector<bool> out;
        for (const auto* r :
             {&splash().privacyPanel, &splash().loading, &splash().splashVideo,
              &splash().mskipButton, &splash().loadingScreen, &splash().vidObj, &splash().textObj})
            out.push_back(r->get() && (*r)->activeInHierarchy());
        return out;
    }
    bool introShown() {
        return splash().splashVideo->activeSelf() && splash().vidObj->activeSelf() &&
               splash().textObj->activeSelf();
    }
};

// Times after accepting are counted from the press. Each deadline is pinned to a single frame: the
// run stops one frame short, the state is checked, and one step crosses it. 299 + 1 frames make 5
// s, and 449 + 1 more make 750 frames, or 12.5 s.
TEST_F(SplashTest, FirstRunShowsTheNoticeAndNothingMovesUntilItIsAccepted) {
    open("splashGameScene");
    backend.step();
    EXPECT_TRUE(shown("privacyPanel"));
    EXPECT_FALSE(shown("loading"));
    EXPECT_EQ(count("game_start"), 1) << "logged at once, with the notice still open";
    EXPECT_EQ(requests("ShowAppOpen"), 1) << "asked whether or not the notice is open";
    // Taken after the first frame, so the comparison 60 s later covers all the splash's objects
    // and not just the ones named here.
    const auto before = visible();
    run(60.0);
    EXPECT_EQ(visible(), before) << "no intro, skip button or loading screen behind the notice";
    EXPECT_TRUE(isOpen("splashGameScene"));
    EXPECT_EQ(store->getInt(keys::kPrivacy, 0), 0);

    press("privacyOk");
    EXPECT_EQ(store->getInt(keys::kPrivacy, 0), 1);
    EXPECT_FALSE(shown("privacyPanel"));
    EXPECT_TRUE(introShown()) << "no 3 s wait after accepting";
    EXPECT_FALSE(shown("loading")) << "the loading indicator stays hidden on this path";
    run(5.0 - 1.0 / 60);
    EXPECT_FALSE(shown("mskipButton"));
    backend.step();
    EXPECT_TRUE(shown("mskipButton")) << "the skip button 5 s after accepting";
    run(7.5 - 1.0 / 60);
    EXPECT_FALSE(shown("loadingScreen"));
    backend.step();
    EXPECT_TRUE(shown("loadingScreen")) << "the loading screen 12.5 s after accepting";
    EXPECT_FALSE(shown("splashVideo"));
    EXPECT_FALSE(shown("mskipButton"));
    EXPECT_EQ(count("game_start"), 1);
}

// The balance is checked straight after open, so the top-up has to happen while the scene is being
// built, before its first frame. A negative balance counts as empty, and 1 is the smallest that is
// kept. Each case stores its balance before opening the scene again.
TEST_F(SplashTest, AnEmptyBalanceIsToppedUpTo1500AndAnyOtherIsLeftAlone) {
    struct Case {
        int before, after;
    };
    for (const Case c : {Case{0, 1500}, Case{-40, 1500}, Case{1, 1}, Case{2600, 2600}}) {
        store->setInt(keys::kScore, c.before);
        open("splashGameScene");
        EXPECT_EQ(store->getInt(keys::kScore, 0), c.after) << "balance " << c.before;
    }
}

TEST_F(SplashTest, ALaterLaunchSkipsTheNoticeAndStartsTheIntroAfterThreeSeconds) {
    // Stored before the scene opens, so the splash finds the notice already accepted.
    store->setInt(keys::kPrivacy, 1);
    open("splashGameScene");  // started in the next frame: time 0 of the scene
    backend.step();
    EXPECT_FALSE(shown("privacyPanel"));
    EXPECT_TRUE(shown("loading"));
    EXPECT_EQ(count("game_start"), 1);
    // The timeline adds up from the start frame: 3 s to the intro, 5 s to the skip button, 7.5 s
    // to the loading screen and 4.5 s to the menu, 20 s in all.
    run(3.0 - 1.0 / 60);
    EXPECT_FALSE(introShown());
    backend.step();
    EXPECT_TRUE(introShown()) << "3 s after the scene starts";
    run(5.0);
    EXPECT_TRUE(shown("mskipButton")) << "8 s";
    run(7.5);
    EXPECT_TRUE(shown("loadingScreen")) << "15.5 s";
    // coDelay's 1 s and myCo's 3.5 s, then the static interstitial and the menu.
    run(4.5 - 1.0 / 60);
    EXPECT_TRUE(isOpen("splashGameScene"));
    // Still no request one frame before the menu, so the advert is asked for in the same frame
    // that opens it.
    EXPECT_EQ(requests("ShowInterstialStaticAds"), 0);
    backend.step();
    EXPECT_TRUE(isOpen("DidivarovuDoda"));
    EXPECT_EQ(requests("ShowInterstialStaticAds"), 1);
}

TEST_F(SplashTest, StartGameEarlyShowsTheLoadingScreenAtOnceAndTheTimerChangesNothingVisible) {
    store->setInt(keys::kPrivacy, 1);
    open("splashGameScene");
    // The extra frame is the one that starts the scene at time 0; the other 180 make the 3 s
    // before the intro.
    run(3.0 + 1.0 / 60);
    ASSERT_TRUE(introShown());
    // This is 6 s into the intro, a second after the skip button appears. The menu follows at 6 +
    // 4.5 = 10.5 s, so the scene is gone before the timer is due at 12.5 s.
    run(6.0);
    splash().startGame();
    EXPECT_TRUE(shown("loadingScreen"));
    EXPECT_FALSE(shown("splashVideo"));
    const auto after = visible();
    // The menu comes 4.5 s later, before the 12.5 s timer; until then nothing changes.
    run(4.5 - 1.0 / 60);
    EXPECT_TRUE(isOpen("splashGameScene"));
    EXPECT_EQ(visible(), after);
    backend.step();
    EXPECT_TRUE(isOpen("DidivarovuDoda")) << "the menu 4.5 s after the loading screen";
    EXPECT_EQ(requests("ShowInterstialStaticAds"), 1) << "myCo is reached exactly once";
}

// Calls startGame by hand a second time, because after an early skip the menu replaces the scene
// before the timer can make that call.
TEST_F(SplashTest, TheScheduledStartGameOnlyRepeatsTheHideAndShow) {
    store->setInt(keys::kPrivacy, 1);
    open("splashGameScene");
    run(9.0);
    splash().startGame();
    const auto after = visible();
    run(0.5);
    // The second call and the lookup below need the splash still open, so the test stops here if
    // it has gone.
    ASSERT_TRUE(isOpen("splashGameScene"));
    splash().startGame();  // as the 12.5 s timer would, with the screen already up
    EXPECT_EQ(visible(), after);
    auto* screen = engine.find("loadingScreen")->getComponent<SplashLoadingScreen>();
    // The request is already recorded half a second after the first call, while the menu itself is
    // still about 4 s away.
    EXPECT_TRUE(screen->menuLoadRequested());
    // Together with the 0.5 s above this is 5 s after the first call, past the 4.5 s the menu
    // takes.
    run(4.5);
    EXPECT_TRUE(isOpen("DidivarovuDoda"));
    EXPECT_EQ(requests("ShowInterstialStaticAds"), 1);
}

// Every case tries its input twice in a freshly opened scene: about 4 s in, when it must do
// nothing, and about 8.5 s in, after the button has appeared at 8 s. The cases share one input
// device, so whatever was pressed has to be released between tries.
TEST_F(SplashTest, KeysAClickElsewhereOrAPadButtonPressTheShownSkipButton) {
    struct Case {
        const char* what;
        std::function<void(DeviceInput&)> press;
    };
    const std::vector<Case> cases = {
        {"Escape", [](DeviceInput& in) { in.feedKey(Key::Escape, true); }},
        {"Space", [](DeviceInput& in) { in.feedKey(Key::Space, true); }},
        {"Enter", [](DeviceInput& in) { in.feedKey(Key::Enter, true); }},
        {"a click on the video",
         [](DeviceInput& in) {
             // The pointer is moved first, so that the press lands at that position and not
             // wherever the pointer was before.
             in.feedMouseMove({300, 400});
             in.feedMouseButton(MouseButton::Left, true);
         }},
        {"pad A", [](DeviceInput& in) { in.feedGamepadButton(GamepadButton::A, true); }},
        {"pad Start", [](DeviceInput& in) { in.feedGamepadButton(GamepadButton::Start, true); }},
    };
    // One write serves all the cases, since the store belongs to the fixture and outlives each
    // reopened scene.
    store->setInt(keys::kPrivacy, 1);
    for (const auto& c : cases) {
        open("splashGameScene");
        run(4.0);
        c.press(*input);  // before the skip button shows: nothing
        backend.step();
        EXPECT_FALSE(shown("loadingScreen")) << c.what << " before the skip button is shown";
        // The loop doesn't know which input the case used, so it releases all of them. Without
        // this the second try would find the key still held from the first and not a new press.
        input->feedKey(Key::Escape, false);
        input->feedKey(Key::Space, false);
        input->feedKey(Key::Enter, false);
        input->feedMouseButton(MouseButton::Left, false);
        input->feedGamepadButton(GamepadButton::A, false);
        input->feedGamepadButton(GamepadButton::Start, false);
        run(4.5);
        ASSERT_TRUE(shown("mskipButton"));
        c.press(*input);
        backend.step();
        EXPECT_TRUE(shown("loadingScreen")) << c.what;
        EXPECT_FALSE(shown("mskipButton")) << c.what;
        // Released again so that the next case starts with nothing held. Its open replaces this
        // scene long before the 4.5 s move to the menu.
        input->feedKey(Key::Escape, false);
        input->feedKey(Key::Space, false);
        input->feedKey(Key::Enter, false);
        input->feedMouseButton(MouseButton::Left, false);
        input->feedGamepadButton(GamepadButton::A, false);
        input->feedGamepadButton(GamepadButton::Start, false);
    }
}

TEST_F(SplashTest, TheNoticeLinksToThePolicyAddressFromTheSettings) {
    open("splashGameScene");
    backend.step();
    press("openPrivacyPolicy");
    // An assertion, because the next line reads the first element.
    ASSERT_EQ(app->openedAddresses().size(), 1u);
    EXPECT_EQ(app->openedAddresses()[0], startupContent().privacyPolicyAddress);
    EXPECT_TRUE(shown("privacyPanel")) << "reading the policy is not accepting it";
    EXPECT_EQ(store->getInt(keys::kPrivacy, 0), 0);
}

// A caption holds from its own time, inclusive, until the next one begins: 2.99 s still gives
// "one" and 3.0 s gives "two". The last stays on without limit, and before the first the text is
// empty.
TEST_F(SplashTest, TheCaptionsFollowTheClip) {
    const std::vector<IntroCaption> captions = {{0.0f, "one"}, {3.0f, "two"}, {6.5f, "three"}};
    EXPECT_EQ(captionAt(captions, 0.0), "one");
    EXPECT_EQ(captionAt(captions, 2.99), "one");
    EXPECT_EQ(captionAt(captions, 3.0), "two");
    EXPECT_EQ(captionAt(captions, 100.0), "three");
    EXPECT_EQ(captionAt({{1.0f, "late"}}, 0.5), "");
}

}  // namespace
}  // namespace kes::test
