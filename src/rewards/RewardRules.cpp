/*
 * Turns plain numbers into reward outcomes: wait times and their text, the daily steps, lottery
 * prizes, and the wheel's slice, angles and results. The functions keep no state and store
 * nothing; the lottery and the wheel pass in their counter, draws and angles, then pay what comes
 * back. For a spin, pickSlice chooses the slice, stopAngle gives its resting angle, pointerPose
 * follows the motion and spinResultFor gives the prize.
 */
#include "rewards/RewardRules.h"

#include <cmath>

namespace kes::rewards {

using std::chrono::minutes;
using std::chrono::seconds;

ClockTime nextClaimTime(ClockTime now) {
    return now + minutes(1440);
}

std::string spanText(seconds span) {
    // The parts of the span as a clock shows them: the days are not shown.
    const long long total = span.count();
    // Parts are not zero-padded: 3725 seconds reads 1:2:5.
    const long long h = (total / 3600) % 24;
    const long long m = (total / 60) % 60;
    const long long s = total % 60;
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

std::string countdownText(seconds remaining) {
    return "Wait For Reward \n" + spanText(remaining);
}

bool waitIsOver(seconds remaining) {
    return remaining.count() <= 0;
}

std::string coinsMessage(int coins) {
    return "You Got " + std::to_string(coins) + " Coins";
}

DailyStep dailyStepFor(int rewardDay, const std::function<std::string(int)>& jetName) {
    DailyStep s;
    switch (rewardDay) {
        case 0:
        case 2:
        case 4:
            s.coins = rewardDay == 0 ? 1000 : rewardDay == 2 ? 5000 : 25000;
            s.message = coinsMessage(s.coins);
            break;
        case 1:
        case 3:
            // The jet is stored before the message is built, because the message takes its name
            // from jets[0].
            s.jets = {rewardDay == 1 ? 2 : 4};
            s.message = jetName(s.jets[0]) + " Has Been Unlocked";
            break;
        case 5:
            s.coins = 5000;
            s.jets = {8};
            s.message = jetName(8) + " + 5000 Coins Has Been Unlocked";
            break;
        case 6:
            for (int n = 0; n < 12; ++n) s.jets.push_back(n);
            s.allLevels = true;
            s.message = "Everything Has Been Unlocked";
            break;
        // A day outside 0 to 6 yields an empty step: no coins, no jets and no message.
        default:
            break;
    }
    return s;
}

std::optional<LotteryPrize> lotteryPrizeFor(int symbol) {
    static const int prizes[] = {500, 5000, 10000, 500, 50000};
    if (symbol < 0 || symbol >= 5) return std::nullopt;
    const int coins = prizes[symbol];
    return LotteryPrize{coins, "You Won " + std::to_string(coins) + " Coins"};
}

bool isForcedWin(int counterAfterIncrement) {
    return counterAfterIncrement != 1;
}

int pickSlice(const std::vector<int>& chances, int r) {
    long long total = 0;
    for (int c : chances) total += c;
    // Without this exit an empty list would return -1, and all-zero weights would fall through to
    // the last slice.
    if (chances.empty() || total <= 0) return 0;
    // Slice i's running sum is 1000 x cumulative / total; compared in integers so that a
    // boundary such as 500 of 1000 falls exactly where the weights put it.
    long long cumulative = 0;
    for (std::size_t i = 0; i < chances.size(); ++i) {
        cumulative += chances[i];
        // With weights 1, 1, 2 the total is 4: r = 249 gives 1000 > 996, slice 0, while r = 250
        // gives 1000 > 1000, which fails, so slice 1 takes it.
        if (1000 * cumulative > static_cast<long long>(r) * total) return static_cast<int>(i);
    }
    // Reached only when r is 1000 or more, since the last running sum equals the total.
    return static_cast<int>(chances.size()) - 1;
}

float stopAngle(int selectedItem, float itemDegree) {
    // The half puts the stop at the middle of the slice: with 30-degree slices, slice 3 stops at
    // -105.
    return -(static_cast<float>(selectedItem) + 0.5f) * itemDegree;
}

PointerPose pointerPose(float rotationSpin, float itemDegree) {
    PointerPose p;
    // fmod keeps the sign of the wheel angle, so this is the distance travelled into the current
    // slice: -40 with 30-degree slices gives 10.
    float a = -std::fmod(rotationSpin, -itemDegree);
    if (a < 0.0f) a = 0.0f;
    if (a > itemDegree / 2.0f) {
        a = itemDegree / 2.0f;
        p.resetTick = true;
    }
    // The pointer rises to 45 degrees over the first quarter of a slice and falls back to 0 by the
    // half. With 30-degree slices q is 7.5, so 5 degrees in gives 30 on the way up, and 10 degrees
    // in gives 30 on the way down.
    const float q = itemDegree / 4.0f;
    if (a > q) {
        p.angle = 45.0f - (a - q) / q * 45.0f;
    } else {
        p.angle = a / q * 45.0f;
        p.tickZone = true;
    }
    return p;
}

std::optional<SpinResult> spinResultFor(int slice) {
    auto coins = [](int amount, int picture) {
        return SpinResult{amount,
                          false,
                          amount,
                          picture,
                          "Congratulations",
                          "You Won " + std::to_string(amount) + " Coins",
                          "Claim",
                          false};
    };
    const SpinResult another{0,       true, -1, 4, "Not Bad", "You Got Another Spin, Try Again",
                             "Claim", true};
    switch (slice) {
        case 0:
        case 6:
            return coins(1000, 11);
        case 1:
            return SpinResult{0, false, 0, 6, "So Close", "Better Luck Next Time", "Close", true};
        case 2:
        case 10:
            return coins(3000, 2);
        case 3:
            return coins(500, 3);
        case 4:
        case 7:
            return another;
        case 5:
            return coins(7500, 5);
        case 8:
            return coins(500, 8);
        case 9:
            return coins(10000, 9);
        case 11:
            return coins(50000, 11);
        default:
            return std::nullopt;
    }
}

}  // namespace kes::rewards
