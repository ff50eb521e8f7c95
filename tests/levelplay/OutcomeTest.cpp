/*
 * Follows a level through its endings: won, lost, paused, left or timed out. Kills or a direct
 * call set a latch, a delayed sequence then writes progress, logs analytics and opens a panel, and
 * a button leads on to another scene. The first ending wins, and several tests send a second one
 * after it to prove that. Many checks stop one frame before a delay ends and then step once, so
 * moving a delay by a frame fails them.
 */
#include <gtest/gtest.h>

#include "GamePlayFixture.h"
#include "kits/flightkit/DamageManager.h"
#include "levelplay/MenuHandOver.h"
#include "levelplay/Timers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kes::test {
namespace {

// Returns the first event of that name, or nullptr when none was logged. The pointer leads into
// sink.events, so it must not be used after the list is cleared. A loop over several levels has to
// clear the list before each start, or it could find an earlier level's event.
const AnalyticsEvent* findEvent(const MemoryAnalyticsSink& sink, const std::string& name) {
    for (const auto& e : sink.events)
        if (e.name == name) return &e;
    return nullptr;
}

TEST_F(GamePlayTest, CompletionAndFailureInTheSameFrameEndTheLevelOneWay) {
    for (const bool completeFirst : {true, false}) {
        startLevel(2);
        backend.step();
        if (completeFirst) {
            gm().LevelComplete();
            gm().GameOver();
        } else {
            gm().GameOver();
            gm().LevelComplete();
        }
        EXPECT_TRUE(gm().isCompleted && gm().isOver) << "both latches are set";
        run(8);
        // The latches alone do not tell how the level ended, because the later call sets its own
        // as well. The panels and the logged events show which sequence really ran.
        EXPECT_EQ(shown(gm().pnGameOver), !completeFirst);
        // A win may end in the reward panel instead of the complete panel, so either one counts.
        EXPECT_EQ(shown(gm().pnLevelComplete) || shown(gm().RewardCarPanel), completeFirst);
        const auto names = eventNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "level_complete_2"),
                  completeFirst ? 1 : 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), "level_failed_2"), completeFirst ? 0 : 1);
        // Both passes log the same names, so an event left over from the first would spoil the
        // counts of the second.
        events->events.clear();
    }
}

TEST_F(GamePlayTest, LosingTheJetDuringTheBannerStillCompletes) {
    startLevel(2);
    backend.step();
    killAll(lm().currentRecord().totalEnimies);
    backend.step();
    ASSERT_TRUE(lm().isComp);
    run(1);
    // The win has already set isComp, so this failure must be ignored even though it comes while
    // the 3 s banner is still running.
    lm().failLevel();  // the jet's death handler
    engine.destroy(lm().Player.get());
    run(8);
    EXPECT_TRUE(gm().isCompleted);
    EXPECT_FALSE(gm().isOver);
    EXPECT_FALSE(shown(gm().pnGameOver));
}

