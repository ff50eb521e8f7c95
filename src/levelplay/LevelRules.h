#pragma once
// The plain rules of a level run and its rewards, as small functions over the store.
// Components call them; tests call them directly.
#include <string>
#include <vector>

namespace kes::levelrules {

// --- Completion progress ---

// What the complete sequence does after the progress update.
enum class AfterProgress { ShowCompletePanel, RewardJetOffer };

// First step, as the complete sequence begins: the completed level's key reads 1.
void markLevelCompleted(int level);
// Index 0..7 of the first level of the mode block at `modeOffset` whose key is not 1;
// 0 when all eight are open.
int firstLockedInBlock(int modeOffset);
// The mode number ("mode" + k) that completing `level` from `modeOffset` opens, or -1.
int modeUnlockedBy(int modeOffset, int level);
// Second step, after the animation panel: opens the block's next level and the modes,
// moves the frontier and the reward-jet cadence. After the last level the selected level
// becomes 11.
AfterProgress completionProgressUpdate(int level, int modeOffset, int levelCount);

// --- Reward jets ---

// Walks the reward list from "LastRewardedCar", skipping jets already owned, and grants
// the first one that is not: its jet key reads 1. Returns the list index granted, or -1
// when the list is used up. "LastRewardedCar" ends one past the entry looked at last.
int grantNextRewardJet(const std::vector<int>& rewardJetIndices);

// --- Next level ---

// The level Next opens: one more, unless it is the last.
int nextLevelNumber(int level, int levelCount);
// The level reward: 500 coins per level number, doubled by the rewarded advert.
inline int levelReward(int scorePerLevel, int level) {
    return scorePerLevel * level;
}

// --- Counters ---

// The display countdown's label for the time left: "mm:ss", seconds rounded half to
// even, a rounded 60 carried into the minutes. `switchOff` is set at 00:01.
struct ClockText {
    int minutes = 0;
    int seconds = 0;
    std::string text;
    bool switchOff = false;
};
ClockText displayClock(float totalTime);

// One physics step of a cooldown fill while it runs: above 0.01 it drops by `step` and
// the button stays blocked; otherwise the fill is back at 1 and the cooldown is over.
struct CooldownStep {
    float fill = 1.0f;
    bool running = true;
};
CooldownStep stepCooldown(float fill, float step);

// The health label: the general number format followed by "%" ("87.5%").
std::string healthText(float life);

// The level played for a stored selection: out of range it is the nearest of 1..count.
int playableLevel(int stored, int count);

// Why the failed panel says the level was lost: the countdown ran out, or the jet was shot
// down (anything else, such as striking the player's own target, reads as a lost mission).
std::string failedReason(bool timeUp, bool jetDown);

// A kill's coin award: 100 to 199 inclusive.
int killAward();

}  // namespace kes::levelrules
