/*
 * Runs a reward calendar from two stored values, the number of the next step and the time the next
 * claim falls due. Showing the panel draws the marks and starts CheckTimer(), which counts down
 * and ends in ready(). The claim itself is onCalim(), which checks the stored time again, pays and
 * moves both values on.
 */
#include "rewards/DailyRewardNew.h"

#include "levelplay/LevelContent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/StoreKeys.h"
#include "rewards/DateTimeText.h"
#include "rewards/RewardRules.h"
#include "rewards/Wallet.h"

namespace kes {

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

// Positive while the claim is still ahead. A missing or unreadable time reads as now, which gives
// a difference of about zero.
std::chrono::seconds untilNextClaim() {
    return DateTimeExtension_New::GetSavedDate_New(keys::kSavedDate) - rewardClockNow();
}

}  // namespace

void DailyRewardNew::onEnable() {
    UpdateUIManaualy();
}

void DailyRewardNew::UpdateUIManaualy() {
    updateUi();
    startSequence(CheckTimer());
}

void DailyRewardNew::updateUi() {
    const int d = KeyValueStore::current().getInt(keys::kRewardDay, 0);
    for (std::size_t i = 0; i < daysReward.size(); ++i) {
        auto* step = daysReward[i].get();
        if (!step) continue;
        auto& t = step->transform();
        auto* highlight = t.childCount() > 0 ? &t.child(0)->gameObject() : nullptr;
        auto* paid = t.childCount() > 4 ? &t.child(4)->gameObject() : nullptr;
        const int idx = static_cast<int>(i);
        // With a stored day of 2, steps 0 and 1 get the paid mark, step 2 the highlight, and its
        // sprite goes to the target picture.
        if (highlight) highlight->setActive(idx == d);
        if (paid) paid->setActive(idx < d);
        if (idx == d && i < rewardSprite.size()) {
            if (auto* target = TargetSprite.get()) {
                target->sprite = rewardSprite[i];
                target->setNativeSize();
            }
        }
    }
}

Sequence DailyRewardNew::CheckTimer() {
    auto remaining = untilNextClaim();
    if (!rewards::waitIsOver(remaining)) {
        show(claim, false);
        show(daily_rewardpannel, false);
    }
    // If the wait is over at the start, the loop is skipped and ready() runs without a pause;
    // otherwise ready() comes one second after the reading that ends the wait.
    while (!rewards::waitIsOver(remaining)) {
        remaining = untilNextClaim();
        if (auto* t = timeDues.get()) t->text = rewards::countdownText(remaining);
        co_await seconds(1);
    }
    ready();
}

void DailyRewardNew::ready() {
    updateUi();
    show(claim, true);
    // Once the stored day reaches 7 the panel stays closed.
    show(daily_rewardpannel, KeyValueStore::current().getInt(keys::kRewardDay, 0) < 7);
    if (auto* t = timeDues.get()) t->text = "You can Claim Now";
}

void DailyRewardNew::onCalim() {
    // The button may still be showing (the popup's close shows it again): the stored time
    // decides, so no step can be claimed twice within its 24 hours.
    if (!rewards::waitIsOver(untilNextClaim())) {
        Log::info("daily reward: the next claim is not due yet");
        return;
    }
    auto& store = KeyValueStore::current();
    // Saved before anything is paid, so that a second press finds the new time and stops at the
    // check above. The wait counts from this claim, so a late claim makes the next one later too.
    DateTimeExtension_New::SaveDate_New(rewards::nextClaimTime(rewardClockNow()), keys::kSavedDate);
    const int day = store.getInt(keys::kRewardDay, 0);
    const auto step = rewards::dailyStepFor(day, jetDisplayName);
    if (step.coins) wallet::add(keys::kScore, step.coins);
    for (int n : step.jets) store.setInt(keys::jetKey(n), 1);
    // Every level of every mode: the keys "1" .. "24".
    if (step.allLevels)
        for (int i = 1; i <= kLevelCount; ++i) store.setInt(keys::levelKey(i), 1);
    if (step.message)
        if (auto* t = rewardText.get()) t->text = *step.message;
    store.setInt(keys::kRewardDay, day + 1);
    show(rewardPannel, true);
}

void DailyRewardNew::CloseReward() {
    show(claim, true);
    if (auto* t = timeDues.get()) t->text = "You can Claim Now";
    show(rewardPannel, false);
}

void DailyRewardNew::closePanel() {
    wallet::add(keys::kRewardDay, 1);
}

void DailyRewardNew::Advance1day() {
    KeyValueStore::current().deleteKey(keys::kSavedDate);
    // The old countdown must stop first, or two would write to the same label.
    stopSequences();
    updateUi();
    startSequence(CheckTimer());
}

}  // namespace kes
