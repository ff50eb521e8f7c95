/*
 * Plays the level 1 tutorial from a fresh store and checks what is on screen at each step. The run
 * goes through timed steps, first the joystick, then the race buttons on a second jet, and after
 * that the checkpoint or a direct call brings up the shooting controls. Steps are timed to the
 * frame: a test runs to one frame before a change, checks that nothing has happened, then steps
 * once. Each test starts with startTutorial(), which already uses up frame 1, so the later
 * durations count from there.
 */
#include <gtest/gtest.h>

#include "GamePlayFixture.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "platform/ui/Image.h"

namespace kes::test {
namespace {

class TutorialTest : public GamePlayTest {
protected:
    // Fresh store, level 1: the tutorial run.
    void startTutorial() {
        // Passing false leaves the tutorial unplayed in the store; startLevel(2) further down
        // relies on the default, which counts it as done.
        startLevel(1, false);
        backend.step();  // frame 1: the opening begins
    }
    // Gives one flag per tutorial group, in list order. Comparing it with a five-element vector
    // therefore also fixes the number of groups at five.
    std::vector<bool> groupsShown() {
        std::vector<bool> out;
        for (auto& g : lm().UiTutComponents) out.push_back(shown(g));
        return out;
    }
    // From frame 1: 3.5 s scaled, 3 s real, 3.8 s scaled.
    static constexpr double kToSwitch = 3.5 + 3.0 + 3.8;
};

TEST_F(TutorialTest, AFreshStoreStartsAtTheTutorialSpawnWithCameraAndPauseOff) {
    startTutorial();
    // Only one frame has run, so the jet is checked against 1/60 s of flight from the tutorial's
    // own spawn point, not level 1's.
    expectSetOffFrom(lm().Player.get(), content.levels.tutorial.spawnPoint.position, 1.0 / 60);
    EXPECT_FALSE(lm().camButton->interactable);
    EXPECT_FALSE(lm().pauseButton->interactable);
    EXPECT_EQ(lm().instruction->sprite, lm().instructionSprites[0]);
    // Stops one frame short of 3.5 s, so the step below is the exact frame on which the joystick
    // help must appear.
    run(3.5 - 1.0 / 60);
    EXPECT_FALSE(shown(lm().joyStickEffect));
    backend.step();
    EXPECT_TRUE(shown(lm().gameplayPanel));
    EXPECT_TRUE(shown(lm().joyStickEffect));
    EXPECT_TRUE(shown(lm().JoySticksubTitle));
    EXPECT_FALSE(shown(lm().objecivePanel)) << "no objective in a tutorial run";
    EXPECT_EQ(groupsShown(), std::vector<bool>(5, false));
}

TEST_F(TutorialTest, TheViewSwitchesToTheTutorialJetWithTheCheckpoint700Ahead) {
    startTutorial();
    // kToSwitch is 10.3 s; one frame less must still leave the first jet in play.
    run(kToSwitch - 1.0 / 60);
    EXPECT_FALSE(lm().respawned);
    backend.step();
    ASSERT_TRUE(lm().respawned);
    EXPECT_FALSE(shown(lm().Player));
    ASSERT_TRUE(shown(lm().tutPlayer));
    // The second jet starts at level 1's ordinary spawn, while the opening flew from the tutorial
    // spawn.
    const glm::vec3 spawn = content.levels.levels[0].spawnPoint.position;
    EXPECT_EQ(lm().tutPlayer->transform().position(), spawn) << "placed this frame";
    ASSERT_TRUE(shown(lm().level1checkPoint));
    EXPECT_EQ(lm().level1checkPoint->transform().position(), spawn + glm::vec3(0, 0, 700));
    EXPECT_FALSE(shown(lm().joyStickEffect));
    EXPECT_TRUE(shown(lm().raceBtnsSubTitle));
    EXPECT_TRUE(shown(lm().raceButtonEffect[0]));
    EXPECT_TRUE(shown(lm().raceButtonEffect[1]));
    EXPECT_EQ(groupsShown(), (std::vector<bool>{false, true, false, false, false}));
    // The jet has to leave its spawn first, otherwise a repeated placement would put it where it
    // already is and go unnoticed.
    backend.step();
    const glm::vec3 flown = lm().tutPlayer->transform().position();
    lm().respawnTutPlayer();
    EXPECT_EQ(lm().tutPlayer->transform().position(), flown) << "the switch happens once";
}

TEST_F(TutorialTest, OnlyTheJoystickStepCountsRealTime) {
    startTutorial();
    run(3.5);
    ASSERT_TRUE(shown(lm().joyStickEffect));
    // With game time frozen, the 3 s joystick step still ends because it counts real time. The
    // extra 10 s would cover the 3.8 s race step if that counted real time too.
    Time::setTimeScale(0.0f);
    run(3);
    run(10);
    EXPECT_FALSE(lm().respawned) << "the race step waits on game time";
    Time::setTimeScale(1.0f);
    // None of the frozen 13 s counted towards the race step, so it still needs its full 3.8 s from
    // here.
    run(3.8 - 1.0 / 60);
    EXPECT_FALSE(lm().respawned);
    backend.step();
    EXPECT_TRUE(lm().respawned);
}

TEST_F(TutorialTest, FlyingIntoTheCheckpointShowsTheShootingControls) {
    startTutorial();
    run(kToSwitch + 1);
    ASSERT_TRUE(lm().respawned);
    ASSERT_FALSE(shown(lm().fader)) << "the race step's fade is over";
    // Moving the jet onto the checkpoint stands in for flying 700 units to it.
    lm().tutPlayer->transform().setPosition(lm().level1checkPoint->transform().position());
    // The trigger reports in one of the next physics steps.
    ASSERT_TRUE(backend.runUntil([&] { return shown(lm().fader); }, 5));
    // Gives the fade time to reach the point where the controls are swapped.
    run(0.8);
    EXPECT_FALSE(shown(lm().raceBtnsSubTitle));
    EXPECT_FALSE(shown(lm().level1checkPoint));
    EXPECT_EQ(groupsShown(), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_TRUE(shown(lm().cruiseSubTitle));
    // The highlight is on the fire button the subtitle names, none on the hidden race buttons.
    ASSERT_TRUE(shown(lm().fireButtonEffect));
    EXPECT_EQ(lm().fireButtonEffect->transform().parent()->gameObject().name(), "Fire4");
    for (auto& ring : lm().raceButtonEffect) EXPECT_FALSE(shown(ring));
}

TEST_F(TutorialTest, EachHighlightSitsOnTheButtonItsStepShows) {
    startTutorial();
    run(kToSwitch + 1);
    const char* buttons[] = {"Boost", "Brake"};
    // Ring 0 belongs to Boost and ring 1 to Brake; the parent must also be active, or the ring
    // would highlight a hidden button.
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(shown(lm().raceButtonEffect[i]));
        const Transform* on = lm().raceButtonEffect[i]->transform().parent();
        EXPECT_EQ(on->gameObject().name(), buttons[i]);
        EXPECT_TRUE(on->gameObject().activeInHierarchy());
    }
}

TEST_F(TutorialTest, AResultPanelCoversTheTutorialsSubtitlesAndRings) {
    startTutorial();
    run(kToSwitch + 1);
    ASSERT_TRUE(shown(lm().raceBtnsSubTitle));
    gm().GameOver();
    // The game over panel comes up after a delay, so the check waits a little over 2 s.
    run(2.1);
    ASSERT_TRUE(shown(gm().pnGameOver));
    EXPECT_FALSE(shown(lm().raceBtnsSubTitle));
    for (auto& ring : lm().raceButtonEffect) EXPECT_FALSE(shown(ring));
}

TEST_F(TutorialTest, EndingTheTutorialStoresItOnceAndTheNextSceneOpensNormally) {
    startTutorial();
    run(kToSwitch + 1);
    // Calls the shooting step directly, without the checkpoint, since only the ending matters
    // here.
    lm().shootingTut();
    run(1);
    ASSERT_TRUE(shown(lm().cruiseSubTitle));
    lm().endTut();
    EXPECT_EQ(get(keys::kLevelNo1Tut), 1);
    EXPECT_FALSE(shown(lm().cruiseSubTitle));
    // Switched back on by hand so that a second endTut() which still did its work would show by
    // hiding it again.
    lm().cruiseSubTitle->setActive(true);
    lm().endTut();
    EXPECT_TRUE(shown(lm().cruiseSubTitle)) << "a second end changes nothing";
    EXPECT_FALSE(lm().pauseButton->interactable) << "stays off until the next scene";

    startLevel(1, false);
    run(3.6);
    expectSetOffFrom(lm().Player.get(), content.levels.levels[0].spawnPoint.position, 3.6);
    EXPECT_TRUE(shown(lm().objecivePanel));
    EXPECT_TRUE(lm().pauseButton->interactable);
    EXPECT_TRUE(lm().camButton->interactable);
    EXPECT_EQ(groupsShown(), std::vector<bool>(5, true));
}

TEST_F(TutorialTest, MeetingTheKillTargetDuringTheTutorialCompletesTheLevel) {
    startTutorial();
    run(4);
    // The kills come at about 4 s, well before the switch at 10.3 s; the 8 s that follow run past
    // that moment, so completion must hold through it.
    killAll(lm().currentRecord().totalEnimies);
    run(8);
    EXPECT_TRUE(gm().isCompleted);
    // Either panel counts, because a level that grants a reward jet shows the reward panel ahead
    // of the completion panel.
    EXPECT_TRUE(shown(gm().pnLevelComplete) || shown(gm().RewardCarPanel));
}

TEST_F(TutorialTest, NoLockMarkerPictureDuringATutorialRun) {
    // Counts launchers on the current player that have a lock picture. It looks the player up on
    // each call, so it also works after the second startLevel().
    auto lockPictures = [&] {
        int pictures = 0;
        for (auto* launcher : lm().Player->getComponentsInChildren<WeaponLauncher>())
            pictures += launcher->TargetLockedTexture ? 1 : 0;
        return pictures;
    };
    startTutorial();
    EXPECT_EQ(lockPictures(), 0);
    startLevel(2);  // the tutorial done
    backend.step();
    EXPECT_EQ(lockPictures(), 1) << "the missile rack has its lock picture";
}

}  // namespace
}  // namespace kes::test
