/*
 * Decides level progress, rewards and the wording of on-screen values. The progress and reward
 * functions read and write the stored state directly, so calling one again can have a different
 * result; the clock, cooldown and text functions depend on their arguments alone.
 */
#include "levelplay/LevelRules.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "platform/engine/Random.h"
#include "platform/store/KeyValueStore.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"

namespace kes::levelrules {

namespace {
KeyValueStore& store() {
    return KeyValueStore::current();
}

// "00" pattern: at least two digits, the sign in front.
std::string twoDigits(int v) {
    char buf[16];
    // The sign is written by hand because %02d counts it in the width: -5 would give "-5" instead
    // of "-05".
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return buf;
}
}  // namespace

void markLevelCompleted(int level) {
    store().setInt(keys::levelKey(level), 1);
}

// With offset 8 and levels 9 and 10 done, the result is 2, meaning level 11. A finished block
// gives 0, so the caller merely rewrites a key that is already 1.
int firstLockedInBlock(int modeOffset) {
    for (int i = 0; i < 8; ++i)
        if (store().getInt(keys::levelKey(modeOffset + i + 1), 0) != 1) return i;
    return 0;
}

int modeUnlockedBy(int modeOffset, int level) {
    if (modeOffset == 8 && level > 13) return 2;
    if (modeOffset == 0 && level > 4) return 1;
    return -1;
}

AfterProgress completionProgressUpdate(int level, int modeOffset, int levelCount) {
    const int i = firstLockedInBlock(modeOffset);
    if (const int mode = modeUnlockedBy(modeOffset, level); mode >= 0)
        store().setInt(keys::modeKey(mode), 1);
    store().setInt(keys::levelKey(modeOffset + i + 1), 1);

    const int frontier = Preferences::Instance().LevelUnlock();
    // Only finishing the newest unlocked level moves the frontier and the counter; replays do
    // neither. A reward jet is offered whenever the counter becomes even.
    if (level == frontier && frontier < levelCount) {
        Preferences::Instance().setLevelUnlock(frontier + 1);
        const int counter =
            store().getInt(keys::kRewardPlaneCounter, keys::kRewardPlaneCounterDefault) + 1;
        store().setInt(keys::kRewardPlaneCounter, counter);
        return counter % 2 == 0 ? AfterProgress::RewardJetOffer : AfterProgress::ShowCompletePanel;
    }
    // After the last level Next opens level 12.
    if (level >= levelCount) Preferences::Instance().setLevel(11);
    return AfterProgress::ShowCompletePanel;
}

int grantNextRewardJet(const std::vector<int>& rewardJetIndices) {
    const int count = static_cast<int>(rewardJetIndices.size());
    for (;;) {
        // A negative stored position (a hand-edited store) starts the list over.
        const int a = std::max(0, store().getInt(keys::kLastRewardedCar, 0));
        if (a >= count) return -1;
        const std::string jet = keys::jetKey(rewardJetIndices[a]);
        // The position is stored before ownership is checked, so owned jets are passed for good.
        // With {3, 5} and jet 3 owned, the call grants jet 5 and returns 1, its list position; the
        // next call returns -1.
        store().setInt(keys::kLastRewardedCar, a + 1);
        if (store().getInt(jet, 0) != 0) continue;
        store().setInt(jet, 1);
        return a;
    }
}

int nextLevelNumber(int level, int levelCount) {
    return level < levelCount ? level + 1 : level;
}

ClockText displayClock(float totalTime) {
    ClockText c;
    c.minutes = static_cast<int>(std::floor(totalTime / 60.0f));
    // nearbyint rounds halves to even in the default rounding mode.
    c.seconds = static_cast<int>(std::nearbyint(std::fmod(totalTime, 60.0f)));
    // Rounding can reach 60: 119.7 gives 1 minute and 60 seconds, which becomes 02:00.
    if (c.seconds == 60) {
        c.seconds = 0;
        c.minutes += 1;
    }
    c.text = twoDigits(c.minutes) + ":" + twoDigits(c.seconds);
    c.switchOff = c.minutes == 0 && c.seconds == 1;
    return c;
}

CooldownStep stepCooldown(float fill, float step) {
    // The 0.01 threshold absorbs float residue near zero; the step after that refills to 1 and
    // reports false.
    if (fill > 0.01f) return {fill - step, true};
    return {1.0f, false};
}

std::string healthText(float life) {
    char buf[32];
    // Six significant digits: a float percentage such as 96.899994 reads as 96.9.
    std::snprintf(buf, sizeof buf, "%.6g%%", static_cast<double>(life));
    return buf;
}

int killAward() {
    return Random::range(100, 200);
}

int playableLevel(int stored, int count) {
    // std::clamp needs its low bound not above the high one, so an empty list bypasses it.
    return count < 1 ? stored : std::clamp(stored, 1, count);
}

std::string failedReason(bool timeUp, bool jetDown) {
    // Time running out takes precedence when both flags are set.
    if (timeUp) return "Time is up. Try again?";
    if (jetDown) return "Your jet was shot down. Try again?";
    return "The mission is lost. Try again?";
}

}  // namespace kes::levelrules
