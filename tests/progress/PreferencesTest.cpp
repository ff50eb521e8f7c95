/*
 * Checks the progress record against a key-value store, in both directions: loading fields from
 * keys, and writing them back. The record is never handed a store, so a test has to create one
 * before its first Preferences call and hold on to it. Instance() returns a snapshot of the keys
 * at that moment; Save() and the property setters write the record back and flush, while the
 * current player bypasses the record and stays unflushed.
 */
#include "progress/Preferences.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "platform/store/TempFolder.h"
#include "progress/StoreKeys.h"

namespace kes {
namespace {

TEST(Preferences, FreshStoreGivesTheStartingValues) {
    auto store = KeyValueStore::inMemory();
    const Preferences p = Preferences::Instance();
    EXPECT_EQ(p.Level(), 1);
    EXPECT_EQ(p.LevelUnlock(), 1);
    EXPECT_EQ(p._score, 0);
    EXPECT_EQ(p._rateUs, 1);
    EXPECT_EQ(p._SwordSelected, 1);
    EXPECT_EQ(p._Sword1Unlock, 0);
    EXPECT_EQ(p._Sword2Unlock, 0);
    EXPECT_EQ(p._control, 1);
    EXPECT_EQ(Preferences::GetCurrentPlayer(), 0);
    EXPECT_TRUE(store->entries().empty()) << "reading writes nothing";
}

TEST(Preferences, EveryAccessLoadsTheKeysAsStoredNow) {
    auto store = KeyValueStore::inMemory();
    const Preferences before = Preferences::Instance();
    // Values 10 to 17 are all different, so two fields loaded from each other's keys would show
    // up: kRateUs is at index 3 and must arrive in _rateUs as 13.
    const char* keysInLoadOrder[] = {keys::kLevel,        keys::kLevelUnlock, keys::kScore,
                                     keys::kRateUs,       keys::kControl,     keys::kSwordSelected,
                                     keys::kSword1Unlock, keys::kSword2Unlock};
    for (int i = 0; i < 8; ++i) store->setInt(keysInLoadOrder[i], 10 + i);

    const Preferences p = Preferences::Instance();
    EXPECT_EQ(p._level, 10);
    EXPECT_EQ(p._levelUnlock, 11);
    EXPECT_EQ(p._score, 12);
    EXPECT_EQ(p._rateUs, 13);
    EXPECT_EQ(p._control, 14);
    EXPECT_EQ(p._SwordSelected, 15);
    EXPECT_EQ(p._Sword1Unlock, 16);
    EXPECT_EQ(p._Sword2Unlock, 17);
    EXPECT_EQ(before.Level(), 1) << "a record is a copy, not a live view";
}

TEST(Preferences, AKeyOfAnotherTypeReadsAsTheStartingValue) {
    auto store = KeyValueStore::inMemory();
    // The text "7" looks like a number but is not converted; the stored type has to match, or the
    // starting value 1 is used.
    store->setString(keys::kLevel, "7");
    store->setFloat(keys::kLevelUnlock, 3.0f);
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 1);
}

TEST(Preferences, SaveWritesTheEightKeysInOrderThenFlushes) {
    auto store = KeyValueStore::inMemory();
    std::vector<std::string> written;
    store->setWriteListener([&](std::string_view key) { written.emplace_back(key); });
    Preferences::Instance().Save();
    // The names are spelled out instead of using the key constants, so a changed constant fails
    // here too.
    EXPECT_EQ(written,
              (std::vector<std::string>{"level", "levelUnlock", "score", "rateUs", "control",
                                        "swordSelected", "sword1Unlock", "sword2Unlock"}));
    EXPECT_FALSE(store->hasUnflushedWrites());
    EXPECT_EQ(store->getInt("rateUs"), 1) << "the starting values are written out";
}

TEST(Preferences, SettingAPropertyKeepsCoinsJustAddedByKey) {
    struct Case {
        const char* name;
        void (*set)(Preferences, int);
        const char* key;
    };
    const Case cases[] = {
        {"Level", [](Preferences p, int v) { p.setLevel(v); }, keys::kLevel},
        {"LevelUnlock", [](Preferences p, int v) { p.setLevelUnlock(v); }, keys::kLevelUnlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        auto store = KeyValueStore::open(folder / "save.db");
        store->setInt(keys::kScore, 1500);
        // Only 1500 is on disk from here; the 150 added next exists in memory until the setter
        // flushes.
        store->flush();
        // A kill pays out by key, then the level-complete flow moves the level on.
        store->setInt(keys::kScore, store->getInt(keys::kScore) + 150);
        // The setter writes the whole record, score included. Loading it here picks up 1500 + 150
        // = 1650; a record loaded before the payout would put 1500 back.
        c.set(Preferences::Instance(), 6);

        EXPECT_EQ(store->getInt(keys::kScore), 1650);
        EXPECT_EQ(store->getInt(c.key), 6);
        EXPECT_FALSE(store->hasUnflushedWrites()) << "a property write flushes";
        // A second store on the same path shows what reached the disk, not what the first one
        // holds in memory.
        auto other = KeyValueStore::open(folder / "save.db");
        EXPECT_EQ(other->getInt(keys::kScore), 1650);
        EXPECT_EQ(other->getInt(c.key), 6);
    }
}

TEST(Preferences, CurrentPlayerGoesStraightToTheStoreWithoutAFlush) {
    auto store = KeyValueStore::inMemory();
    Preferences::SetCurrentPlayer(3);
    EXPECT_EQ(store->getInt("currentPlayer"), 3);
    EXPECT_TRUE(store->hasUnflushedWrites());
    EXPECT_EQ(Preferences::GetCurrentPlayer(), 3);
}

TEST(Preferences, HangarBrowsePositionIsNotTheSelectedJet) {
    auto store = KeyValueStore::inMemory();
    Preferences::SetCurrentPlayer(3);
    EXPECT_FALSE(store->hasKey(keys::kCureentJet));
    // Two similar keys are kept apart: writing 5 to the browse position must leave the selected
    // player at 3.
    store->setInt(keys::kCureentJet, 5);
    EXPECT_EQ(Preferences::GetCurrentPlayer(), 3);
    EXPECT_EQ(store->getInt(keys::kCurrentPlayer), 3);
}

}  // namespace
}  // namespace kes
