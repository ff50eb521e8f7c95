/*
 * Checks the level rules as plain function calls, with no scene and no frames. The progress tests
 * seed a fresh in-memory store, call a rule and read the written keys back; the rules take no
 * store argument, so they have to be working on the fixture's store. The tests at the end pass
 * numbers straight in and check what comes back.
 */
#include "levelplay/LevelRules.h"

#include <set>

#include <gtest/gtest.h>

#include "platform/engine/Random.h"
#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace kes {
namespace {

using levelrules::AfterProgress;

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() : store(KeyValueStore::inMemory()) {}
    // With the default of 0, an unwritten key and a stored 0 read alike, so a check for 0 accepts
    // either as "not open".
    int get(const std::string& key, int def = 0) const { return store->getInt(key, def); }
    void open(int from, int to) {
        // Both ends are included, and a from above to writes nothing: the case {8, 8, 9} calls
        // open(9, 8) and leaves its block locked.
        for (int k = from; k <= to; ++k) store->setInt(keys::levelKey(k), 1);
    }
    std::unique_ptr<KeyValueStore> store;
};

TEST_F(ProgressTest, TheFirstStepOpensTheCompletedLevel) {
    levelrules::markLevelCompleted(13);
    EXPECT_EQ(get("13"), 1);
}

TEST_F(ProgressTest, ModeUnlocksDependOnTheOffsetAndTheLevel) {
    struct Case {
        int offset, level, mode1, mode2;
    };
    const Case cases[] = {
        {0, 4, 0, 0},   {0, 5, 1, 0},   {0, 8, 1, 0},   // first mode opens the second from level 5
        {8, 13, 0, 0},  {8, 14, 0, 1},  {8, 16, 0, 1},  // second opens the third from level 14
        {16, 17, 0, 0}, {16, 24, 0, 0},                 // no rule for the third mode
    };
    for (const auto& c : cases) {
        // The cases share one store: {0, 8} leaves mode1 at 1, which would fail {8, 13} if it
        // stayed.
        store->deleteKey("mode1");
        store->deleteKey("mode2");
        levelrules::completionProgressUpdate(c.level, c.offset, 24);
        EXPECT_EQ(get("mode1"), c.mode1) << "offset " << c.offset << " level " << c.level;
        EXPECT_EQ(get("mode2"), c.mode2) << "offset " << c.offset << " level " << c.level;
    }
}

TEST_F(ProgressTest, TheNextLockedLevelOfTheBlockOpens) {
    struct Case {
        int offset;
        int openUpTo;
        int expectOpened;
    };
    // openUpTo: block levels offset+1 .. openUpTo are open before the update.
    const Case cases[] = {{0, 3, 4}, {8, 8, 9}, {8, 12, 13}, {16, 17, 18}};
    for (const auto& c : cases) {
        for (int k = 1; k <= 24; ++k) store->deleteKey(keys::levelKey(k));
        open(c.offset + 1, c.openUpTo);
        // The result is a zero-based index inside the block: with offset 8 and levels 9 to 12 open
        // it is 4, and 8 + 4 + 1 = 13 is the level that opens.
        EXPECT_EQ(levelrules::firstLockedInBlock(c.offset), c.openUpTo - c.offset);
        levelrules::completionProgressUpdate(c.openUpTo, c.offset, 24);
        EXPECT_EQ(get(keys::levelKey(c.expectOpened)), 1) << "offset " << c.offset;
        EXPECT_EQ(get(keys::levelKey(c.expectOpened + 1)), 0) << "offset " << c.offset;
    }
}

TEST_F(ProgressTest, AFullBlockRewritesItsFirstLevelAndOpensNothingNew) {
    open(9, 16);
    // A full block gives 0, the same index as a block with nothing open, so the update below
    // writes level 9.
    EXPECT_EQ(levelrules::firstLockedInBlock(8), 0);
    std::vector<std::string> writes;
    // Set after open(), so the list holds the keys written by the update and not the seeding.
    store->setWriteListener([&](std::string_view key) { writes.emplace_back(key); });
    levelrules::completionProgressUpdate(12, 8, 24);
    EXPECT_EQ(writes.front(), "9") << "the block's first level is written again";
    EXPECT_EQ(get("17"), 0);
    EXPECT_EQ(get("mode2"), 0);
}

TEST_F(ProgressTest, TheFrontierGrowsOnlyWithItsOwnFirstCompletion) {
    // Fresh store: frontier 1, cadence counter 1.
    EXPECT_EQ(levelrules::completionProgressUpdate(1, 0, 24), AfterProgress::RewardJetOffer)
        << "the first new level offers a jet";
    EXPECT_EQ(get(keys::kLevelUnlock), 2);
    EXPECT_EQ(get(keys::kRewardPlaneCounter), 2);

    EXPECT_EQ(levelrules::completionProgressUpdate(1, 0, 24), AfterProgress::ShowCompletePanel)
        << "a replay below the frontier";
    EXPECT_EQ(get(keys::kLevelUnlock), 2);
    EXPECT_EQ(get(keys::kRewardPlaneCounter), 2);

    std::vector<AfterProgress> offers;
    // The counter stands at 2 here and rises by one a level, so levels 3 and 5 meet an odd count
    // and get the offer, as level 1 did at count 1.
    for (int n = 2; n <= 5; ++n) offers.push_back(levelrules::completionProgressUpdate(n, 0, 24));
    EXPECT_EQ(offers, (std::vector<AfterProgress>{
                          AfterProgress::ShowCompletePanel, AfterProgress::RewardJetOffer,
                          AfterProgress::ShowCompletePanel, AfterProgress::RewardJetOffer}))
        << "every second new level";
    EXPECT_EQ(get(keys::kLevelUnlock), 6);
    EXPECT_EQ(get(keys::kRewardPlaneCounter), 6);
}

