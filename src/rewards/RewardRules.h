#pragma once
// The plain arithmetic of the daily reward, the lottery and the spin wheel, kept apart from
// the components so that tests can call it directly.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rewards/RewardClock.h"

namespace kes::rewards {

// ---- Countdowns (daily reward and the spin wheel's advert wait) ----

// 24 hours after a claim or a spin.
ClockTime nextClaimTime(ClockTime now);
// "H:M:S" of a span, each part in plain decimal, hours without the days (a span of 1 day
// 2 hours shows 2:0:0).
std::string spanText(std::chrono::seconds span);
// "Wait For Reward \n" + spanText.
std::string countdownText(std::chrono::seconds remaining);
// The wait is over once no time is left.
bool waitIsOver(std::chrono::seconds remaining);

// ---- Daily reward ----

struct DailyStep {
    int coins = 0;                       // added to "score"
    std::vector<int> jets;               // "jet" + n set to 1, in order
    bool allLevels = false;              // level keys "1" .. "24" set to 1
    std::optional<std::string> message;  // the popup text; none keeps the last one
};
// The step paid for a stored "RewardDay"; `jetName(n)` names jet n for the messages.
DailyStep dailyStepFor(int rewardDay, const std::function<std::string(int)>& jetName);
std::string coinsMessage(int coins);

// ---- Lottery ----

struct LotteryPrize {
    int coins = 0;
    std::string text;  // the win message
};
// Prize by symbol index: 0 and 3 pay 500, 1 5000, 2 10000, 4 50000; others nothing.
std::optional<LotteryPrize> lotteryPrizeFor(int symbol);
// Draws 1, 2 and 3 of every four (the counter after its increment is not 1) are forced wins.
bool isForcedWin(int counterAfterIncrement);

// ---- Spin wheel ----

// The slice for a draw r in [0, 1000): each slice's weight scaled to 1000 in all, the first
// slice whose running sum exceeds r; slice i's chance is chance_i / total in steps of 1/1000.
int pickSlice(const std::vector<int>& chances, int r);
// Stop angle of the wheel for the picked slice (negative, degrees).
float stopAngle(int selectedItem, float itemDegree);
// Pointer swing in degrees for a wheel angle (before mirroring), and whether the tick of the
// slice falls here.
struct PointerPose {
    float angle = 0.0f;
    bool tickZone = false;   // first quarter of a slice: the tick may play
    bool resetTick = false;  // second half of a slice: the next slice ticks again
};
PointerPose pointerPose(float rotationSpin, float itemDegree);

struct SpinResult {
    int coins = 0;  // added to "score"
    bool extraSpin = false;
    int coinsToAdd = 0;  // 0 nothing, -1 a spin
    int picture = 0;     // index into the popup pictures
    std::string title, message, button;
    bool sorry = false;  // no confetti
};
// Slice results of a twelve-slice wheel; nullopt for 12 and more.
std::optional<SpinResult> spinResultFor(int slice);

}  // namespace kes::rewards
