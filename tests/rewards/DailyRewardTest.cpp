/*
 * Covers the daily reward from its date text and step rules up to the panel the player sees. A
 * claim pays the step numbered by kRewardDay, raises that number and stores the time of the next
 * claim, 24 hours ahead; the panel compares that time with the clock to show either the claim
 * button or a countdown. The panel tests share the fixture's store and movable clock, so keys must
 * be set before the panel opens, and frames must run before its labels are read.
 */
#include <chrono>

#include "levelplay/LevelContent.h"
#include "platform/ui/Image.h"
#include "rewards/DailyRewardNew.h"
#include "rewards/RewardRules.h"
#include "rewards/RewardsFixture.h"

namespace kes::test {
namespace {

using namespace std::chrono_literals;

TEST(DateTimeText, WritesAndReadsOneCultureIndependentForm) {
    using namespace std::chrono;
    // One-digit month-day parts and times are chosen to show the zero padding, and day 4 in month
    // 12 shows that the month comes first.
    const ClockTime t = sys_days{year{2026} / December / 4} + 7h + 5min + 9s;
    EXPECT_EQ(formatDateTime(t), "12/04/2026 07:05:09");
    EXPECT_EQ(parseDateTime("12/04/2026 07:05:09"), t);
    EXPECT_EQ(parseDateTime(formatDateTime(startOfTest())), startOfTest());
}

TEST(DateTimeText, TextInAnyOtherFormIsNoTime) {
    // The entries break different rules: order and separators, month 13, 30 February, hour 24, a
    // one-digit hour, trailing text, and a letter among the digits. Parsing has to check the
    // calendar and the full length, not just the shape.
    for (const char* bad : {"", "04.12.2026 07:05:09", "2026-12-04 07:05:09", "13/04/2026 07:05:09",
                            "02/30/2026 10:00:00", "12/04/2026 24:00:00", "12/04/2026 7:05:09",
                            "12/04/2026 07:05:09 PM", "1x/04/2026 07:05:09"})
        EXPECT_FALSE(parseDateTime(bad).has_value()) << bad;
}

TEST(DailyRules, TheCountdownShowsTheHoursOfTheSpanWithoutDays) {
    struct Case {
        std::chrono::seconds remaining;
        const char* text;
    };
    // Whole days are dropped and the parts are not padded. 82799 s is 22 h (79200 s) plus 3599 s,
    // so 22:59:59; 26 h is one day and 2 h, so 2:0:0; 72 h is exactly three days, so 0:0:0.
    const Case cases[] = {{82799s, "22:59:59"},
                          {23h + 5min + 9s, "23:5:9"},
                          {26h, "2:0:0"},
                          {72h, "0:0:0"},
                          {1s, "0:0:1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(rewards::spanText(c.remaining), c.text);
        EXPECT_EQ(rewards::countdownText(c.remaining), std::string("Wait For Reward \n") + c.text);
    }
    EXPECT_EQ(rewards::nextClaimTime(startOfTest()), startOfTest() + 24h);
}

TEST(DailyRules, EachStepPaysItsRow) {
    // The rules take the jet naming as a function, so a made-up "J2" tests them without the game's
    // content.
    auto name = [](int n) { return "J" + std::to_string(n); };
    struct Case {
        int day, coins;
        std::vector<int> jets;
        bool levels;
        const char* message;
    };
    const Case cases[] = {
        {0, 1000, {}, false, "You Got 1000 Coins"},
        {1, 0, {2}, false, "J2 Has Been Unlocked"},
        {2, 5000, {}, false, "You Got 5000 Coins"},
        {3, 0, {4}, false, "J4 Has Been Unlocked"},
        {4, 25000, {}, false, "You Got 25000 Coins"},
        {5, 5000, {8}, false, "J8 + 5000 Coins Has Been Unlocked"},
        {6, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, true, "Everything Has Been Unlocked"}};
    for (const auto& c : cases) {
        const auto step = rewards::dailyStepFor(c.day, name);
        EXPECT_EQ(step.coins, c.coins) << c.day;
        EXPECT_EQ(step.jets, c.jets) << c.day;
        EXPECT_EQ(step.allLevels, c.levels) << c.day;
        // A missing message becomes an empty string, so a step that lost its text fails the
        // comparison instead of throwing.
        EXPECT_EQ(step.message.value_or(""), c.message) << c.day;
    }
    // Past the last row a step is still returned, but empty: no coins, no jets and no message.
    for (int day : {7, 8, 100}) {
        const auto step = rewards::dailyStepFor(day, name);
        EXPECT_EQ(step.coins, 0);
        EXPECT_TRUE(step.jets.empty());
        EXPECT_FALSE(step.message.has_value());
    }
}

class DailyRewardTest : public RewardsTest {
protected:
    void openPanel() {
        openScene();
        press("DailyRewardButton");
        backend.step();
    }
    // The reward popup's button, and the panel shown again.
    void reopen() {
        // The panel is hidden for one frame before the press, so that opening it is a real
        // hidden-to-shown change and its marks are worked out again.
        find("DailyRewardPanel")->setActive(false);
        backend.step();
        press("DailyRewardButton");
        backend.step();
    }
    // Steps count from 0 but the objects from "Day1", so step 0 is "Day1". Child 0 is the
    // highlight of the next step and child 4 the paid mark. A missing day object also reads as
    // false.
    bool stepMark(int step, int child) const {
        auto* day = object(("Day" + std::to_string(step + 1)).c_str());
        return day && day->transform().child(child)->gameObject().activeSelf();
    }
    std::string jetName(int n) const {
        return gameContent().jets.at(static_cast<std::size_t>(n)).name;
    }
};

TEST_F(DailyRewardTest, AFreshStoreOffersStepOneAndAClaimPays1000CoinsFor24Hours) {
    store->setInt(keys::kScore, 200);
    openPanel();
    EXPECT_TRUE(shown("claim"));
    EXPECT_TRUE(shown("daily_rewardpannel"));
    EXPECT_EQ(text("timeDues"), "You can Claim Now");
    EXPECT_TRUE(stepMark(0, 0)) << "step 0 highlighted";
    EXPECT_FALSE(stepMark(0, 4));
    EXPECT_FALSE(stepMark(1, 0));
    EXPECT_EQ(component<Image>("TargetSprite")->sprite,
              component<DailyRewardNew>("DailyRewardPanel")->rewardSprite[0]);

    press("claim");
    EXPECT_EQ(get(keys::kScore), 1200);
    EXPECT_EQ(get(keys::kRewardDay), 1);
    // What is saved is the time the next claim opens, not the time of this one.
    EXPECT_EQ(store->getString(keys::kSavedDate), formatDateTime(now() + 24h));
    EXPECT_TRUE(shown("rewardPannel"));
    EXPECT_EQ(text("rewardText"), "You Got 1000 Coins");
}

TEST_F(DailyRewardTest, AnHourLaterTheClaimIsHiddenAndTheCountdownTicksOnceASecond) {
    openPanel();
    press("claim");
    // Taken right after the claim, before the clock moves, so it stands for the stored due time in
    // the later comparisons.
    const auto due = now() + 24h;
    press("CloseReward");
    moveClock(1h);
    reopen();
    EXPECT_FALSE(shown("claim"));
    EXPECT_FALSE(shown("daily_rewardpannel"));
    EXPECT_TRUE(stepMark(0, 4)) << "step 0 paid";
    EXPECT_TRUE(stepMark(1, 0)) << "step 1 next";
    const auto first = text("timeDues");
    EXPECT_EQ(first, rewards::countdownText(due - now()));
    // 24 h less the hour leaves 23:0:0, or 22:59:59 once the frames run so far have used part of a
    // second.
    EXPECT_TRUE(first == "Wait For Reward \n22:59:59" || first == "Wait For Reward \n23:0:0")
        << first;
    // The label changes once a second, by one second.
    std::vector<std::string> seen{first};
    // 180 frames are three seconds, so the label should change three times: with the first text,
    // four entries.
    for (int f = 0; f < 180; ++f) {
        backend.step();
        if (text("timeDues") != seen.back()) seen.push_back(text("timeDues"));
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3], rewards::countdownText(due - now())) << "the label follows the clock";
}

TEST_F(DailyRewardTest, AClaimWithinThe24HoursPaysNothingWhateverButtonIsShowing) {
    openPanel();
    press("claim");
    const int coins = get(keys::kScore);
    const auto saved = store->getString(keys::kSavedDate);
    // The popup's close shows the claim button again for a moment.
    auto* daily = component<DailyRewardNew>("DailyRewardPanel");
    // Closing the popup brings the button back although the wait has only begun, so refusing has
    // to come from the time check in the claim itself, not from a hidden button.
    daily->CloseReward();
    ASSERT_TRUE(shown("claim"));
    for (int i = 0; i < 6; ++i) press("claim");
    moveClock(23h + 59min);
    // Called directly, one minute before the due time, so the result does not depend on which
    // buttons are live.
    daily->onCalim();
    EXPECT_EQ(get(keys::kScore), coins);
    EXPECT_EQ(get(keys::kRewardDay), 1);
    EXPECT_EQ(store->getString(keys::kSavedDate), saved);

    // At the stored time the next step pays.
    moveClock(1min);
    reopen();
    ASSERT_TRUE(shown("claim"));
    press("claim");
    EXPECT_EQ(get(keys::kRewardDay), 2);
    EXPECT_EQ(get(keys::jetKey(2)), 1);
    EXPECT_EQ(text("rewardText"), jetName(2) + " Has Been Unlocked");
}

TEST_F(DailyRewardTest, StepSixOpensEveryJetAndTheLevelKeysOneToTwentyFour) {
    // Step 6 is the last paying row, so its claim leaves the counter at 7.
    store->setInt(keys::kRewardDay, 6);
    store->setInt(keys::kMode, 8);
    openPanel();
    press("claim");
    for (int n = 0; n < 12; ++n) EXPECT_EQ(get(keys::jetKey(n)), 1) << n;
    for (int level = 1; level <= 24; ++level) EXPECT_EQ(get(keys::levelKey(level)), 1) << level;
    // The row stops at level 24, and absence of the key is checked because a stored 0 would also
    // read as locked.
    for (int beyond : {25, 32}) EXPECT_FALSE(store->hasKey(keys::levelKey(beyond))) << beyond;
    EXPECT_EQ(get(keys::kMode), 8) << "the mode keys stay as they were";
    EXPECT_EQ(text("rewardText"), "Everything Has Been Unlocked");
    EXPECT_EQ(get(keys::kRewardDay), 7);
}

TEST_F(DailyRewardTest, AfterTheSeventhStepAClaimOnlyCountsTheDay) {
    // Day 7 is the first value without a row. The claim still raises it to 8, but coins, jets and
    // the popup's text stay as they were.
    store->setInt(keys::kRewardDay, 7);
    store->setInt(keys::kScore, 300);
    openPanel();
    EXPECT_TRUE(shown("claim"));
    EXPECT_FALSE(shown("daily_rewardpannel")) << "the popup no longer opens by itself";
    for (int step = 0; step < 7; ++step) EXPECT_TRUE(stepMark(step, 4)) << step;
    const auto before = component<Text>("rewardText")->text;
    press("claim");
    EXPECT_EQ(get(keys::kScore), 300);
    EXPECT_EQ(get(keys::jetKey(1)), 0);
    EXPECT_EQ(get(keys::kRewardDay), 8);
    EXPECT_EQ(text("rewardText"), before);
}

TEST_F(DailyRewardTest, AClockSetBackTwoDaysLengthensTheWaitButShowsOnlyItsHours) {
    openPanel();
    press("claim");
    press("CloseReward");
    // The due time was 24 h ahead; going back 48 h makes it 72 h, which is three whole days and so
    // shows no hours.
    moveClock(-48h);
    reopen();
    EXPECT_FALSE(shown("claim"));
    EXPECT_EQ(text("timeDues"), "Wait For Reward \n0:0:0") << "72 hours show as 0 hours";
    run(2);
    EXPECT_EQ(text("timeDues"), "Wait For Reward \n23:59:58");
    // About 71:59:58 was left, so just under one hour remains after this.
    moveClock(71h);
    run(1.1);
    EXPECT_FALSE(shown("claim")) << "still almost an hour to wait";
    // The countdown notices on its next tick and is ready one wait later.
    moveClock(1h);
    // Two one-second ticks fit into 2.1 s: the first sees that the time has passed, the second
    // shows the button.
    run(2.1);
    EXPECT_TRUE(shown("claim"));
}

TEST_F(DailyRewardTest, UnreadableStoredTimeCountsAsNoTimeAndIsLogged) {
    for (const char* bad : {"24.12.2026 07:00:00", "garbage"}) {
        store->setString(keys::kSavedDate, bad);
        errors.clear();
        // The scene is loaded again for each text so that the panel starts afresh; the claim below
        // replaces the bad text with a readable one.
        engine.scenes().loadScene("rewards");
        backend.run(2);
        press("DailyRewardButton");
        backend.step();
        EXPECT_TRUE(shown("claim")) << bad;
        EXPECT_TRUE(loggedError(bad)) << bad;
        press("claim");
        EXPECT_EQ(store->getString(keys::kSavedDate), formatDateTime(now() + 24h)) << bad;
    }
    // A value of another type reads as no text at all.
    store->setInt(keys::kSavedDate, 5);
    EXPECT_FALSE(readStoredDateTime(keys::kSavedDate).has_value());
}

TEST_F(DailyRewardTest, Advance1dayMakesTheNextClaimPossibleAtOnce) {
    openPanel();
    press("claim");
    press("CloseReward");
    ASSERT_FALSE(shown("claim"));
    // Dropping the stored time is enough, because no time means a claim is due; the panel updates
    // without being reopened.
    component<DailyRewardNew>("DailyRewardPanel")->Advance1day();
    EXPECT_FALSE(store->hasKey(keys::kSavedDate));
    EXPECT_TRUE(shown("claim"));
    EXPECT_EQ(text("timeDues"), "You can Claim Now");
}

}  // namespace
}  // namespace kes::test
