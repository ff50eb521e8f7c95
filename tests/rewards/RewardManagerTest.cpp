/*
 * Checks that a finished rewarded advert pays the right reward. A button leaves its number in the
 * dispatcher's _ID, and the end of the advert runs the row for that number, which changes the
 * store or calls into a panel. The first fixture replaces the menu's panels with bare objects and
 * recording callbacks, and mostly ends the advert by hand; the second plays real levels and
 * watches adverts through to the double reward. _ID stays set after a payment, so the order of
 * choosing and watching matters.
 */
#include "levelplay/GamePlayFixture.h"
#include "progress/Preferences.h"
#include "rewards/IdSetter.h"
#include "rewards/RewardsFixture.h"
#include "rewards/lottery.h"
#include "rewards/spintimer.h"
#include "scenes/MenuScene.h"

namespace kes::test {
namespace {

class RewardManagerTest : public RewardsTest {
protected:
    RewardManagerTest() {
        openScene();
        // Read only after the scene is open, as the dispatcher tested is the one that belongs to
        // it.
        dispatcher = RewardManager::Instance;
        // The menu's panels this scene stands in for.
        freeCoins = engine.createObject("FreeCoinPanel");
        shop = engine.createObject("AdvertShop");
        dispatcher->FreeCoinPanel = freeCoins;
        dispatcher->shop = shop;
        // The callbacks only note their names, so tests can check which panels were called, how
        // often and in what order.
        dispatcher->unlockLevl = [this] { calls.push_back("unlockLevl"); };
        dispatcher->unlockMode = [this] { calls.push_back("unlockMode"); };
        dispatcher->initializeSelection = [this] { calls.push_back("initializeSelection"); };
        dispatcher->refreshShopLadder = [this] { calls.push_back("ladder"); };
    }
    // Does what a button and a finished advert do together, without waiting for the advert card.
    void pay(int id) {
        dispatcher->_ID = id;
        dispatcher->OnEndRewardedAds();
    }
    RewardManager* dispatcher = nullptr;
    GameObject* freeCoins = nullptr;
    GameObject* shop = nullptr;
    std::vector<std::string> calls;
};

TEST_F(RewardManagerTest, FreeCoinsCloseTheMenusPanelAndPay500) {
    store->setInt(keys::kScore, 100);
    pay(0);
    EXPECT_FALSE(freeCoins->activeSelf());
    EXPECT_EQ(get(keys::kScore), 600);
    // Without the main menu's panel the row stops before paying.
    dispatcher->FreeCoinPanel = nullptr;
    pay(0);
    EXPECT_EQ(get(keys::kScore), 600);
}

TEST_F(RewardManagerTest, RowsWithNothingToPayChangeNothing) {
    store->setInt(keys::kScore, 100);
    // These include numbers outside the table, -1 and 99, which must fall through without touching
    // coins, callbacks or the shop panel.
    for (int id : {2, 3, 6, 15, -1, 99}) {
        pay(id);
        EXPECT_EQ(get(keys::kScore), 100) << id;
        EXPECT_TRUE(calls.empty()) << id;
        EXPECT_TRUE(shop->activeSelf()) << id;
    }
}

TEST_F(RewardManagerTest, TheLevelUnlockOpensTheNextLevelButNeverLowersTheFrontier) {
    struct Case {
        int stored, levelnumber, after;
    };
    // The result is the larger of the stored value and levelnumber + 1. Level 6 on a stored 1
    // gives 7, while level 3 on a stored 10 would give 4 and so leaves 10.
    for (const Case c : {Case{1, 6, 7}, Case{3, 6, 7}, Case{10, 3, 10}, Case{7, 6, 7}}) {
        store->setInt(keys::kLevelUnlock, c.stored);
        store->setInt(keys::kScore, 1234);
        // Row 4 has no level of its own; it uses the number last passed here.
        dispatcher->Button(c.levelnumber);
        pay(4);
        EXPECT_EQ(Preferences::Instance().LevelUnlock(), c.after)
            << c.stored << " " << c.levelnumber;
        EXPECT_EQ(get(keys::kScore), 1234) << "the record keeps the coins as stored";
    }
}

TEST_F(RewardManagerTest, PanelRowsCallTheirPanels) {
    pay(5);
    pay(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"unlockLevl", "unlockMode"}));
    calls.clear();
    // Row 7 unlocks the jet at the browse position, so this key decides which jet is paid; jet 0
    // must stay locked.
    store->setInt(keys::kCureentJet, 3);
    pay(7);
    EXPECT_EQ(get(keys::jetKey(3)), 1);
    EXPECT_EQ(get(keys::jetKey(0)), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"initializeSelection"}));
}

