/*
 * Checks the spin wheel at two levels. The SpinRules tests call pure functions that turn a draw
 * into a slice, a slice into a stop angle and a prize, and a wheel rotation into a pointer pose.
 * The SpinWheelTest tests open the panel in the headless scene and follow a spin from the button
 * through the turning wheel to the popup and the claim, reading the labels and the store on the
 * way. Time passes only through frames or moveClock(), so angles, countdowns and stored dates can
 * be compared exactly or within small tolerances. The panel has to be opened before the wheel and
 * its timer are used.
 */
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "rewards/RewardRules.h"
#include "rewards/RewardsFixture.h"
#include "rewards/SpinWheelManager.h"
#include "rewards/spintimer.h"

namespace kes::test {
namespace {

using namespace std::chrono_literals;

// The cases sit on both sides of the boundaries. The first lies at 83.33, so 83 is still slice 0
// and 84 is slice 1; the third lies at exactly 250, which already belongs to slice 3.
TEST(SpinRules, TwelveEqualSlicesSplitTheThousandDrawsAtMultiplesOf83Point3) {
    const std::vector<int> equal(12, 1);
    struct Case {
        int r, slice;
    };
    const Case cases[] = {{0, 0},   {83, 0},  {84, 1},  {166, 1},  {167, 2},  {249, 2},  {250, 3},
                          {499, 5}, {500, 6}, {833, 9}, {834, 10}, {916, 10}, {917, 11}, {999, 11}};
    for (const auto& c : cases) EXPECT_EQ(rewards::pickSlice(equal, c.r), c.slice) << c.r;
    // Each slice gets 83 or 84 of the thousand draws.
    std::vector<int> hits(12, 0);
    for (int r = 0; r < 1000; ++r) ++hits[static_cast<std::size_t>(rewards::pickSlice(equal, r))];
    for (int h : hits) EXPECT_TRUE(h == 83 || h == 84) << h;
}

// The weights add up to 4, so one unit is worth 250 draws: slice 0 ends at 249, slice 1 takes 250
// to 749 and slice 2 the rest.
TEST(SpinRules, WeightsAreScaledToAThousand) {
    const std::vector<int> weights{1, 2, 1};  // 250, 500, 250
    EXPECT_EQ(rewards::pickSlice(weights, 249), 0);
    EXPECT_EQ(rewards::pickSlice(weights, 250), 1);
    EXPECT_EQ(rewards::pickSlice(weights, 749), 1);
    EXPECT_EQ(rewards::pickSlice(weights, 750), 2);
    EXPECT_EQ(rewards::pickSlice({0, 5, 0}, 0), 1) << "a slice of no weight is never picked";
}

// In a slice of 30 degrees the pointer rises to 45 degrees at 7.5, is back at 0 by 15 and rests
// for the second half. The tick zone is the rising quarter, and the reset shows up in the resting
// half. Whole slices and turns drop out: -33.75 gives the same pose as -3.75, and -367.5 the same
// as -7.5.
TEST(SpinRules, ThePointerSwingsOutAndBackOverTheFirstHalfOfEachSlice) {
    struct Case {
        float rotation, angle;
        bool tick, reset;
    };
    // Slices of 30 degrees: a quarter is 7.5.
    const Case cases[] = {{0.0f, 0.0f, true, false},     {-3.75f, 22.5f, true, false},
                          {-7.5f, 45.0f, true, false},   {-11.25f, 22.5f, false, false},
                          {-15.0f, 0.0f, false, false},  {-20.0f, 0.0f, false, true},
                          {-33.75f, 22.5f, true, false}, {-367.5f, 45.0f, true, false}};
    for (const auto& c : cases) {
        const auto p = rewards::pointerPose(c.rotation, 30.0f);
        EXPECT_NEAR(p.angle, c.angle, 1e-3f) << c.rotation;
        EXPECT_EQ(p.tickZone, c.tick) << c.rotation;
        EXPECT_EQ(p.resetTick, c.reset) << c.rotation;
    }
    // The stop angle is the middle of the slice, turned the negative way: -(0 + 0.5) * 30 = -15
    // and -(11 + 0.5) * 30 = -345.
    EXPECT_FLOAT_EQ(rewards::stopAngle(0, 30.0f), -15.0f);
    EXPECT_FLOAT_EQ(rewards::stopAngle(11, 30.0f), -345.0f);
}

// For the coin slices coinsToAdd equals coins, but the extra-spin slices 4 and 7 carry -1 there
// with coins at 0. They are also marked sorry although they win something.
TEST(SpinRules, TheResultTable) {
    struct Case {
        int slice, coins;
        bool spin;
        int toAdd, picture;
        const char *title, *message, *button;
        bool sorry;
    };
    const Case cases[] = {
        {0, 1000, false, 1000, 11, "Congratulations", "You Won 1000 Coins", "Claim", false},
        {1, 0, false, 0, 6, "So Close", "Better Luck Next Time", "Close", true},
        {2, 3000, false, 3000, 2, "Congratulations", "You Won 3000 Coins", "Claim", false},
        {3, 500, false, 500, 3, "Congratulations", "You Won 500 Coins", "Claim", false},
        {4, 0, true, -1, 4, "Not Bad", "You Got Another Spin, Try Again", "Claim", true},
        {5, 7500, false, 7500, 5, "Congratulations", "You Won 7500 Coins", "Claim", false},
        {6, 1000, false, 1000, 11, "Congratulations", "You Won 1000 Coins", "Claim", false},
        {7, 0, true, -1, 4, "Not Bad", "You Got Another Spin, Try Again", "Claim", true},
        {8, 500, false, 500, 8, "Congratulations", "You Won 500 Coins", "Claim", false},
        {9, 10000, false, 10000, 9, "Congratulations", "You Won 10000 Coins", "Claim", false},
        {10, 3000, false, 3000, 2, "Congratulations", "You Won 3000 Coins", "Claim", false},
        {11, 50000, false, 50000, 11, "Congratulations", "You Won 50000 Coins", "Claim", false},
    };
    for (const auto& c : cases) {
        const auto r = rewards::spinResultFor(c.slice);
        // ASSERT, because the result is dereferenced below.
        ASSERT_TRUE(r.has_value()) << c.slice;
        EXPECT_EQ(r->coins, c.coins) << c.slice;
        EXPECT_EQ(r->extraSpin, c.spin) << c.slice;
        EXPECT_EQ(r->coinsToAdd, c.toAdd) << c.slice;
        EXPECT_EQ(r->picture, c.picture) << c.slice;
        EXPECT_EQ(r->title, c.title) << c.slice;
        EXPECT_EQ(r->message, c.message) << c.slice;
        EXPECT_EQ(r->button, c.button) << c.slice;
        EXPECT_EQ(r->sorry, c.sorry) << c.slice;
    }
    EXPECT_FALSE(rewards::spinResultFor(12).has_value());
}

class SpinWheelTest : public RewardsTest {
protected:
    void openPanel() {
        openScene();
        press("SpinWheelButton");
        backend.step();
    }
    SpinWheelManager& wheel() { return *SpinWheelManager::instance; }
    spintimer& timer() { return *spintimer::instance; }
    // The draw that picks `slice` on the twelve-slice wheel of the panel.
    int drawFor(int slice) {
        // Tries the draws from 0 upwards and returns the lowest that fits, so the tests need not
        // know the panel's weights. A slice of weight 0 has no draw and ends in the failure below.
        std::vector<int> chances;
        for (const auto& item : wheel().items) chances.push_back(item.chance);
        for (int r = 0; r < 1000; ++r)
            if (rewards::pickSlice(chances, r) == slice) return r;
        ADD_FAILURE() << "no draw picks slice " << slice;
        return 0;
    }
    // Spins onto `slice` as the spin button does, and runs until the popup is up.
    void spinOnto(int slice) {
        // SpinWith() takes a chosen draw, which makes the prize predictable. A failed ASSERT
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(wheel().SpinWith(drawFor(slice)));
        timer().onclick();
        // The longest spin, onto slice 11, takes about 4.5 s at full speed and 1065 / 360 * ln 10
        // = 6.8 s slowing down, so 20 s leaves room.
        ASSERT_TRUE(backend.runUntil([&] { return shown("congratspanel"); }, frames(20)));
    }
    float wheelAngle() {
        return wheel().wheel->transform().localEulerAngles().z;  // 0..360
    }
};

TEST_F(SpinWheelTest, AFreshStoreHasOneSpinAndSpendingItStartsTheAdvertCountdown) {
    openPanel();
    backend.step();
    EXPECT_EQ(text("SpinCounter"), "SPINS : 1");
    EXPECT_TRUE(live("OnSpinButtonClick"));
    EXPECT_EQ(get(keys::kSpinFirstTime), 1);
    press("OnSpinButtonClick");
    EXPECT_TRUE(wheel().IsWheelSpinning());
    // The default of 1 means that a missing key fails this check; only a stored 0 passes.
    EXPECT_EQ(get(keys::kMyFreeSpins, 1), 0);
    EXPECT_TRUE(shown("Timmer"));
    // No frame has run since the press, so now() is still the moment of the spin.
    EXPECT_EQ(store->getString(keys::kSpinSavedDate), formatDateTime(now() + 24h));
    EXPECT_FALSE(store->hasKey(keys::kSavedDate)) << "the daily claim is not moved";
    backend.step();
    EXPECT_FALSE(live("OnSpinButtonClick")) << "not while the wheel turns";
    // Exactly 24 hours show as 0 hours: the days are not shown.
    EXPECT_EQ(text("timeText"), "Wait For Reward \n0:0:0");
    // With the frame above, 61 frames have passed since the press: one whole second off the 24
    // hours.
    run(1);
    EXPECT_EQ(text("timeText"), "Wait For Reward \n23:59:59");
    ASSERT_TRUE(backend.runUntil([&] { return !wheel().IsWheelSpinning(); }, frames(20)));
    // The wheel is at rest by now, so its turning can no longer be what keeps the button off.
    run(1);
    EXPECT_FALSE(live("OnSpinButtonClick")) << "no spin left";
}

// The spin countdown and the daily claim use separate keys. An hour after the spin its 24-hour
// countdown is still running, yet the claim must be open.
TEST_F(SpinWheelTest, ASpinLeavesAReadyDailyClaimReady) {
    openPanel();
    press("OnSpinButtonClick");
    ASSERT_TRUE(backend.runUntil([&] { return shown("congratspanel"); }, frames(20)));
    press("ClaimSpinRewardButton");
    find("SpinWheelPanel")->setActive(false);
    moveClock(1h);
    press("DailyRewardButton");
    backend.step();
    EXPECT_TRUE(shown("claim"));
    EXPECT_EQ(text("timeDues"), "You can Claim Now");
}

TEST_F(SpinWheelTest, SevenRoundsAt400And40TurnFiveTimesAtFullSpeedThenSlowToTheStopAngle) {
    openPanel();
    // The times and angles below hold only for these settings, so a changed setting stops the test
    // here. Of the seven rounds, five run at full speed and the last two belong to the slowing
    // part.
    ASSERT_EQ(wheel().spinRounds, 7);
    ASSERT_FLOAT_EQ(wheel().spinSpeed, 400.0f);
    ASSERT_FLOAT_EQ(wheel().minSpinSpeed, 40.0f);
    ASSERT_TRUE(wheel().SpinWith(drawFor(3)));
    EXPECT_EQ(wheel().selectedItem, 3);
    EXPECT_FLOAT_EQ(wheel().finalRotation, -105.0f);
    // Five turns of 360 degrees at 400 degrees a second: 4.5 s.
    run(4.45);
    EXPECT_TRUE(wheel().isSpinning);
    // 4.45 s at 400 degrees a second is 1780 degrees, 20 short of the fifth turn. The next 0.1 s
    // brings it to 1820 and ends the fast part.
    EXPECT_EQ(wheel().mSpinCount, 4);
    run(0.1);
    EXPECT_FALSE(wheel().isSpinning);
    EXPECT_TRUE(wheel().isSpinningFianl);
    // Then 720 + 105 degrees with the speed falling linearly with the distance: the speed
    // is always between the two, and it ends near the slow one.
    float slowest = 400.0f;
    int framesSlowing = 0;
    // The frame limit ends the loop if the wheel never comes to rest.
    while (wheel().IsWheelSpinning() && framesSlowing < frames(20)) {
        backend.step();
        ++framesSlowing;
        EXPECT_LE(wheel().mFinalSpinSpeed, 400.0f);
        EXPECT_GE(wheel().mFinalSpinSpeed, 40.0f);
        slowest = std::min(slowest, wheel().mFinalSpinSpeed);
    }
    EXPECT_FALSE(wheel().IsWheelSpinning());
    // By the formula below, the speed drops under 60 only in the last 46 degrees or so before the
    // stop.
    EXPECT_LT(slowest, 60.0f);
    // 825 degrees at 40 + 360 (1 - x / 825) degrees a second take 825 / 360 ln 10 = 5.3 s.
    EXPECT_NEAR(framesSlowing / 60.0, 825.0 / 360.0 * std::log(10.0), 0.1);
    // The angle is read back as 0 to 360, so a rotation of -105 appears as 255.
    EXPECT_NEAR(wheelAngle(), 360.0f - 105.0f, 0.01f) << "slice 3's centre under the pointer";
}

TEST_F(SpinWheelTest, AnotherSpinSliceAddsASpinWithoutConfettiOrCountUp) {
    store->setInt(keys::kScore, 700);
    openPanel();
    spinOnto(4);
    EXPECT_EQ(get(keys::kMyFreeSpins, 1), 1) << "spent one, won one";
    EXPECT_TRUE(wheel().sorry);
    EXPECT_FALSE(shown("confetti"));
    EXPECT_EQ(text("CongratsPanelTitle"), "Not Bad");
    EXPECT_EQ(text("CongratsRewardText"), "You Got Another Spin, Try Again");
    EXPECT_EQ(spintimer::CoinsToAdd, -1);
    backend.step();
    EXPECT_TRUE(live("OnSpinButtonClick"));
    EXPECT_TRUE(shown("arrow"));
    press("ClaimSpinRewardButton");
    EXPECT_FALSE(shown("congratspanel"));
    EXPECT_FALSE(shown("CoinsAttractor"));
    // A count-up after a claim lasts about 60 + 201 frames, or 4.4 s, so one started by mistake
    // would have changed the label by now.
    run(5);
    EXPECT_EQ(text("CoinsDisplayText"), "700");
    EXPECT_EQ(get(keys::kScore), 700);
}

TEST_F(SpinWheelTest, TheFiftyThousandSliceCountsTheLabelUp201CoinsThenShowsTheBalance) {
    store->setInt(keys::kScore, 2000);
    openPanel();
    spinOnto(11);
    EXPECT_EQ(get(keys::kScore), 52000) << "paid at the stop";
    EXPECT_TRUE(shown("confetti"));
    EXPECT_EQ(text("CongratsRewardText"), "You Won 50000 Coins");
    press("ClaimSpinRewardButton");
    EXPECT_TRUE(shown("CoinsAttractor"));
    std::vector<int> shownValues;
    // One second passes before the label moves, then it gains a coin a frame; 220 frames cover the
    // 201 steps and the final jump.
    for (int f = 0; f < frames(1) + 220; ++f) {
        backend.step();
        const int v = std::stoi(text("CoinsDisplayText"));
        if (shownValues.empty() || shownValues.back() != v) shownValues.push_back(v);
    }
    // Only changes are recorded: the starting 2000, the 201 values from 2001 to 2201, and 52000.
    ASSERT_EQ(shownValues.size(), 203u);
    EXPECT_EQ(shownValues.front(), 2000);
    for (int i = 1; i <= 201; ++i) EXPECT_EQ(shownValues[static_cast<std::size_t>(i)], 2000 + i);
    EXPECT_EQ(shownValues.back(), 52000);
}

TEST_F(SpinWheelTest, WithoutAStoredTimeTheDailySpinCountsFromThePanelsStart) {
    openPanel();
    EXPECT_FALSE(store->hasKey(keys::kLastRewardTime)) << "nothing stored until a grant";
    // Together with the second run below this stops about 9 s short of the 24 hours; the later 10
    // s go past them.
    moveClock(24h - 10s);
    run(1);
    EXPECT_EQ(get(keys::kMyFreeSpins, 1), 1);
    EXPECT_FALSE(store->hasKey(keys::kLastRewardTime));
    moveClock(10s);
    backend.step();
    EXPECT_EQ(get(keys::kMyFreeSpins, 1), 2);
    EXPECT_EQ(store->getString(keys::kLastRewardTime), formatDateTime(now()));
    EXPECT_FALSE(store->hasUnflushedWrites()) << "the grant is flushed";
    // The grant stored a new time, so the frames after it must not grant again.
    run(2);
    EXPECT_EQ(get(keys::kMyFreeSpins, 1), 2) << "one grant per 24 hours";
}

TEST_F(SpinWheelTest, AWheelThatCannotSpinSpendsNoSpin) {
    struct Case {
        const char* what;
        int slices, rounds;
        float speed, minSpeed;
        const char* error;
    };
    const Case cases[] = {
        {"two slices", 2, 7, 400, 40, "Minimum Items Count Is 3."},
        {"two rounds", 12, 2, 400, 40, "Minimum Spin Count Is 3."},
        {"no speed", 12, 7, 0, 40, "Negative speed or 0 value will not work."},
        {"negative slow speed", 12, 7, 400, -1, "Negative speed or 0 value will not work."}};
    openPanel();
    // This is a copy, since the loop overwrites the wheel's items. Each case sets all four values
    // again and so inherits nothing from the one before.
    const auto slices = wheel().items;
    for (const auto& c : cases) {
        // The last two cases expect the same message, so a line kept from the third would satisfy
        // the fourth.
        errors.clear();
        wheel().items.assign(slices.begin(), slices.begin() + c.slices);
        wheel().spinRounds = c.rounds;
        wheel().spinSpeed = c.speed;
        wheel().minSpinSpeed = c.minSpeed;
        backend.step();
        press("OnSpinButtonClick");
        EXPECT_FALSE(wheel().IsWheelSpinning()) << c.what;
        EXPECT_EQ(get(keys::kMyFreeSpins, 1), 1) << c.what;
        EXPECT_FALSE(store->hasKey(keys::kSpinSavedDate)) << c.what;
        EXPECT_TRUE(loggedError(c.error)) << c.what;
    }
}

TEST_F(SpinWheelTest, TheAdvertSpinAddsASpinAndSaysSo) {
    openPanel();
    press("OnSpinButtonClick");
    ASSERT_TRUE(backend.runUntil([&] { return shown("congratspanel"); }, frames(20)));
    press("ClaimSpinRewardButton");
    // The slice comes from a real draw here and may itself have added a spin, so the count is read
    // instead of assumed.
    const int spins = get(keys::kMyFreeSpins, 1);
    press("watchadforspin");
    run(5.1);
    EXPECT_EQ(get(keys::kMyFreeSpins, 1), spins + 1);
    EXPECT_TRUE(shown("congratspanel"));
    EXPECT_EQ(text("CongratsPanelTitle"), "Reward Granted");
    EXPECT_EQ(text("CongratsRewardText"), "You've Got a Free Spin");
    EXPECT_EQ(text("ClaimCloseButtonText"), "Close");
    EXPECT_EQ(text("timeText"), "Collect Reward!!");
    // Picture 10 belongs to no slice in the result table; the advert spin uses it.
    EXPECT_EQ(component<Image>("RewardImage")->sprite, timer().rewardSprites[10]);
    // The next spin starts a new 24-hour countdown.
    press("ClaimSpinRewardButton");
    // Moves the new deadline well away from the one stored by the first spin, so a leftover date
    // can't pass.
    moveClock(2h);
    backend.step();
    press("OnSpinButtonClick");
    EXPECT_EQ(store->getString(keys::kSpinSavedDate), formatDateTime(now() + 24h));
}

}  // namespace
}  // namespace kes::test
