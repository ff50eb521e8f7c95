/*
 * Pins the key names and starting values that saved games depend on. A changed name would make
 * existing progress unreadable under the new key, so the expected spellings are literals, and the
 * helper-built keys are checked at sample indexes. The second test reads an empty store to fix the
 * defaults.
 */
#include "progress/StoreKeys.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"

namespace kes {
namespace {

// The save format's odd spellings are easy to "correct" by mistake.
TEST(StoreKeys, KeepTheSaveFormatsSpelling) {
    struct Case {
        std::string key;
        const char* stored;
    };
    // The helpers append the plain number without padding: jetKey(11) gives "jet11", and
    // levelKey(40) is just "40" with no prefix. The slot rows also fix positions in kControlSlots,
    // so reordering that list breaks them.
    const Case cases[] = {
        {keys::kCureentJet, "cureentJet"},
        {keys::kCurrentPlayer, "currentPlayer"},
        {keys::kVolumnValue, "VolumnValue"},
        {keys::kMusiceValue, "MusiceValue"},
        {keys::kLastRewardedCar, "LastRewardedCar"},
        {keys::kLevelNo1Tut, "levelNo1Tut"},
        {keys::kBullets, "Bullets"},
        {keys::kSword1Unlock, "sword1Unlock"},
        {keys::jetKey(0), "jet0"},
        {keys::jetKey(11), "jet11"},
        {keys::levelKey(1), "1"},
        {keys::levelKey(40), "40"},
        {keys::modeKey(2), "mode2"},
        {keys::customizedKey(1), "Customized1"},
        {keys::customizedKey(11), "Customized11"},
        {keys::slotXKey(keys::kControlSlots[0]), "FireX"},
        {keys::slotYKey(keys::kControlSlots[6]), "MovementY"},
        {keys::slotZKey(keys::kControlSlots[10]), "GernadeZ"},
        {keys::rewardedShopKey(keys::kRewardedShopRungs[3]), keys::kRewardedShop10000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.stored);
}

TEST(StoreKeys, FreshStoreReadsTheSchemaDefaults) {
    auto store = KeyValueStore::inMemory();
    struct Case {
        const char* key;
        int def;
        int expected;
    };
    const Case ints[] = {
        {keys::kLevel, keys::kLevelDefault, 1},
        {keys::kLevelUnlock, keys::kLevelUnlockDefault, 1},
        {keys::kRateUs, keys::kRateUsDefault, 1},
        {keys::kControl, keys::kControlDefault, 1},
        {keys::kSwordSelected, keys::kSwordSelectedDefault, 1},
        {keys::kMyFreeSpins, keys::kMyFreeSpinsDefault, 1},
        {keys::kRewardPlaneCounter, keys::kRewardPlaneCounterDefault, 1},
        {keys::kSound, keys::kSoundDefault, 1},
        {keys::kScore, 0, 0},
    };
    // An absent key returns the default passed in, so each row really tests its default constant.
    // The store itself supplies no 1: a caller that leaves out kLevelDefault does not get the
    // schema's value from here.
    for (const Case& c : ints) EXPECT_EQ(store->getInt(c.key, c.def), c.expected) << c.key;
    // For text and floats the fallback is the getter's own, an empty string and zero, as no
    // default is passed.
    EXPECT_EQ(store->getString(keys::kLastRewardTime), "");
    EXPECT_EQ(store->getString(keys::customizedKey(7)), "");
    EXPECT_EQ(store->getFloat(keys::slotXKey("Fire")), 0.0f);
}

}  // namespace
}  // namespace kes