TEST_F(RewardManagerTest, TheShopLadderPaysItsRungAndOffersTheNext) {
    struct Case {
        int id, coins;
        const char* key;
    };
    const Case cases[] = {{11, 1000, keys::kRewardedShop1000},
                          {12, 1500, keys::kRewardedShop1500},
                          {13, 2500, keys::kRewardedShop2500},
                          {14, 10000, keys::kRewardedShop10000}};
    // The flags of earlier rungs stay set as the loop goes on, while coins, panel and callbacks
    // are reset, so 50 + 1000 and 50 + 10000 are checked from the same start.
    for (const auto& c : cases) {
        store->setInt(keys::kScore, 50);
        shop->setActive(true);
        calls.clear();
        pay(c.id);
        EXPECT_EQ(get(keys::kScore), 50 + c.coins) << c.id;
        EXPECT_FALSE(shop->activeSelf()) << c.id;
        EXPECT_EQ(get(c.key), 1) << c.id;
        EXPECT_EQ(calls, (std::vector<std::string>{"ladder"})) << c.id;
    }
}

TEST_F(RewardManagerTest, TheSecondRungWithTheFirstTakenPays1500) {
    store->setInt(keys::kRewardedShop1000, 1);
    store->setInt(keys::kScore, 0);
    pay(12);
    EXPECT_EQ(get(keys::kScore), 1500);
    EXPECT_EQ(get(keys::kRewardedShop1500), 1);
    // Taking one rung marks only that rung; the following one is offered but not yet taken.
    EXPECT_EQ(get(keys::kRewardedShop2500), 0);
    EXPECT_FALSE(shop->activeSelf());
}

TEST_F(RewardManagerTest, TwoAdvertsWithoutANewIdPayTheSameRowTwice) {
    store->setInt(keys::kScore, 0);
    auto* button = engine.createObject("Rung")->addComponent<IdSetter>();
    button->ID = 11;
    // Copies the button's ID into the dispatcher. Nothing sets it again before the second advert,
    // so row 11 pays 1000 twice, even though its rung is marked as taken after the first.
    button->GetId();
    ASSERT_EQ(dispatcher->_ID, 11);
    for (int advert = 0; advert < 2; ++advert) {
        ads->ShowRewardedAds();
        run(5.1);
    }
    EXPECT_EQ(get(keys::kScore), 2000);
}

TEST_F(RewardManagerTest, LotteryAndSpinRowsReachTheirPanels) {
    press("LotteryButton");
    backend.step();
    store->setInt(keys::kScore, 10);
    // Opened by hand, so that row 9 has a panel to close as well as 1000 coins to add to the 10.
    lottery::instance->notenoughcoinspanel->setActive(true);
    pay(9);
    EXPECT_EQ(get(keys::kScore), 1010);
    EXPECT_FALSE(lottery::instance->notenoughcoinspanel->activeSelf());
    find("LotteryPanel")->setActive(false);

    press("SpinWheelButton");
    backend.step();
    pay(10);
    // The key is absent at first and counts as 1, so one extra spin makes 2. Reading it with a
    // default of 0 would misjudge a fresh store.
    EXPECT_EQ(get(keys::kMyFreeSpins, 1), 2);
    EXPECT_TRUE(shown("congratspanel"));
}

TEST_F(RewardManagerTest, WithAdvertsOffEveryRewardedButtonSaysSoAndPaysNothing) {
    ads->setEnabled(false);
    store->setInt(keys::kScore, 0);
    press("LotteryButton");
    backend.step();
    // With no coins the start is refused, which opens the panel holding the advert button pressed
    // next.
    press("StartLottery");
    press("WatchAdForCoins");
    EXPECT_TRUE(shown("NoAdvertNotice"));
    find("LotteryPanel")->setActive(false);
    press("SpinWheelButton");
    backend.step();
    press("watchadforspin");
    EXPECT_TRUE(shown("NoAdvertNotice"));
    run(10);
    EXPECT_FALSE(shown("NoAdvertNotice"));
    EXPECT_EQ(get(keys::kScore), 0);
    EXPECT_EQ(get(keys::kMyFreeSpins, 1), 1);
    EXPECT_FALSE(ads->cardOpen());
}

