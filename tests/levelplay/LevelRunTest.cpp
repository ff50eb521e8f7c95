/*
 * Plays levels in the built gameplay scene and checks what is shown at exact frames. Level content
 * is changed before startLevel, then time moves on, with backend.step() for one frame and run()
 * for seconds at 60 frames each. The opening's delays count from frame 1, so a wait of n seconds
 * ends in frame 60n + 1. Several tests therefore stop one frame short, check that nothing has
 * happened yet, and step once more.
 */
#include <gtest/gtest.h>

#include "GamePlayFixture.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace kes::test {
namespace {

TEST_F(GamePlayTest, TheOpeningKeepsTheSelectedJetAtTheLevelSpawnPoint) {
    Preferences::SetCurrentPlayer(3);
    startLevel(2);
    backend.step();
    ASSERT_NE(LevelManager::Instance, nullptr);
    EXPECT_EQ(lm().curLevel, 2);
    EXPECT_EQ(lm().jetno, 3);
    EXPECT_EQ(lm().Player.get(), lm().PlayerJets[3].get());
    EXPECT_TRUE(shown(lm().Player));
    expectSetOffFrom(lm().Player.get(), content.levels.levels[1].spawnPoint.position, 1.0 / 60);
    backend.step();  // the other jets go at the end of the first frame
    int jetsLeft = 0;
    // The reference to a destroyed jet tests false, so this counts the jets still alive.
    for (auto& jet : lm().PlayerJets) jetsLeft += jet ? 1 : 0;
    EXPECT_EQ(jetsLeft, 1);
    EXPECT_EQ(lm().enemyCounter->text, std::to_string(content.levels.levels[1].killTarget));
    EXPECT_EQ(RenderSettings::skybox, lm().skies[content.levels.levels[1].environment]);
}

TEST_F(GamePlayTest, TheEnvironmentSceneIsAddedAndTheLevelReleasedAfter4s) {
    startLevel(4);  // a green level
    run(0.5);
    EXPECT_TRUE(engine.scenes().isOpen("green"));
    EXPECT_TRUE(engine.scenes().isOpen(kGamePlaySceneName));
    EXPECT_FALSE(shown(lm().myLevels[3].LevelObject));
    run(3.5);  // frames 31..240
    EXPECT_FALSE(shown(lm().myLevels[3].LevelObject));
    backend.step();
    EXPECT_TRUE(shown(lm().myLevels[3].LevelObject));
    // The unused levels are checked one frame later, when the references to their objects test
    // false; index 3 is level 4, the one being played.
    backend.step();
    for (int i = 0; i < 24; ++i) {
        if (i == 3) continue;
        EXPECT_FALSE(lm().myLevels[static_cast<std::size_t>(i)].LevelObject) << "level " << i + 1;
    }
}

TEST_F(GamePlayTest, TheInterfaceAppearsAfter3AndAHalfSecondsWithTheObjectiveFor5) {
    startLevel(3);
    run(3.5);  // the opening began in frame 1, so it ends in frame 211
    EXPECT_FALSE(shown(lm().gameplayPanel));
    backend.step();
    EXPECT_TRUE(shown(lm().gameplayPanel));
    EXPECT_TRUE(shown(lm().gameplayButtons));
    EXPECT_TRUE(shown(lm().objecivePanel));
    // The objective types out, a few characters a frame.
    const std::string& objective = content.levels.levels[2].objective;
    // A backward search from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(objective.rfind(lm().objecivePanelText->text, 0), 0u) << "a prefix of it";
    EXPECT_LT(lm().objecivePanelText->text.size(), objective.size());
    EXPECT_TRUE(lm().pauseButton->interactable);
    EXPECT_TRUE(lm().camButton->interactable);
    for (auto& group : lm().UiTutComponents)
        EXPECT_TRUE(shown(group)) << "all controls in a normal opening";
    EXPECT_EQ(lm().instruction->sprite, lm().instructionSprites[1]) << "the default picture";
    run(5.0 - 1.0 / 60);
    EXPECT_TRUE(shown(lm().objecivePanel));
    EXPECT_EQ(lm().objecivePanelText->text, objective);
    backend.step();
    EXPECT_FALSE(shown(lm().objecivePanel));
}

TEST_F(GamePlayTest, ASelectionOutOfRangeIsCorrectedNotFollowed) {
    Preferences::SetCurrentPlayer(40);
    startLevel(99);
    backend.step();
    // The level goes to the nearest valid one, but a jet number out of range falls back to jet 0.
    EXPECT_EQ(lm().curLevel, 24);
    EXPECT_EQ(lm().jetno, 0);
    EXPECT_TRUE(shown(lm().Player));
}

TEST_F(GamePlayTest, WithRespawnOffTheJetKeepsItsAuthoredPlace) {
    store->setInt(keys::kLevel, 5);
    store->setInt(keys::kLevelNo1Tut, 1);
    engine.scenes().registerScene("Authored", [this](Engine& e) {
        buildGamePlayScene(e, content);
        // These overrides come after the scene is built and before its first frame, so the opening
        // already finds respawn off and leaves the jet at (11, 22, 33).
        LevelManager::Instance->respawnPlayer = false;
        LevelManager::Instance->PlayerJets[0]->transform().setPosition({11, 22, 33});
    });
    engine.scenes().loadScene("Authored");
    backend.run(2);
    expectSetOffFrom(lm().Player.get(), glm::vec3(11, 22, 33), 2.0 / 60);
}

TEST_F(GamePlayTest, KillsLowerTheCounterAndPayCoins) {
    startLevel(2);
    backend.step();
    const int target = content.levels.levels[1].killTarget;
    store->setInt(keys::kScore, 1000);
    lm().KillReport(nullptr, KillSource::Unit);
    EXPECT_EQ(lm().totalKills, 1);
    EXPECT_EQ(lm().enemyCounter->text, std::to_string(target - 1));
    const int paid = get(keys::kScore) - 1000;
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 199);
    lm().KillReport(nullptr, KillSource::GroundTarget);
    // The first kill's pay is taken off, so the ground target's own coins have to reach 100.
    EXPECT_GE(get(keys::kScore) - 1000 - paid, 100);
}

