/*
 * Checks the coin balance and the goods bought with it, from the table of prices to the labels
 * that show the stored numbers. The components are not handed a store: the fixture adds an
 * in-memory one to the engine, and both sides meet there through the shared keys. Some tests call
 * a component's methods directly, while others attach it to an object and step frames, because the
 * guard, the labels and the timed sequences do their work as frames run. A value is usually set in
 * the store first and then read back from the store, a label or a member.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "progress/StoreKeys.h"
#include "rewards/CoinsIncrement.h"
#include "rewards/CoinsManager.h"
#include "rewards/DeductionMoney.h"
#include "rewards/Wallet.h"
#include "rewards/updatecoins.h"

namespace kes {
namespace {

class WalletTest : public ::testing::Test {
protected:
    WalletTest() : backend(engine) { store = engine.addSystem(KeyValueStore::inMemory()); }
    int get(const char* key) const { return store->getInt(key, 0); }
    // Members are built in the order of declaration, so the engine has to stand before the backend
    // that is constructed from it.
    Engine engine;
    HeadlessBackend backend;
    KeyValueStore* store;
};

TEST(ExchangeTable, ListsThreePricesAndNothingElse) {
    struct Case {
        int price;
        bool listed;
        int diamonds, bullets, missiles;
    };
    const Case cases[] = {{1000, true, 1, 500, 1},  {2000, true, 2, 1000, 2},
                          {4000, true, 5, 1500, 3}, {3000, false, 0, 0, 0},
                          {0, false, 0, 0, 0},      {-1000, false, 0, 0, 0}};
    for (const auto& c : cases) {
        const auto goods = wallet::exchangeGoodsFor(c.price);
        ASSERT_EQ(goods.has_value(), c.listed) << c.price;
        // An unlisted price has no goods to compare, and reading them would dereference an empty
        // optional.
        if (!goods) continue;
        EXPECT_EQ(goods->diamonds, c.diamonds) << c.price;
        EXPECT_EQ(goods->bullets, c.bullets) << c.price;
        EXPECT_EQ(goods->missiles, c.missiles) << c.price;
    }
}

// With two goods at 1000 each, a balance of 1000 buys the diamond and leaves 0, too little for the
// bullets. A balance of 2000 pays for both and gives 1 diamond and 500 bullets.
TEST_F(WalletTest, TheExchangeChargesOnlyWhatTheBalanceCovers) {
    struct Case {
        const char* what;
        bool diamonds, bullets, missiles;
        int balance, price;
        int score, diamond, bulletsAfter, missilesAfter;
    };
    const Case cases[] = {
        {"exact balance buys", true, false, false, 1000, 1000, 0, 1, 0, 0},
        {"one coin short buys nothing", true, false, false, 3999, 4000, 3999, 0, 0, 0},
        {"unlisted price buys nothing", true, true, true, 9000, 3000, 9000, 0, 0, 0},
        {"bullets panel", false, true, false, 2500, 2000, 500, 0, 1000, 0},
        {"missiles panel", false, false, true, 4000, 4000, 0, 0, 0, 3},
        // Two kinds of goods: each purchase is tested against what the one before left.
        {"two goods, balance for one", true, true, false, 1000, 1000, 0, 1, 0, 0},
        {"two goods, balance for both", true, true, false, 2000, 1000, 0, 1, 500, 0},
    };
    for (const auto& c : cases) {
        // The cases share one store, so goods bought in one would be added to the next.
        for (const char* k : {keys::kDiamond, keys::kBullets, keys::kMissiles}) store->deleteKey(k);
        store->setInt(keys::kScore, c.balance);
        DeductionMoney panel;
        panel.isDiamond = c.diamonds;
        panel.isBullets = c.bullets;
        panel.isMissiles = c.missiles;
        panel.DeductCoin(c.price);
        EXPECT_EQ(get(keys::kScore), c.score) << c.what;
        EXPECT_EQ(get(keys::kDiamond), c.diamond) << c.what;
        EXPECT_EQ(get(keys::kBullets), c.bulletsAfter) << c.what;
        EXPECT_EQ(get(keys::kMissiles), c.missilesAfter) << c.what;
        EXPECT_GE(get(keys::kScore), 0) << c.what;
    }
}

TEST_F(WalletTest, TheGuardRepairsANegativeBalanceOnTheNextFrame) {
    auto* panel = engine.createObject("Shop")->addComponent<DeductionMoney>();
    store->setInt(keys::kScore, -20);
    backend.step();
    EXPECT_EQ(get(keys::kScore), 0);
    EXPECT_EQ(DeductionMoney::instance, panel);
    engine.destroy(&panel->gameObject());
    // The static instance is looked at only after a frame has run, which gives the destruction
    // time to take effect.
    backend.step();
    EXPECT_EQ(DeductionMoney::instance, nullptr);
}

TEST_F(WalletTest, GrantsAddToTheStoredValue) {
    DeductionMoney panel;
    panel.GiveBullets(500);
    EXPECT_EQ(get(keys::kBullets), 500);
    EXPECT_EQ(panel.Bullets, 500);
    panel.GiveDiamond(2);
    panel.GiveDiamond(3);
    EXPECT_EQ(panel.diamond, 5);
    panel.TransferMissiles(4);
    EXPECT_EQ(get(keys::kMissiles), 4);
    // Starting from 7 instead of 0 shows that GiveCoin() adds its 1000 to the balance and does not
    // overwrite it.
    store->setInt(keys::kScore, 7);
    panel.GiveCoin();
    EXPECT_EQ(get(keys::kScore), 1007);
}

TEST_F(WalletTest, TheCashCounterIsItsOwnKey) {
    auto* obj = engine.createObject("Cash");
    auto* label = obj->addComponent<Text>();
    auto* cash = obj->addComponent<CoinsManager>();
    cash->CoinsText = label;
    store->setInt(keys::kScore, 900);
    cash->RewardedCoins(250);
    EXPECT_EQ(label->text, "250");
    EXPECT_EQ(get(keys::kTotalCash), 250);
    EXPECT_EQ(get(keys::kScore), 900);
    // The key is changed without going through the component, so the label can read 40 only if a
    // frame refreshes it from the store.
    store->setInt(keys::kTotalCash, 40);
    backend.step();
    EXPECT_EQ(label->text, "40");
}

TEST_F(WalletTest, TheCoinLabelShowsTheStoredBalance) {
    auto* obj = engine.createObject("Coins");
    auto* coins = obj->addComponent<updatecoins>();
    coins->coins = obj->addComponent<Text>();
    auto* sound = engine.createObject("Sound");
    sound->setActive(false);
    coins->Sound = sound;
    backend.step();
    EXPECT_EQ(updatecoins::Instance, coins);
    store->setInt(keys::kScore, 12345);
    coins->Coinsset();
    EXPECT_EQ(coins->coins->text, "12345");

    store->setInt(keys::kScore, 99);
    coins->startSequence(coins->CoinsUpdate());
    // The sequence waits 120 frames, two seconds at 60 a second. After 119 the old text still
    // stands and the sound is off; the next frame changes both.
    backend.run(119);
    EXPECT_EQ(coins->coins->text, "12345");
    EXPECT_FALSE(sound->activeSelf());
    backend.step();
    EXPECT_EQ(coins->coins->text, "99");
    EXPECT_TRUE(sound->activeSelf());
}

// The count starts at the balance less the prize, 60000 - 50000 = 10000, because the prize is
// already in the store when play() is called.
TEST_F(WalletTest, TheCountUpTakes201StepsAndThenJumpsToTheBalance) {
    auto* obj = engine.createObject("Label");
    auto* label = obj->addComponent<Text>();
    auto* countUp = obj->addComponent<CoinsIncrement>();
    countUp->label = label;
    store->setInt(keys::kScore, 60000);  // 10000 before a 50000-coin prize
    countUp->play(50000);
    backend.run(60);  // the first second
    EXPECT_EQ(label->text, "10001");
    std::vector<int> seen;
    for (int i = 0; i < 202; ++i) {
        // The label is read before the step, so the first entry is the 10001 already on show. The
        // 202 entries are the 201 steps up to 10201 and the jump to 60000.
        seen.push_back(std::stoi(label->text));
        backend.step();
    }
    for (int i = 0; i < 201; ++i) ASSERT_EQ(seen[i], 10001 + i) << "step " << i;
    EXPECT_EQ(seen[201], 60000);
    EXPECT_EQ(countUp->runningSequences(), 0);
}

}  // namespace
}  // namespace kes