TEST_F(GamePlayTest, TheFirstCompletionWritesProgressAndOffersTheFirstRewardJet) {
    startLevel(1);
    backend.step();
    // Starts the coins at zero so that the sum read below is kill pay alone.
    store->setInt(keys::kScore, 0);
    killAll(lm().currentRecord().totalEnimies);
    const int coinsFromKills = get(keys::kScore);
    EXPECT_GE(coinsFromKills, 100 * lm().totalKills);
    backend.step();
    run(3);  // banner
    EXPECT_TRUE(shown(gm().Complete_anim_panel));
    EXPECT_EQ(get("1"), 1) << "written as the sequence begins";
    EXPECT_FALSE(shown(lm().Player)) << "the jet is hidden at the end";
    run(4);
    EXPECT_FALSE(shown(gm().Complete_anim_panel));
    EXPECT_EQ(get("2"), 1);
    EXPECT_EQ(get(keys::kLevelUnlock), 2);
    EXPECT_EQ(get(keys::kRewardPlaneCounter), 2);
    const auto& first = content.rewardJets.front();
    EXPECT_EQ(get(keys::jetKey(first.Carindex)), 1) << "owned before collect";
    EXPECT_EQ(get(keys::kLastRewardedCar), 1);
    ASSERT_TRUE(shown(gm().RewardCarPanel));
    EXPECT_FALSE(shown(gm().pnLevelComplete));
    EXPECT_FLOAT_EQ(gm().SpeedBar->fillAmount(), first.Speed);
    EXPECT_FLOAT_EQ(gm().BreakBar->fillAmount(), first.Break);
    EXPECT_FLOAT_EQ(gm().HandlingBar->fillAmount(), first.Handling);

    press("CollectVehicleRewardButton");
    EXPECT_EQ(Preferences::GetCurrentPlayer(), first.Carindex);
    EXPECT_FALSE(gm().CollectVehicleRewardButton->interactable);
    run(0.5 - 1.0 / 60);
    EXPECT_TRUE(shown(gm().RewardCarPanel));
    backend.step();
    EXPECT_FALSE(shown(gm().RewardCarPanel));
    ASSERT_TRUE(shown(gm().pnLevelComplete));
    // The panel shows 500 per level, so 500 for level 1 and 1500 for level 3 in a later test; the
    // store still holds just the kill coins.
    EXPECT_EQ(gm().ShowScore->text, "500");
    EXPECT_EQ(get(keys::kCompleteTutDone), 1);
    EXPECT_EQ(get(keys::kScore), coinsFromKills) << "the reward is paid by Next";
}

TEST_F(GamePlayTest, TheLevelUpEventCarriesTextAndComes6sIntoTheSequence) {
    store->setInt(keys::kMission, 2);
    startLevel(3);
    backend.step();
    // Called directly, without the 3 s banner, so the 6 s count from this call.
    gm().LevelComplete();
    run(6 - 1.0 / 60);
    EXPECT_EQ(findEvent(*events, Analytics::EventLevelUp), nullptr);
    backend.step();
    const auto* up = findEvent(*events, Analytics::EventLevelUp);
    ASSERT_NE(up, nullptr);
    ASSERT_EQ(up->parameters.size(), 3u);
    EXPECT_EQ(up->parameters[0].name, Analytics::ParameterLevel);
    // std::get throws when the variant holds another type, so this also fails if the level is sent
    // as an integer.
    EXPECT_EQ(std::get<std::string>(up->parameters[0].value), "3");
    EXPECT_EQ(up->parameters[1].name, "mode");
    EXPECT_EQ(std::get<std::string>(up->parameters[1].value), "2");
    EXPECT_EQ(up->parameters[2].name, "plane");
    EXPECT_EQ(std::get<std::string>(up->parameters[2].value), "0");
    const auto* start = findEvent(*events, Analytics::EventLevelStart);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(std::get<int>(start->parameters[0].value), 3) << "the start event carries an integer";
}