// The level-complete panel's double reward, in the gameplay scene.
class DoubleRewardTest : public GamePlayTest {
protected:
    // The gameplay scene's adverts have to be connected to the dispatcher here, or a watched one
    // would have no row to run.
    DoubleRewardTest() { payRewardedAdvertsThroughDispatcher(*ads); }

    // Level n won past the tutorial, the reward jet (when offered) collected: the complete
    // panel is up.
    void winLevel(int n) {
        store->setInt(keys::kCompleteTutDone, 1);
        startLevel(n);
        backend.step();
        completeLevel();
        if (shown(gm().RewardCarPanel)) {
            press("CollectVehicleRewardButton");
            // A failed ASSERT leaves only this helper, not the test that called it, so callers
            // wrap the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(backend.runUntil([&] { return shown(gm().pnLevelComplete); }, frames(10)));
        }
    }
};

TEST_F(DoubleRewardTest, TheWatchedAdvertPays1000PerLevelAndOpensTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(winLevel(1));
    ASSERT_TRUE(shown(gm().pnLevelComplete));
    // Read after the win, so coins earned during the level do not count towards the 1000.
    const int before = get(keys::kScore);
    press("Xbutton");
    ASSERT_TRUE(ads->cardOpen());
    run(5.1);
    EXPECT_FALSE(button("Xbutton")->interactable);
    EXPECT_FALSE(gm().claim->interactable) << "Next cannot pay a second time";
    ASSERT_TRUE(backend.runUntil([&] { return lm().curLevel == 2; }, frames(10)));
    // Checked only after level 2 has come up, so a second payment made on the way there would show
    // as well.
    EXPECT_EQ(get(keys::kScore), before + 1000);
}

// A rewarded advert watched in the menu leaves nothing behind: the level-complete panel's
// double reward still pays its own row.
TEST_F(DoubleRewardTest, AMenuAdvertBeforeTheLevelLeavesTheDoubleRewardItsOwnPayment) {
    engine.scenes().registerScene("DidivarovuDoda", buildMenuScene);
    engine.scenes().loadScene("DidivarovuDoda");
    backend.run(2);
    press("PLayMode");
    backend.step();
    // Moves the browse position from jet 0 to jet 1, the jet the advert then unlocks.
    press("nextJet");
    backend.step();
    press("unlockWithAds");
    run(5.1);
    ASSERT_EQ(get(keys::jetKey(1)), 1) << "the menu's advert paid its jet";

    ASSERT_NO_FATAL_FAILURE(winLevel(1));
    ASSERT_TRUE(shown(gm().pnLevelComplete));
    const int before = get(keys::kScore);
    // The menu's advert left its own number behind, so this button has to set the double reward's;
    // otherwise the jet row would run again and no coins would arrive.
    press("Xbutton");
    run(5.1);
    EXPECT_FALSE(button("Xbutton")->interactable);
    ASSERT_TRUE(backend.runUntil([&] { return lm().curLevel == 2; }, frames(10)));
    EXPECT_EQ(get(keys::kScore), before + 1000);
}

TEST_F(DoubleRewardTest, WithAdvertsOffTheDoubleRewardSaysSoAndPaysNothing) {
    ads->setEnabled(false);
    ASSERT_NO_FATAL_FAILURE(winLevel(2));
    const int before = get(keys::kScore);
    press("Xbutton");
    EXPECT_TRUE(shown("NoAdvertNotice"));
    // Longer than the 5.1 s a watched advert needs elsewhere, so a late payment or a move to the
    // next level would be seen.
    run(8);
    EXPECT_EQ(get(keys::kScore), before);
    EXPECT_EQ(lm().curLevel, 2);
    EXPECT_TRUE(shown(gm().pnLevelComplete));
}

}  // namespace
}  // namespace kes::test
