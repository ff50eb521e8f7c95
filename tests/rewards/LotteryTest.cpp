/*
 * Follows a lottery draw from the price to the prize. Starting takes 1000 coins at once, the reels
 * settle after about three seconds, and the prize for the last reel's symbol is paid about three
 * seconds later. A counter on the panel decides which draws are forced wins, so tests read or set
 * it to know what kind of draw comes next. Some tests set the symbol and call the ending directly,
 * which skips the price and the waiting.
 */
#include "platform/ui/Image.h"
#include "rewards/RewardRules.h"
#include "rewards/RewardsFixture.h"
#include "rewards/lottery.h"

namespace kes::test {
namespace {

TEST(LotteryRules, PrizesBySymbol) {
    struct Case {
        int symbol, coins;
    };
    for (const Case c :
         {Case{0, 500}, Case{1, 5000}, Case{2, 10000}, Case{3, 500}, Case{4, 50000}}) {
        const auto prize = rewards::lotteryPrizeFor(c.symbol);
        ASSERT_TRUE(prize.has_value()) << c.symbol;
        EXPECT_EQ(prize->coins, c.coins);
        EXPECT_EQ(prize->text, "You Won " + std::to_string(c.coins) + " Coins");
    }
    // Symbols outside 0 to 4 give no prize at all, not a prize of 0 coins, so callers must check
    // the result before reading it.
    for (int none : {5, 6, -1}) EXPECT_FALSE(rewards::lotteryPrizeFor(none).has_value()) << none;
}

TEST(LotteryRules, ThreeDrawsOfEveryFourAreForcedWins) {
    // The counter is raised before the check and wrapped after it. It is checked as 2, 3, 4 and
    // then 1, and only 1 leaves the draw to chance; the 4 wraps to 0, which leads to that 1.
    int counter = 1;  // as a new panel starts
    std::vector<bool> forced;
    for (int draw = 0; draw < 8; ++draw) {
        ++counter;
        forced.push_back(rewards::isForcedWin(counter));
        counter %= 4;
    }
    EXPECT_EQ(forced, (std::vector<bool>{true, true, true, false, true, true, true, false}));
}

class LotteryTest : public RewardsTest {
protected:
    // The balance is stored before the scene loads, so the panel starts with it.
    void openPanel(int coins) {
        store->setInt(keys::kScore, coins);
        openScene();
        press("LotteryButton");
        backend.step();
    }
    lottery& lot() { return *lottery::instance; }
};

TEST_F(LotteryTest, ABalanceBelowThePriceOpensTheNotEnoughCoinsPanelAndTakesNothing) {
    openPanel(999);
    press("StartLottery");
    EXPECT_TRUE(shown("notenoughcoinspanel"));
    EXPECT_EQ(get(keys::kScore), 999);
    // A refused press does not advance the counter, so it uses up none of the forced wins.
    EXPECT_EQ(lot().counter, 1);
    run(5);
    EXPECT_FALSE(shown("rewardPanel"));
    EXPECT_EQ(get(keys::kScore), 999);
}

TEST_F(LotteryTest, TheFirstDrawTakesThePriceSettlesOnThreeEqualSymbolsAndPays3sLater) {
    openPanel(1000);
    press("StartLottery");
    EXPECT_EQ(get(keys::kScore), 0) << "the price is taken at once";
    EXPECT_FALSE(live("StartLottery"));
    EXPECT_FALSE(live("backbutton"));
    EXPECT_TRUE(shown("Spinning")) << "the reels spin";
    run(3.0 + 0.3);
    EXPECT_FALSE(shown("Spinning"));
    EXPECT_TRUE(lot().CheckWinCondition());
    EXPECT_TRUE(lot().isWin);
    const auto prize = rewards::lotteryPrizeFor(lot().lastindex);
    ASSERT_TRUE(prize.has_value());
    // Stops one frame short of the three-second delay and then steps two frames across it, which
    // pins the payout to within a frame or so.
    run(3.0 - 1.0 / 60);
    EXPECT_FALSE(shown("rewardPanel"));
    EXPECT_EQ(get(keys::kScore), 0);
    run(2.0 / 60);
    EXPECT_TRUE(shown("rewardPanel"));
    EXPECT_EQ(get(keys::kScore), prize->coins);
    EXPECT_EQ(text("wintext"), prize->text);
    EXPECT_EQ(text("rewardText"), "You won a reward!");
    // The store already holds the prize while the label still shows the old balance, because the
    // label counts up only after the claim.
    EXPECT_EQ(text("CoinsText"), "0") << "the balance before the prize";
    EXPECT_EQ(component<Image>("lastindeximage")->sprite,
              lot().winImageTypes[static_cast<std::size_t>(lot().lastindex)]);
    EXPECT_TRUE(live("StartLottery"));
}

TEST_F(LotteryTest, SymbolsZeroAndThreeBothPay500) {
    openPanel(2000);
    for (int symbol : {0, 3}) {
        store->setInt(keys::kScore, 2000);
        // Setting the symbol and calling the ending directly tests the payout without depending on
        // the reels.
        lot().lastindex = symbol;
        backend.step();
        lot().ShowReward();
        EXPECT_EQ(get(keys::kScore), 2500) << symbol;
        EXPECT_EQ(lot().coinsToAdd, 500);
        EXPECT_EQ(text("wintext"), "You Won 500 Coins");
    }
}

TEST_F(LotteryTest, AWinOnASymbolWithoutAPrizePaysNothingAndShowsTheBalanceLessTheLastPrize) {
    openPanel(8000);
    // An extra picture in both lists lets symbol 5 be shown, although the prize rules have no row
    // for it.
    lot().imageTypes.push_back(lot().imageTypes[0]);
    lot().winImageTypes.push_back(lot().winImageTypes[0]);
    lot().coinsToAdd = 5000;  // the previous prize
    lot().lastindex = 5;
    backend.step();
    lot().ShowReward();
    EXPECT_EQ(get(keys::kScore), 8000);
    EXPECT_EQ(lot().coinsToAdd, 5000);
    EXPECT_TRUE(shown("rewardPanel"));
    // The label is the stored balance less coinsToAdd. With no new prize that is still the earlier
    // 5000, so 8000 - 5000 = 3000, while the store keeps 8000.
    EXPECT_EQ(text("CoinsText"), "3000");
}

TEST_F(LotteryTest, ClaimingTheFiveThousandPrizeClosesThePanelBeforeTheCountUpEnds) {
    openPanel(1000);
    lot().lastindex = 1;
    backend.step();
    lot().ShowReward();
    ASSERT_EQ(get(keys::kScore), 6000);
    ASSERT_EQ(text("CoinsText"), "1000");
    press("CustomClaimButton");
    EXPECT_TRUE(shown("CoinsAttraction")) << "the coins fly";
    run(1.5);
    const int counted = std::stoi(text("CoinsText"));
    // The label climbs from 1000 towards 6000 but has gained at most 200 by now. The store already
    // has the full 6000, so cutting the count-up short costs no coins.
    EXPECT_GT(counted, 1000);
    EXPECT_LT(counted, 1201);
    run(1.5);
    EXPECT_FALSE(shown("LotteryPanel")) << "closed 3 s after the claim";
    auto* label = component<Text>("CoinsText");
    EXPECT_LT(std::stoi(label->text), 1201) << "the count-up was cut short";
    run(5);
    EXPECT_LT(std::stoi(label->text), 1201) << "and does not go on while hidden";
}

TEST_F(LotteryTest, HidingThePanelMidDrawKeepsThePriceAndRunsNoEnding) {
    openPanel(1500);
    press("StartLottery");
    run(1);
    // One second in, the reels are still spinning. The ten seconds that follow would cover the
    // whole draw, so an ending that outlived the panel would show in the balance: 1500 - 1000 =
    // 500.
    find("LotteryPanel")->setActive(false);
    run(10);
    EXPECT_EQ(get(keys::kScore), 500);
    // The object's own flag is read, since its hidden parent would keep it off screen either way.
    EXPECT_FALSE(object("rewardPanel")->activeSelf());
    EXPECT_FALSE(object("tryAgainPanel")->activeSelf());
    // Shown again, the panel is usable: the reels rest and the buttons are live.
    press("LotteryButton");
    backend.step();
    EXPECT_TRUE(live("StartLottery"));
    EXPECT_TRUE(live("backbutton"));
    EXPECT_FALSE(shown("Spinning"));
}

TEST_F(LotteryTest, TheFourthDrawIsLeftToChance) {
    openPanel(10000000);
    for (int draw = 1; draw <= 3; ++draw) {
        press("StartLottery");
        // 6.5 s covers the spin and the payout delay; the 3.1 s after the claim let the panel
        // close itself before it is reopened.
        run(6.5);
        EXPECT_TRUE(lot().isWin) << draw;
        press("CustomClaimButton");
        run(3.1);
        press("LotteryButton");
        backend.step();
    }
    // The free draw's reels are drawn one by one; the last reel's symbol is the prize key.
    int wins = 0;
    for (int round = 0; round < 40; ++round) {
        // Starting raises 0 to 1, the one value that is not forced, so each round is a free draw.
        lot().counter = 0;  // as every third forced draw leaves it
        press("StartLottery");
        ASSERT_EQ(lot().counter, 1);
        run(3.4);
        if (lot().isWin) ++wins;
        run(3);
        // No claim is pressed in these rounds, so the result panels are closed by hand before the
        // next start.
        for (const char* p : {"rewardPanel", "tryAgainPanel"})
            if (auto* o = object(p)) o->setActive(false);
    }
    // At one win in 25, 40 rounds give fewer than two on average; the limit of 10 leaves room for
    // luck yet fails if the draws are still forced.
    EXPECT_LT(wins, 10) << "a free draw wins about one time in 25";
}

TEST_F(LotteryTest, TheAdvertRefundPays1000AndClosesTheNotEnoughCoinsPanel) {
    openPanel(0);
    press("StartLottery");
    ASSERT_TRUE(shown("notenoughcoinspanel"));
    press("WatchAdForCoins");
    EXPECT_TRUE(ads->cardOpen());
    run(5.1);
    EXPECT_EQ(get(keys::kScore), 1000);
    EXPECT_FALSE(shown("notenoughcoinspanel"));
}

}  // namespace
}  // namespace kes::test