TEST_F(GamePlayTest, AKillTargetOf0CompletesOnTheFirstFrameAndTheFlowFollows3sLater) {
    // With the first wave empty and a target of 0, the level has to complete without any kill
    // being reported.
    content.levels.levels[0].firstWave.units.clear();
    content.levels.levels[0].killTarget = 0;
    startLevel(1);
    backend.step();
    EXPECT_TRUE(lm().isComp);
    EXPECT_TRUE(shown(gm().compInstruction));
    EXPECT_FALSE(gm().isCompleted);
    // The first step set isComp and began the 3 s; 179 frames later the flow has not started, and
    // the 180th starts it.
    run(3.0 - 1.0 / 60);
    EXPECT_FALSE(gm().isCompleted);
    backend.step();
    EXPECT_TRUE(gm().isCompleted);
    EXPECT_TRUE(shown(gm().Complete_anim_panel));
    EXPECT_EQ(lm().gameplay_canvas->sortingOrder, 2) << "level 1 raises its canvas";
}

TEST_F(GamePlayTest, ReportsAfterTheEndOnlyMoveTheCounter) {
    startLevel(1);
    backend.step();
    const int target = content.levels.levels[0].killTarget;
    // Two kills past the target take the counter to -2; it is not held at 0.
    killAll(target + 2);
    backend.step();
    EXPECT_EQ(lm().enemyCounter->text, "-2");
    EXPECT_EQ(lm().totalKills, target + 2);
    run(3.2);
    EXPECT_TRUE(gm().isCompleted);
    EXPECT_FALSE(gm().isOver);
}

TEST_F(GamePlayTest, TheSecondWaveComesOnceWithItsObjective) {
    startLevel(9);
    // The level object is shown after 4 s, so finding the second wave hidden says something about
    // the wave itself only past that point.
    run(4.1);
    const auto& record = content.levels.levels[8];
    ASSERT_TRUE(record.hasSecondWave);
    EXPECT_FALSE(shown(lm().currentRecord().secondaryEnemiesObject));
    killAll(record.secondWaveAfterKills);
    backend.step();
    EXPECT_TRUE(lm().secondaryEnemiesEnabled);
    EXPECT_TRUE(shown(lm().currentRecord().secondaryEnemiesObject));
    EXPECT_EQ(lm().objecivePanelText->text, record.secondaryObjective);
    // Longer than the 5 s after which the opening's objective is hidden.
    run(6);
    EXPECT_TRUE(shown(lm().objecivePanel)) << "the second objective stays";
    // A marker text reveals whether the second call writes the objective again.
    lm().objecivePanelText->text = "unchanged";
    lm().enableSecondaryEnemies();
    EXPECT_EQ(lm().objecivePanelText->text, "unchanged");
    EXPECT_EQ(lm().currentRecord().totalEnimies, record.killTarget)
        << "the kill target already counts it";
}

// A newcomer flying straight on from the start finds the first levels' gunships ahead,
// within gun range, in the tutorial run as in a normal one.
TEST_F(GamePlayTest, TheFirstLevelsGunshipsWaitAheadOfAJetFlyingStraightOn) {
    const struct {
        int level;
        bool tutorialDone;
    } cases[] = {{1, true}, {1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.tutorialDone ? "" : " (tutorial)"));
        startLevel(c.level, c.tutorialDone);
        for (double t : {6.0, 20.0}) {
            // 14 more seconds on top of the first 6 reach the 20 s mark.
            run(t == 6.0 ? 6.0 : 14.0);
            GameObject* jet = lm().flownJet();
            ASSERT_NE(jet, nullptr);
            int seen = 0;
            for (GameObject* heli : engine.findGameObjectsWithTag("Enemy")) {
                if (!heli->activeInHierarchy()) continue;
                const glm::vec3 to = heli->transform().position() - jet->transform().position();
                // The dot product of two unit vectors is the cosine of the angle between them, so
                // 0.8 keeps each gunship within about 37 degrees of the jet's nose.
                EXPECT_GT(glm::dot(glm::normalize(to), jet->transform().forward()), 0.8f)
                    << heli->name() << " at " << t << " s";
                EXPECT_LT(glm::length(to), 400.0f) << heli->name() << " at " << t << " s";
                ++seen;
            }
            // Without this, a level with no active gunship would pass the loop with nothing
            // checked.
            EXPECT_GT(seen, 0);
        }
    }
}

}  // namespace
}  // namespace kes::test