TEST_F(ProgressTest, CompletingTheLastLevelSetsTheLevelTo11) {
    store->setInt(keys::kLevelUnlock, 24);
    store->setInt(keys::kLevel, 24);
    store->setInt(keys::kScore, 777);
    EXPECT_EQ(levelrules::completionProgressUpdate(24, 16, 24), AfterProgress::ShowCompletePanel);
    EXPECT_EQ(get(keys::kLevelUnlock), 24) << "no growth beyond the level count";
    EXPECT_EQ(get(keys::kLevel), 11);
    EXPECT_EQ(get(keys::kScore), 777) << "the record's save keeps the coins";
    // With 11 stored after the finale, the next level is 12; from the last level the number stays
    // at 24 instead of passing the count.
    EXPECT_EQ(levelrules::nextLevelNumber(11, 24), 12);
    EXPECT_EQ(levelrules::nextLevelNumber(24, 24), 24);
}

TEST_F(ProgressTest, RewardJetsAreGrantedInListOrderSkippingOwnedOnes) {
    const std::vector<int> list = {1, 2, 4};
    store->setInt("jet1", 1);
    // The return value is an index in the list, while the store keeps the position to try next,
    // one further on: index 1 leaves 2.
    EXPECT_EQ(levelrules::grantNextRewardJet(list), 1) << "jet1 owned: entry 1 (jet2) is granted";
    EXPECT_EQ(get("jet2"), 1);
    EXPECT_EQ(get(keys::kLastRewardedCar), 2);
    EXPECT_EQ(levelrules::grantNextRewardJet(list), 2);
    EXPECT_EQ(get("jet4"), 1);
    EXPECT_EQ(levelrules::grantNextRewardJet(list), -1) << "used up for good";
    EXPECT_EQ(get(keys::kLastRewardedCar), 3);
}

TEST_F(ProgressTest, EveryRewardEntryOwnedIsSkippedInOneGo) {
    const std::vector<int> list = {3, 5, 7};
    for (int j : list) store->setInt(keys::jetKey(j), 1);
    EXPECT_EQ(levelrules::grantNextRewardJet(list), -1);
    EXPECT_EQ(get(keys::kLastRewardedCar), 3);
}

TEST_F(ProgressTest, ANegativeRewardPositionStartsTheListOver) {
    store->setInt(keys::kLastRewardedCar, -4);
    EXPECT_EQ(levelrules::grantNextRewardJet({6}), 0);
    EXPECT_EQ(get("jet6"), 1);
}

TEST(DisplayClock, FormatsMinutesAndRoundedSeconds) {
    struct Case {
        float t;
        const char* text;
        bool off;
    };
    // Rounding comes before the split into minutes, so 59.7 becomes 60 and shows 01:00, not 00:60.
    // switchOff is expected at 1.2 but not yet at 2.5.
    const Case cases[] = {
        {10.0f, "00:10", false},  {9.984f, "00:10", false}, {9.4f, "00:09", false},
        {2.5f, "00:02", false},  // half to even
        {3.5f, "00:04", false},   {1.2f, "00:01", true},    {59.7f, "01:00", false},
        {119.6f, "02:00", false}, {75.0f, "01:15", false},
    };
    for (const auto& c : cases) {
        const auto clock = levelrules::displayClock(c.t);
        EXPECT_EQ(clock.text, c.text) << c.t;
        EXPECT_EQ(clock.switchOff, c.off) << c.t;
    }
}

TEST(Cooldown, FlipAndMissileFillsTake992And101Steps) {
    struct Case {
        float step;
        int steps;
    };
    // Exact arithmetic would suggest about 1000 steps of 0.001; 992 comes from float rounding that
    // builds up, so a change in the arithmetic or its order shows here.
    for (const auto& c : {Case{0.001f, 992}, Case{0.01f, 101}}) {
        float fill = 1.0f;
        int steps = 0;
        bool running = true;
        while (running) {
            const auto next = levelrules::stepCooldown(fill, c.step);
            fill = next.fill;
            running = next.running;
            ++steps;
            ASSERT_LT(steps, 5000);
        }
        EXPECT_EQ(steps, c.steps) << c.step;
        EXPECT_EQ(fill, 1.0f);
    }
}

TEST(HealthLabel, ShowsAPlainPercentage) {
    EXPECT_EQ(levelrules::healthText(87.5f), "87.5%");
    EXPECT_EQ(levelrules::healthText(100.0f), "100%");
    EXPECT_EQ(levelrules::healthText(0.0f), "0%");
    EXPECT_EQ(levelrules::healthText(100.0f * 2.0f / 3.0f), "66.6667%");
    EXPECT_EQ(levelrules::healthText(100.0f * 96.9f / 100.0f), "96.9%") << "no float noise";
}

TEST(KillAward, Lies100To199) {
    Random::seed(11);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int a = levelrules::killAward();
        ASSERT_GE(a, 100);
        ASSERT_LE(a, 199);
        seen.insert(a);
    }
    // The values lie in 100 to 199, so 100 distinct ones mean that each was drawn. With 5000 draws
    // a gap is very unlikely, and the fixed seed keeps the outcome repeatable.
    EXPECT_EQ(seen.size(), 100u) << "both ends are reached";
}

}  // namespace
}  // namespace kes
