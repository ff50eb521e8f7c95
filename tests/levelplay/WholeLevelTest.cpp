/*
 * Plays levels through the real game loop, from start to victory, reward and next level, or to
 * defeat. Units are destroyed through the same damage and bullet calls that weapons use, so kills,
 * coins, stored progress and analytics events follow from the game's own reactions. The tests wait
 * about 4 s after a start before looking for units, because these are not out at once. Results are
 * read from the store, the panels and the event list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GamePlayFixture.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/Target.h"
#include "kits/touchinput/TouchInput.h"
#include "levelplay/Statistics.h"
#include "levelplay/Timers.h"

namespace kes::test {
namespace {

// Destroys one level unit the way the weapons do: its damage to zero, or a bullet strike.
void destroyUnit(Engine& engine, GameObject& unit) {
    // DamageManager is tried first, so a unit that carries both components is destroyed by damage.
    // One point above the remaining HP takes it past zero.
    if (auto* damage = unit.getComponent<DamageManager>()) {
        damage->ApplyDamage(damage->HP + 1.0f);
        return;
    }
    if (auto* target = unit.getComponent<Target>()) {
        // Strikes count only through an object tagged as a bullet; one bullet is reused until the
        // target falls and is then handed back to the engine.
        auto* bullet = engine.createObject("Bullet");
        bullet->setTag("Bullet");
        while (!target->isDestroyed()) target->Struck(*bullet);
        engine.destroy(bullet);
    }
}

// Looks at direct children only and keeps those destroyUnit() can handle, so the size of the
// result can be compared with the kill target.
std::vector<GameObject*> unitsOf(GameObject& group) {
    std::vector<GameObject*> out;
    for (auto* child : group.transform().children()) {
        auto& o = child->gameObject();
        if (o.getComponent<DamageManager>() || o.getComponent<Target>()) out.push_back(&o);
    }
    return out;
}

TEST_F(GamePlayTest, Level1OnAFreshStoreFromFirstFrameToTheNextLevel) {
    startLevel(1, false);
    run(4.1);  // the level's units are out
    auto units = unitsOf(*lm().currentRecord().LevelObject);
    ASSERT_EQ(static_cast<int>(units.size()), content.levels.levels[0].killTarget);
    // The touch kit's fire button ends the tutorial on level 1.
    TouchInput::of(engine).scriptHold("Fire1", true);
    // The button is held for exactly one frame, then released so that it does not keep firing
    // during the rest of the test.
    backend.step();
    TouchInput::of(engine).scriptHold("Fire1", false);
    EXPECT_EQ(get(keys::kLevelNo1Tut), 1);

    for (auto* unit : units) destroyUnit(engine, *unit);
    backend.step();
    EXPECT_EQ(lm().totalKills, static_cast<int>(units.size()));
    EXPECT_EQ(lm().enemyCounter->text, "0");
    const int coinsFromKills = get(keys::kScore);
    // Each kill pays a varying amount from 100 to 199 coins, so only the total's range can be
    // checked; three kills, for example, give 300 to 597.
    EXPECT_GE(coinsFromKills, 100 * static_cast<int>(units.size()));
    EXPECT_LE(coinsFromKills, 199 * static_cast<int>(units.size()));

    // The reward panel comes before the completion panel, which appears only after the jet is
    // collected.
    ASSERT_TRUE(backend.runUntil([&] { return shown(gm().RewardCarPanel); }, frames(8)));
    const auto& reward = content.rewardJets.front();
    EXPECT_EQ(get("1"), 1);
    EXPECT_EQ(get("2"), 1);
    EXPECT_EQ(get(keys::kLevelUnlock), 2);
    EXPECT_EQ(get(keys::kRewardPlaneCounter), 2);
    EXPECT_EQ(get(keys::kLastRewardedCar), 1);
    // The jet is already owned while the panel is showing; collecting it also makes it the
    // selected jet, as checked below.
    EXPECT_EQ(get(keys::jetKey(reward.Carindex)), 1);
    press("CollectVehicleRewardButton");
    run(2.1);
    ASSERT_TRUE(shown(gm().pnLevelComplete));
    EXPECT_EQ(gm().ShowScore->text, "500");
    EXPECT_EQ(get(keys::kCurrentPlayer), reward.Carindex);
    // The whole list is compared, so a missing, repeated or reordered event fails here.
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{Analytics::EventLevelStart, "level_1_start",
                                        Analytics::EventLevelUp, "level_complete_1"}));

    press("nextButton");
    run(4.1);
    // The 500 shown on the completion panel is added to the coins earned from kills.
    EXPECT_EQ(get(keys::kScore), coinsFromKills + 500);
    EXPECT_EQ(get(keys::kLevel), 2);
    EXPECT_EQ(lm().curLevel, 2);
    EXPECT_EQ(lm().jetno, reward.Carindex) << "the next level flies the reward jet";
    EXPECT_EQ(eventNames().back(), "level_2_start");
}

TEST_F(GamePlayTest, AUnitPaysBeforeItIsCountedAGroundTargetAfter) {
    startLevel(5);
    run(4.1);
    GameObject* heli = nullptr;
    GameObject* tank = nullptr;
    for (auto* u : unitsOf(*lm().currentRecord().LevelObject)) {
        // Level 5 has both kinds of unit; the first of each is taken.
        if (!heli && u->getComponent<DamageManager>()) heli = u;
        if (!tank && u->getComponent<Target>()) tank = u;
    }
    ASSERT_TRUE(heli && tank);
    std::vector<int> killsAtPayment;
    // Records the kill count at the moment the coins are written, which reveals the order of
    // paying and counting.
    store->setWriteListener([&](std::string_view key) {
        if (key == keys::kScore) killsAtPayment.push_back(lm().totalKills);
    });
    destroyUnit(engine, *heli);
    destroyUnit(engine, *tank);
    // The helicopter's payment sees 0 kills, so it came before the count. The tank's sees 2, the
    // helicopter plus the tank itself, so it came after.
    EXPECT_EQ(killsAtPayment, (std::vector<int>{0, 2}));
    EXPECT_EQ(lm().totalKills, 2);
}

TEST_F(GamePlayTest, TheJetsLossFailsTheLevelAndTheLatchStopsASecondFailure) {
    startLevel(3);
    run(1);
    auto* damage = lm().Player->getComponent<DamageManager>();
    ASSERT_NE(damage, nullptr);
    damage->ApplyDamage(damage->HP + 1.0f);
    backend.step();
    EXPECT_TRUE(lm().isComp);
    EXPECT_TRUE(gm().isOver);
    // A second failure: the level's time runs out after the jet is lost. The latch holds
    // the clock back from asking again, and the level fails once.
    ASSERT_NE(Timers::instance, nullptr);
    // A negative time is what would normally make the clock fail the level.
    Timers::instance->timess = -1;
    backend.step();
    EXPECT_LT(Timers::instance->timess, 0) << "the clock saw the latch and did not fail it";
    run(4.1);
    EXPECT_TRUE(shown(gm().pnGameOver));
    const auto names = eventNames();
    // Counted after the panel's delay has passed, so a late second failure would be caught as
    // well.
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_failed_3"), 1);
}

TEST_F(GamePlayTest, HealthIsShownAsAPercentage) {
    startLevel(3);
    run(1);
    auto* damage = lm().Player->getComponent<DamageManager>();
    // An eighth of full health is lost: 100 − 12.5 leaves 87.5, shown with one decimal.
    damage->ApplyDamage(damage->HPmax * 0.125f);
    backend.step();
    ASSERT_NE(Statistics::instance, nullptr);
    EXPECT_EQ(Statistics::instance->HealthText->text, "87.5%");
    EXPECT_FLOAT_EQ(Statistics::instance->health, 87.5f);
}

}  // namespace
}  // namespace kes::test
