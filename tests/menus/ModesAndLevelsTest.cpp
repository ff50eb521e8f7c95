// The mode panel with its mission cards, and the level list of the chosen mode.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menus/modeSelection.h"
#include "menus/myLevelsSelection.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace kes::test {
namespace {

// Drives the mode panel and the level list through button presses, then checks both what is shown
// and what was stored. Three modes of eight levels share one global numbering: a mode stores its
// offset 0, 8 or 16, and a level's global number is that offset plus its place in the list from 1
// to 8. Store keys use global numbers while the entry buttons use places, so the tests convert
// between the two. Progress has to be stored before the menu opens when a test checks the first
// state shown.
class ModesAndLevels : public MenuTest {
protected:
    void openModes() {
        openMenu();
        press("PLayMode");
        press("playButton");
    }
    // Takes the way back from a flight: with the hand-over flag set and the mode's offset stored,
    // loading the menu leads straight to the level list. The flag is set again before each load.
    void openLevels(int offset) {
        store->setInt(keys::kMode, offset);
        MenuHandOver::fromgamePlay = true;
        openMenu();
    }
    // `n` is the place in the list, not the global level number.
    bool buttonLive(int n) {
        return object("btnSelectLevel" + std::to_string(n))->getComponent<Button>()->interactable;
    }
    // The entry the rewarded-unlock button sits on (1..8), or 0 when it is hidden.
    int rewardedEntry() {
        auto* b = object("rewardedButton");
        if (!b || !b->activeInHierarchy()) return 0;
        const std::string entry = b->transform().parent()->parent()->gameObject().name();
        return std::stoi(entry.substr(std::string("btnSelectLevel").size()));
    }
    float progress() { return object("progressSlider")->getComponent<Slider>()->value(); }
};

TEST_F(ModesAndLevels, TheModePanelOpensTheFirstLevelOfEveryModeAndTheFirstMode) {
    openModes();
    // Places 1 of the offsets 0, 8 and 16.
    for (int n : {1, 9, 17}) EXPECT_EQ(store->getInt(keys::levelKey(n), 0), 1) << n;
    EXPECT_EQ(store->getInt(keys::modeKey(0), 0), 1);
    // Lock names count modes from 1, while the mode buttons and keys count from 0, so "mode2Lock"
    // belongs to modeBtn1.
    EXPECT_TRUE(shown("mode2Lock"));
    EXPECT_TRUE(shown("mode3Lock"));
    EXPECT_TRUE(shown("modetut")) << "the guide shows until a level was started";
}

TEST_F(ModesAndLevels, ALockedModeStoresItsOffsetAndOpensForAnAdvert) {
    openModes();
    press("modeBtn1");
    // The offset of mode 1 is stored on the press alone, although the mode is still locked.
    EXPECT_EQ(store->getInt(keys::kMode, -1), 8);
    EXPECT_FALSE(shown("startBtn"));
    EXPECT_TRUE(shown("unlockWithAdsBtn"));
    EXPECT_TRUE(shown("bigModes1"));
    EXPECT_TRUE(shown("modeSelected1"));
    EXPECT_FALSE(shown("bigModes0"));
    press("unlockWithAdsBtn");
    // Six seconds of game time let the advert finish and the reward dispatcher pay out the unlock.
    backend.run(6 * 60);
    EXPECT_EQ(store->getInt(keys::modeKey(1), 0), 1);
    EXPECT_TRUE(shown("startBtn"));
    EXPECT_FALSE(shown("unlockWithAdsBtn"));
    EXPECT_FALSE(shown("mode2Lock"));
    EXPECT_TRUE(shown("mode3Lock"));
}

TEST_F(ModesAndLevels, TheProgressBarCountsTheOpenLevelsOfTheChosenMode) {
    // Level 1 is opened by the panel itself, so with level 2 the first mode has 2 of 8 levels
    // open, which is the 0.25 below. Levels 9 to 16 fill the second mode to 8 of 8.
    store->setInt(keys::levelKey(2), 1);
    for (int n = 9; n <= 16; ++n) store->setInt(keys::levelKey(n), 1);
    store->setInt(keys::modeKey(1), 1);
    openModes();
    press("modeBtn0");
    EXPECT_FLOAT_EQ(progress(), 0.25f);
    EXPECT_FALSE(shown("modeCompleted"));
    press("modeBtn1");
    EXPECT_FLOAT_EQ(progress(), 1.0f);
    EXPECT_TRUE(shown("modeCompleted"));
}

TEST_F(ModesAndLevels, StartLogsTheModeTwiceAsksForAnAdvertAndOpensTheLevelList) {
    store->setInt(keys::modeKey(2), 1);
    openModes();
    press("modeBtn2");
    // Cleared after the mode is picked, so the list holds just what the start button logs.
    events->events.clear();
    // Opening the menu may have asked for adverts already, so the test checks the increase, not
    // the total.
    const int ads = requests("ShowInterstialAds");
    press("startBtn");
    // The second name ends in the mode's offset, 2 times 8, not in its index.
    EXPECT_EQ(events->names(), (std::vector<std::string>{"mode_selection", "mode_selection16"}));
    EXPECT_EQ(requests("ShowInterstialAds"), ads + 1);
    EXPECT_TRUE(shown("Levelselection"));
    EXPECT_FALSE(shown("modeselection"));
}

TEST_F(ModesAndLevels, MissionCardsRecordTheMissionAndNotTheMode) {
    struct Case {
        const char* card;
        int mission;
        const char* home;
    };
    openModes();
    press("modeBtn0");
    for (const Case c :
         {Case{"Miss1", 1, "mode1"}, Case{"Miss2", 2, "mode2"}, Case{"Miss3", 3, "mode3"}}) {
        SCOPED_TRACE(c.card);
        events->events.clear();
        press(c.card);
        EXPECT_EQ(store->getInt(keys::kMission, 0), c.mission);
        // The fallback of -1 tells a stored 0 from a missing key. The cards must leave the mode
        // picked above alone.
        EXPECT_EQ(store->getInt(keys::kMode, -1), 0);
        // Has to hold before the entries are indexed below.
        ASSERT_EQ(events->events.size(), 1u);
        EXPECT_EQ(events->events[0].name, "mode_selection");
        ASSERT_EQ(events->events[0].parameters.size(), 1u);
        EXPECT_EQ(events->events[0].parameters[0].name, "home");
        EXPECT_EQ(std::get<std::string>(events->events[0].parameters[0].value), c.home);
        // Exactly one mission panel may be open, so each card must also close the one opened by
        // the card before.
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(shown("Missions" + std::to_string(k)), k == c.mission) << k;
    }
    EXPECT_TRUE(shown("lvlSelTut"));
    press("BacktoMission");
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(shown("Missions" + std::to_string(k)));
}

TEST_F(ModesAndLevels, TheListLocksTheLevelsOfTheChosenModeThatAreNotOpen) {
    struct Case {
        int offset;
        std::vector<int> open;  // global levels
    };
    const Case cases[] = {{0, {1, 2, 3}}, {8, {9, 10, 11, 12}}, {16, {17}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // All 24 keys are cleared because the store outlives each reload, and levels from the
        // previous case would otherwise still be open.
        for (int n = 1; n <= 24; ++n) store->deleteKey(keys::levelKey(n));
        for (int n : c.open) store->setInt(keys::levelKey(n), 1);
        openLevels(c.offset);
        for (int n = 1; n <= 8; ++n) {
            // The open levels are the first ones of their mode, so their count gives the last live
            // place. For offset 8, levels 9 to 12 make places 1 to 4 live and 5 to 8 locked.
            const bool open = n <= static_cast<int>(c.open.size());
            EXPECT_EQ(buttonLive(n), open) << n;
            EXPECT_EQ(shown("btnSelectLevel" + std::to_string(n) + "/Lock"), !open) << n;
        }
        // The title numbers do not follow the mode order: offset 8 shows modeName2 and offset 16
        // shows modeName1.
        EXPECT_TRUE(shown("modeName" + std::to_string(c.offset == 16 ? 1 : c.offset == 8 ? 2 : 0)));
    }
}

TEST_F(ModesAndLevels, TheRewardedUnlockSitsOnTheFirstLockedLevelAndMovesOnAfterTheAdvert) {
    for (int n = 9; n <= 12; ++n) store->setInt(keys::levelKey(n), 1);
    openLevels(8);
    // Levels 9 to 12 fill places 1 to 4, so the first locked level is 13 at place 5. Once the
    // advert has paid for it, the button moves to place 6.
    EXPECT_EQ(rewardedEntry(), 5);
    press("rewardedButton");
    backend.run(6 * 60);
    EXPECT_EQ(store->getInt(keys::levelKey(13), 0), 1);
    EXPECT_TRUE(buttonLive(5));
    EXPECT_EQ(rewardedEntry(), 6);
}

TEST_F(ModesAndLevels, TheRewardedUnlockHidesWhenNothingOrOnlyTheLastLevelIsLocked) {
    for (int n = 1; n <= 7; ++n) store->setInt(keys::levelKey(n), 1);
    openLevels(0);
    EXPECT_EQ(rewardedEntry(), 0) << "the last level of a list is not for an advert";
    // Opened behind the list's back through the store; with nothing locked the button must stay
    // hidden after the next frame.
    store->setInt(keys::levelKey(8), 1);
    backend.step();
    EXPECT_EQ(rewardedEntry(), 0);
    // The next mode opens from the stored levels alone, without a button press or an advert.
    EXPECT_EQ(store->getInt(keys::modeKey(1), 0), 1) << "six open levels of the first mode";
}

TEST_F(ModesAndLevels, PickingALevelStoresItsGlobalNumberAndStartLoadsTheLoadingScene) {
    store->setInt(keys::levelKey(19), 1);
    openLevels(16);
    EXPECT_FALSE(shown("startmission"));
    press("btnSelectLevel3");
    // Offset 16 plus place 3.
    EXPECT_EQ(store->getInt(keys::kLevel, 0), 19);
    EXPECT_TRUE(shown("btnSelectLevel3/Highlight"));
    EXPECT_FALSE(shown("btnSelectLevel1/Highlight"));
    events->events.clear();
    auto* start = object("startmission")->getComponent<Button>();
    // Clicked directly because `press` would also run a frame and throw off the count of frames
    // below.
    ASSERT_TRUE(UiEvents::click(*start).ok);
    EXPECT_EQ(store->getInt(keys::kTutDone, 0), 1);
    EXPECT_EQ(events->names(), std::vector<std::string>{"level_selection"});
    // 0.1 s of game time: the load is asked for in the sixth frame and done at its end.
    backend.run(5);
    EXPECT_FALSE(engine.scenes().isOpen("Loading"));
    backend.run(1);
    EXPECT_TRUE(engine.scenes().isOpen("Loading"));
}

TEST_F(ModesAndLevels, TheTitleIsSetWhenTheListStartsAndStaysForTheVisit) {
    // Opens the third mode beforehand, so that its start button can be pressed without an advert.
    store->setInt(keys::modeKey(2), 1);
    openLevels(0);
    EXPECT_TRUE(shown("modeName0"));
    press("LevelBack");
    press("modeBtn2");
    press("startBtn");
    EXPECT_TRUE(shown("modeName0")) << "the first title stays until the menu loads again";
    // modeName1 is the title the third mode gets when the menu loads with its offset of 16.
    EXPECT_FALSE(shown("modeName1"));
}

}  // namespace
}  // namespace kes::test