// A stored level out of range plays the nearest one, and the start events name that one.
TEST_F(GamePlayTest, TheStartEventsNameTheLevelPlayedWhenTheStoredOneIsOutOfRange) {
    const struct { int stored, played; } cases[] = {{30, 24}, {0, 1}, {-4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        events->events.clear();
        startLevel(c.stored);
        backend.step();
        EXPECT_EQ(lm().curLevel, c.played);
        const auto* start = findEvent(*events, Analytics::EventLevelStart);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(std::get<int>(start->parameters[0].value), c.played);
        EXPECT_NE(findEvent(*events, "level_" + std::to_string(c.played) + "_start"), nullptr);
    }
}

TEST_F(GamePlayTest, ReplayingAnOldLevelPaysButGrowsNothing) {
    store->setInt(keys::kLevelUnlock, 6);
    startLevel(3);
    backend.step();
    completeLevel();
    EXPECT_FALSE(shown(gm().RewardCarPanel));
    EXPECT_EQ(gm().ShowScore->text, "1500");
    EXPECT_EQ(get(keys::kLevelUnlock), 6);
    // The default of 1 is the counter's starting value, so an unwritten key passes as well as a
    // stored 1.
    EXPECT_EQ(get(keys::kRewardPlaneCounter, 1), 1);
    press("nextButton");
    run(3.1);
    EXPECT_EQ(get(keys::kLevel), 4);
    EXPECT_EQ(lm().curLevel, 4) << "the next level's scene is open";
}

TEST_F(GamePlayTest, EveryRewardJetOwnedFallsBackToTheCompletePanel) {
    // A first new level offers a jet, but with all of them owned the search runs off the list: the
    // stored position ends at the list's size and the complete panel is shown instead.
    for (const auto& r : content.rewardJets) store->setInt(keys::jetKey(r.Carindex), 1);
    startLevel(1);
    backend.step();
    completeLevel();
    EXPECT_TRUE(shown(gm().pnLevelComplete));
    EXPECT_FALSE(shown(gm().RewardCarPanel));
    EXPECT_EQ(get(keys::kLastRewardedCar), static_cast<int>(content.rewardJets.size()));
}

TEST_F(GamePlayTest, TheLastLevelEndsTheGameAndNextOpensLevel12) {
    store->setInt(keys::kLevelUnlock, 24);
    // Offset 16 is the block that starts at level 17, the one level 24 belongs to.
    store->setInt(keys::kMode, 16);
    startLevel(24);
    backend.step();
    completeLevel();
    // The finale stores 11, one below the level that Next opens further down.
    EXPECT_EQ(get(keys::kLevel), 11);
    EXPECT_EQ(get(keys::kLevelUnlock), 24);
    run(2.1);
    const auto names = eventNames();
    const auto up = std::find(names.begin(), names.end(), Analytics::EventLevelUp);
    ASSERT_NE(up, names.end());
    // Makes sure that two more events follow before they are read through up + 1 and up + 2.
    ASSERT_GE(names.end() - up, 3);
    EXPECT_EQ(*(up + 1), "game_complete");
    EXPECT_EQ(*(up + 2), "level_complete_24");
    press("nextButton");
    run(3.1);
    EXPECT_EQ(get(keys::kLevel), 12);
    EXPECT_EQ(lm().curLevel, 12);
}

TEST_F(GamePlayTest, NextPaysExactlyOnceWhicheverWaitEndsFirst) {
    for (const bool pausedAfterPress : {false, true}) {
        // With the frontier at 10, level 2 is a replay, so it ends in the complete panel with its
        // Next button and not in a jet offer.
        store->setInt(keys::kLevelUnlock, 10);
        startLevel(2);
        backend.step();
        completeLevel();
        // Set after the kills have paid, so the rise to 6000 is the level reward alone, 2 * 500.
        store->setInt(keys::kScore, 5000);
        press("nextButton");
        EXPECT_FALSE(button("nextButton")->interactable);
        gm().btn_Next();  // a second press, however it arrives, pays nothing more
        EXPECT_TRUE(shown(gm().coinAttraction));
        if (pausedAfterPress) {
            // Pressing Next starts two waits: 4 s of real time for the coins and about 3 s of game
            // time for the scene. Stopping the clock lets the coins finish first; in the other
            // pass the scene change comes first and has to pay them itself.
            Time::setTimeScale(0.0f);
            run(4 - 1.0 / 60);
            EXPECT_EQ(get(keys::kScore), 5000);
            backend.step();
            EXPECT_EQ(get(keys::kScore), 6000) << "the coin wait counts real time";
            EXPECT_EQ(lm().curLevel, 2) << "the scene wait counts game time";
            Time::setTimeScale(1.0f);
            run(3.1);
        } else {
            run(3.1);  // the scene changes before the coin animation ends
            EXPECT_EQ(get(keys::kScore), 6000) << "paid as the scene is left";
        }
        EXPECT_EQ(lm().curLevel, 3);
        // Runs past the point where the coin wait would have ended, so a second payment would show
        // up here.
        run(2);
        EXPECT_EQ(get(keys::kScore), 6000);
    }
}

TEST_F(GamePlayTest, TheDoubleRewardPays1000PerLevelAndOpensTheNextLevelWithoutAnAdvert) {
    store->setInt(keys::kLevelUnlock, 10);
    store->setInt(keys::kCompleteTutDone, 1);
    startLevel(4);
    backend.step();
    completeLevel();
    store->setInt(keys::kScore, 100);
    const auto requestsBefore = ads->requests().size();
    // The double reward replaces the normal 4 * 500: 100 + 4000 gives 4100, with nothing added for
    // an ordinary Next.
    gm().coinAddWithAnimation(4 * 1000);
    gm().NEXTlVLrEWARD();
    run(3.1);
    EXPECT_EQ(get(keys::kScore), 4100);
    EXPECT_EQ(lm().curLevel, 5);
    EXPECT_EQ(ads->requests().size(), requestsBefore);
}

TEST_F(GamePlayTest, TheFailedSequenceShowsItsPanelAfter2sAndLogsAfter4s) {
    startLevel(6);
    backend.step();
    lm().failLevel();
    EXPECT_TRUE(lm().isComp);
    run(2 - 1.0 / 60);
    EXPECT_FALSE(shown(gm().pnGameOver));
    backend.step();
    EXPECT_TRUE(shown(gm().pnGameOver));
    EXPECT_FALSE(shown(gm().pnGamePlay));
    run(2);
    const auto names = eventNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], Analytics::EventLevelEnd);
    EXPECT_EQ(names.back(), "level_failed_6");
    EXPECT_EQ(std::get<int>(events->events[events->events.size() - 2].parameters[0].value), 6);
    // The failure has fully played out by now, and neither a second failure nor a win may start
    // another sequence.
    lm().failLevel();
    gm().LevelComplete();
    run(8);
    EXPECT_FALSE(shown(gm().pnLevelComplete)) << "a failed level cannot complete";
}

