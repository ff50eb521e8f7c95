// The gameplay scene's level as the kits, the enemies and the scripts see it through the
// one level seam, and the seam going with its scene.
#include <gtest/gtest.h>

#include "GamePlayFixture.h"
#include "kits/flightkit/FlightLevel.h"

namespace kes::test {
namespace {

TEST_F(GamePlayTest, TheSeamAnswersWithTheLevelsLatchReportsAndFlownJet) {
    startLevel(1, false);
    run(1);
    FlightLevel& level = FlightLevel::of(engine);
    ASSERT_EQ(engine.registry().find<FlightLevel>(), &level) << "the level is registered";
    EXPECT_EQ(level.playerJet(engine), lm().Player.get());
    lm().respawnTutPlayer();
    EXPECT_EQ(level.playerJet(engine), lm().tutPlayer.get()) << "the swapped-in jet at once";

    GameObject* unit = engine.createObject("Unit");
    level.unitDestroyed(*unit);
    EXPECT_EQ(lm().totalKills, 1);
    level.targetDestroyed(*unit, false);
    EXPECT_EQ(lm().totalKills, 2);

    EXPECT_FALSE(level.isComp());
    level.setComp();
    EXPECT_TRUE(lm().isComp);
    EXPECT_TRUE(level.isComp());
    level.gameOver();
    EXPECT_TRUE(gm().isOver);
}

TEST_F(GamePlayTest, ASceneReplaceTakesTheLevelAlongAndANewLevelStartsNotOver) {
    startLevel(3);
    run(1);
    FlightLevel::of(engine).setComp();
    ASSERT_TRUE(FlightLevel::of(engine).isComp());

    engine.scenes().loadScene("Loading");
    backend.step();
    EXPECT_EQ(engine.registry().find<FlightLevel>(), nullptr) << "gone with its controller";
    EXPECT_FALSE(FlightLevel::of(engine).isComp());
    GameObject* decoy = engine.createObject("Decoy");
    decoy->setTag("Player");
    EXPECT_EQ(FlightLevel::of(engine).playerJet(engine), decoy) << "the default lookup again";

    startLevel(3);
    backend.step();
    ASSERT_NE(engine.registry().find<FlightLevel>(), nullptr);
    EXPECT_FALSE(FlightLevel::of(engine).isComp());
    EXPECT_EQ(FlightLevel::of(engine).playerJet(engine), lm().Player.get());
    // The new level's enemies are still hunting: its latch is not the old one's.
    run(4.1);
    EXPECT_FALSE(lm().isComp);
}

}  // namespace
}  // namespace kes::test
