// The loading scenes: "Loading" in front of gameplay, the general scene loader, and the
// one-line wiring helpers.
#include "StartupFixture.h"
#include "platform/engine/Time.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/SplashGameScene.h"
#include "startup/LoadingScene.h"
#include "startup/OpenSceneManager.h"
#include "startup/SceneLoader.h"

namespace kes::test {
namespace {

// Registers the real builder for "Loading" next to the fixture's empty gameplay scene. Both
// helpers dereference what they look up, so they may be called only while the loading scene is
// open.
class LoadingTest : public StartupTest {
protected:
    LoadingTest() { engine.scenes().registerScene("Loading", buildLoadingScene); }
    LoadingScene& loading() { return *engine.findObjectOfType<LoadingScene>(); }
    float fill() { return loading().LoadingBar->fillAmount(); }
};

// The steps between marks are rounded to whole frames: 0.49 s is 29 frames, the next 0.01 s is one
// more, and the last mark at 4.9 s is frame 294. Five further frames reach 299, so the final step
// is frame 300 exactly.
TEST_F(LoadingTest, TheBarFillsOnFixedWaitsAndGameplayOpensFiveSecondsAfterTheStart) {
    Time::setTimeScale(0.0f);  // left paused by the scene before
    open("Loading");
    backend.step();  // the scene starts: time 0
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(loading().timetoWait, 0.5f);
    struct Mark {
        double at;
        float fill;
    };
    double now = 0.0;
    for (const Mark m : {Mark{0.49, 0.0f}, Mark{0.5, 0.1f}, Mark{1.0, 0.2f}, Mark{1.5, 0.4f},
                         Mark{2.0, 0.8f}, Mark{2.5, 1.0f}, Mark{4.9, 1.0f}}) {
        run(m.at - now);
        now = m.at;
        // The amount doubles from 0.1 through 0.8 to 1.6 by 2.5 s, so the reading is capped at 1
        // before it is compared.
        EXPECT_FLOAT_EQ(std::min(fill(), 1.0f), m.fill) << "at " << m.at << " s";
    }
    run(5.0 - 1.0 / 60 - now);
    EXPECT_TRUE(isOpen("Loading"));
    backend.step();
    EXPECT_TRUE(isOpen("DevadiGamePlay")) << "5 s (300 frames) after the scene started";
}

// DisableVid starts a second sequence beside the first, and both double the same value. The first
// doubles at 0.5, 1.0, 1.5 and 2.0 s, the second first at 1.25 + 0.5 = 1.75 s, which makes 2^5 =
// 32 times the initial 0.1.
TEST_F(LoadingTest, DisableVidDuringTheFirstFillDoublesThePaceAndTheFirstToFinishEndsBoth) {
    open("Loading");
    backend.step();
    run(1.25);
    loading().DisableVid();
    EXPECT_EQ(engine.find("video"), nullptr) << "the video is hidden";
    EXPECT_EQ(loading().runningSequences(), 2);
    run(0.75);  // 2.0 s: four doublings by the first sequence, one by the second
    EXPECT_FLOAT_EQ(loading().value, 0.1f * 32.0f);
    run(3.0 - 1.0 / 60);
    EXPECT_TRUE(isOpen("Loading"));
    // Doubling from 0.1 goes from 0.8 to 1.6 and misses 1, so a value of exactly 1 can come only
    // from the end of a sequence.
    EXPECT_NE(loading().value, 1.0f);
    backend.step();  // 5.0 s: the first sequence ends, sets 1 and stops the second
    EXPECT_TRUE(isOpen("DevadiGamePlay"));
}

class SceneLoaderTest : public StartupTest {
protected:
    // The builder keeps a reference to the local `loader`, so the scene must be built before this
    // returns; the step inside open does that. The fields are set before the scene starts in the
    // next frame, and a test can still change them on the returned pointer.
    SceneLoader* makeLoader(bool autoLoad, float wait) {
        SceneLoader* loader = nullptr;
        engine.scenes().registerScene("LoaderScene", [&loader, autoLoad, wait](Engine& e) {
            auto* canvas = ui::canvas(e, "LoaderCanvas");
            loader = canvas->addComponent<SceneLoader>();
            loader->sceneName_s = "DidivarovuDoda";
            loader->executeInStart = true;
            loader->autoLoadNextSceneOnComplete = autoLoad;
            loader->waitTimeToLoad = wait;
            loader->loadingBar_I =
                ui::slider(canvas, "loadingBar_I", ui::at({0.5f, 0.5f}, {0, 0}, {400, 30}), 0.0f);
            loader->loadingVal =
                ui::label(canvas, "loadingVal", ui::at({0.5f, 0.5f}, {0, 60}, {200, 40}), "");
        });
        open("LoaderScene");
        return loader;
    }
    std::string percent() { return engine.find("loadingVal")->getComponent<Text>()->text; }
    float bar() { return engine.find("loadingBar_I")->getComponent<Slider>()->value(); }
};

TEST_F(SceneLoaderTest, ShowsZeroAtTheFirstFrameAndAHundredFromTheWaitTimeOnUntilTapped) {
    makeLoader(false, 2.0f);
    backend.step();
    EXPECT_EQ(percent(), "0%");
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    run(1.0 - 1.0 / 60);
    EXPECT_EQ(percent(), "50%");
    run(1.0);
    EXPECT_EQ(percent(), "100%");
    EXPECT_NEAR(bar(), 1.0f, 1e-4f);
    run(20.0);
    EXPECT_EQ(percent(), "100%") << "the shown time never passes the wait time";
    EXPECT_TRUE(isOpen("LoaderScene")) << "held until TapToContinue";
    engine.findObjectOfType<SceneLoader>()->TapToContinue();
    backend.run(2);
    EXPECT_TRUE(isOpen("DidivarovuDoda"));
}

// No separate step follows makeLoader, so the first run also starts the scene. The switch is
// bracketed, not pinned to one frame: still closed after 88 frames, open after 91.
TEST_F(SceneLoaderTest, WithAutoLoadItSwitchesOnceTheWaitTimeHasPassed) {
    makeLoader(true, 1.5f);
    run(1.5 - 2.0 / 60);
    EXPECT_TRUE(isOpen("LoaderScene")) << "never before waitTimeToLoad, though the load is ready";
    run(3.0 / 60);
    EXPECT_TRUE(isOpen("DidivarovuDoda"));
}

TEST_F(SceneLoaderTest, LoadSceneByNameSetsTheSceneFirst) {
    auto* loader = makeLoader(true, 0.5f);
    // The scene is built but not yet started, so clearing the flag now leaves the explicit
    // LoadScene call as the only trigger.
    loader->executeInStart = false;
    engine.scenes().registerScene("Elsewhere", [](Engine& e) { e.createObject("There"); });
    loader->LoadScene("Elsewhere");
    EXPECT_EQ(loader->sceneName_s, "Elsewhere");
    run(1.0);
    EXPECT_TRUE(isOpen("Elsewhere"));
}

// 33.6 becomes 34, where cutting off the fraction would give 33; 0.4 still rounds down to 0.
TEST(SceneLoaderPercent, RoundsToWholePercent) {
    EXPECT_EQ(loaderPercent(0.0f), "0%");
    EXPECT_EQ(loaderPercent(0.004f), "0%");
    EXPECT_EQ(loaderPercent(0.336f), "34%");
    EXPECT_EQ(loaderPercent(1.0f), "100%");
}

TEST_F(StartupTest, OpenSceneLoadsTheNamedSceneAndAnUnknownNameChangesNothing) {
    engine.scenes().registerScene(
        "Here", [](Engine& e) { e.createObject("Opener")->addComponent<OpenSceneManager>(); });
    open("Here");
    auto* opener = engine.findObjectOfType<OpenSceneManager>();
    // Silences the log for the unknown name; the fixture's destructor turns it on again, even when
    // an expectation fails.
    Log::setEnabled(false);
    opener->OpenScene("NoSuchScene");
    backend.step();
    EXPECT_TRUE(isOpen("Here"));
    engine.findObjectOfType<OpenSceneManager>()->OpenScene("DidivarovuDoda");
    backend.step();
    EXPECT_TRUE(isOpen("DidivarovuDoda"));
}

}  // namespace
}  // namespace kes::test