TEST_F(GamePlayTest, PauseStopsGameTimeAndResumeBringsTheControlsBack) {
    startLevel(7);
    run(3.6);
    press("pauseButton");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(shown(gm().pnPause));
    EXPECT_FALSE(shown(gm().pnGamePlay));
    EXPECT_FALSE(shown(gm().pn_Cf2));
    EXPECT_EQ(eventNames().back(), "level_no7_pause");
    const int kills = lm().totalKills;
    // At 3.6 s the objective has just appeared and is due to go 5 s later, so 20 s of frames would
    // remove it if its wait ran on real time.
    run(20);  // nothing on game time moves: the objective panel stays
    EXPECT_TRUE(shown(lm().objecivePanel));
    EXPECT_EQ(lm().totalKills, kills);
    press("btn_resume");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(shown(gm().pnGamePlay));
    EXPECT_TRUE(shown(gm().pn_Cf2));
    EXPECT_FALSE(shown(gm().pnPause));

    const auto count = events->events.size();
    gm().PauseButton_clicked();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(events->events.size(), count) << "no analytics from the camera-view pause";
}

TEST_F(GamePlayTest, LeavingHandlersSetTheLatchAndChangeScene) {
    // wait is the delay in seconds before the scene changes, and latch tells whether the handler
    // sets isComp as it is called.
    struct Case {
        const char* what;
        void (GameManager::*handler)();
        const char* scene;
        double wait;
        bool latch;
    };
    const Case cases[] = {
        {"replay from pause", &GameManager::pause_reply, "Loading", 0, true},
        {"replay", &GameManager::btn_Replay, "Loading", 0, false},
        {"retry", &GameManager::btn_Replay_Fail, "Loading", 0, false},
        {"main menu", &GameManager::btn_MainMenu, "DidivarovuDoda", 0.5, true},
        {"pause home", &GameManager::btn_MainMenu_PauseHome, "DidivarovuDoda", 0.5, true},
        {"levels", &GameManager::btn_Levels, "DidivarovuDoda", 0, false},
    };
    for (const auto& c : cases) {
        // The flag belongs to no scene object and survives a scene change, so it is cleared here
        // before each handler.
        MenuHandOver::fromgamePlay = false;
        startLevel(2);
        run(1);
        // The menu buttons are reached from the pause panel, with the clock stopped.
        Time::setTimeScale(c.wait > 0 ? 0.0f : 1.0f);
        (gm().*c.handler)();
        EXPECT_EQ(lm().isComp, c.latch) << c.what;
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.what;
        if (c.wait > 0) {
            run(c.wait - 1.0 / 60);
            EXPECT_EQ(openScene(), kGamePlaySceneName) << c.what;
        }
        // A scene requested by a handler opens in the next frame, even when the wait is 0.
        backend.step();
        EXPECT_EQ(openScene(), c.scene) << c.what;
        EXPECT_EQ(MenuHandOver::fromgamePlay, c.handler == &GameManager::btn_Levels) << c.what;
    }
}

TEST_F(GamePlayTest, RemoteSwitchesAddAnAdvertAfterTheSceneChangeRequest) {
    store->setInt(keys::kCompleteTutDone, 1);
    remote->setSource(std::make_unique<FixedRemoteSource>(
        std::map<std::string, bool>{{"kestrovane_fail_retry_inter_ad_active", true}}));
    remote->FetchAndActivate();
    startLevel(2);
    backend.step();
    gm().btn_Replay_Fail();
    ASSERT_FALSE(ads->requests().empty());
    EXPECT_EQ(ads->requests().back().name, "RemoteConfigAD");
    EXPECT_EQ(openScene(), kGamePlaySceneName)
        << "the advert is asked for before the new scene opens";
    backend.step();
    EXPECT_EQ(openScene(), "Loading");

    startLevel(2);
    backend.step();
    const auto count = ads->requests().size();
    gm().btn_MainMenu_PauseHome();
    // The source above turns on the retry switch alone, so leaving through pause home adds no
    // request; 0.6 s covers the half second that handler waits.
    run(0.6);
    EXPECT_EQ(ads->requests().size(), count) << "the pause-home switch is off";
}

}  // namespace
}  // namespace kes::test

namespace kes::test {
namespace {

TEST_F(GamePlayTest, TheLevelCountdownFailsTheLevel121sAfterTheStart) {
    // Index 1 is level 2; the limit has to be in the content before startLevel builds the scene.
    content.levels.levels[1].timeLimit = 120;
    startLevel(2);
    backend.step();
    // Only the clock may end this level: the gunships cannot bring the jet down.
    lm().Player->getComponent<DamageManager>()->HP = 1e9f;
    auto* label = Timers::instance->Timess.get();
    run(120);
    backend.step();  // the 120th second has gone
    EXPECT_EQ(label->text, "0");
    EXPECT_FALSE(lm().isComp);
    std::vector<std::string> shownTexts;
    // 61 frames are one second and one frame: in that time the label reaches -1, the level fails,
    // and the text is back at 0.
    for (int i = 0; i < 61; ++i) {
        backend.step();
        shownTexts.push_back(label->text);
    }
    EXPECT_TRUE(lm().isComp);
    EXPECT_TRUE(gm().isOver);
    EXPECT_EQ(std::count(shownTexts.begin(), shownTexts.end(), "-1"), 1)
        << "-1 shows for one frame";
    EXPECT_EQ(shownTexts.back(), "0");
    // Longer than the 2 s that the failed sequence waits before it shows its panel.
    run(3);
    EXPECT_TRUE(shown(gm().pnGameOver));
}

TEST_F(GamePlayTest, TheLevelCountdownKeepsCountingOnceTheLevelIsOver) {
    startLevel(2);
    backend.step();
    killAll(lm().currentRecord().totalEnimies);
    // The countdown runs on below zero after the win, but passing zero no longer fails a level
    // that has already been completed.
    run(130);
    auto* label = Timers::instance->Timess.get();
    EXPECT_LT(std::stoi(label->text), -5);
    EXPECT_FALSE(gm().isOver);
}

}  // namespace
}  // namespace kes::test
