/*
 * Runs the spin panel around the stored count of free spins, which is read afresh wherever it is
 * needed and never cached in a member. update() refreshes button, rings and counter from that
 * count and tries the daily grant, while CheckTimer() runs beside it as a sequence and writes the
 * advert countdown. A spin enters through onclick(), its result through showResult(), and
 * afterSpin() then opens the popup that ClaimSpinRewardButton() closes. The flag ispining links
 * watchtospin() to the next onclick(), which starts a new countdown only when it is set.
 */
#include "rewards/spintimer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/StoreKeys.h"
#include "rewards/CoinsIncrement.h"
#include "rewards/DateTimeText.h"
#include "rewards/RewardRules.h"
#include "rewards/SpinWheelManager.h"
#include "rewards/UiParticles.h"
#include "rewards/Wallet.h"

namespace kes {

spintimer* spintimer::instance = nullptr;
int spintimer::CoinsToAdd = 0;

namespace {
void show(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}
int freeSpins() {
    return KeyValueStore::current().getInt(keys::kMyFreeSpins, keys::kMyFreeSpinsDefault);
}
// Zero or negative once the saved moment has passed; a positive result is the wait still to come.
std::chrono::seconds untilAdvertSpin() {
    return DateTimeExtension::GetSavedDate(keys::kSpinSavedDate) - rewardClockNow();
}
}  // namespace

spintimer::spintimer() {
    instance = this;
}

spintimer::~spintimer() {
    // Clears the pointer only if it is still this panel's, so destroying an older panel after a
    // newer one was built leaves the newer one registered.
    if (instance == this) instance = nullptr;
}

void spintimer::start() {
    instance = this;
    if (!spinWheelManager) spinWheelManager = engine().findObjectOfType<SpinWheelManager>();
    if (auto* c = CircleAnimations.get()) {
        auto& t = c->transform();
        // Pointers to the three members let one loop fill them by child index; with fewer than
        // three rings the remaining slots keep what they had.
        Ref<Component>* slots[] = {&circle01, &circle02, &circle03};
        for (int i = 0; i < 3 && i < t.childCount(); ++i) {
            auto& comps = t.child(i)->gameObject().components();
            // The turning component is the last one added to the ring.
            if (!comps.empty()) *slots[i] = comps.back().get();
        }
    }
    auto& store = KeyValueStore::current();
    if (store.getInt(keys::kSpinFirstTime, 0) == 0) {
        store.setInt(keys::kSpinFirstTime, 1);
        show(Timmer, false);
    }
    // Without a stored time the 24 hours count from now; nothing is stored until a grant.
    lastRewardTime = readStoredDateTime(keys::kLastRewardTime).value_or(rewardClockNow());
}

void spintimer::onEnable() {
    if (auto* t = CoinsDisplayText.get()) t->text = std::to_string(wallet::coins());
    if (ispining) show(watchadforspin, true);
    startSequence(CheckTimer());
    if (!rewards::waitIsOver(untilAdvertSpin())) show(watchadforspin, true);
    show(bgMuscis, false);
    if (freeSpins() > 0) {
        show(watchadforspin, true);
        show(arrow, true);
    }
}

void spintimer::onDisable() {
    show(bgMuscis, true);
}

// Polls the stored count every call, so a spin added or spent anywhere shows up without a
// notification. The button needs both a spin in hand and a wheel at rest.
void spintimer::update() {
    auto* wheel = spinWheelManager.get();
    const bool turning = wheel && wheel->IsWheelSpinning();
    const int spins = freeSpins();
    if (auto* b = spinButton.get())
        if (auto* button = b->getComponent<Button>()) button->interactable = spins > 0 && !turning;
    for (auto* c : {circle01.get(), circle02.get(), circle03.get()})
        if (c) c->setEnabled(turning);
    if (auto* counter = SpinCounter.get()) counter->text = "SPINS : " + std::to_string(spins);
    grantDailySpin();
}

// Grants one spin however long the absence was: after 50 hours away the count rises by one, and
// the next 24 hours run from now, not from the missed mark. A clock set back gives a negative
// difference, which also counts as too early.
void spintimer::grantDailySpin() {
    const auto now = rewardClockNow();
    if (now - lastRewardTime < std::chrono::hours(24)) return;
    auto& store = KeyValueStore::current();
    store.setInt(keys::kMyFreeSpins, freeSpins() + 1);
    lastRewardTime = now;
    store.setString(keys::kLastRewardTime, formatDateTime(now));
    // Count and time are both written before the flush, so the two go out together.
    store.flush();
}

void spintimer::onclick() {
    auto& store = KeyValueStore::current();
    if (ispining) {
        ispining = false;
        show(arrow, false);
        // The new date must be saved before CheckTimer() starts, because that sequence reads it
        // back through untilAdvertSpin().
        DateTimeExtension::SaveDate(rewards::nextClaimTime(rewardClockNow()), keys::kSpinSavedDate);
        // Ends the countdown already running, so that two sequences don't write to timeText in
        // turn.
        stopSequences();
        startSequence(CheckTimer());
    }
    show(arrow, false);
    const int left = freeSpins() - 1;
    store.setInt(keys::kMyFreeSpins, left);
    if (left <= 0) show(Timmer, true);
    show(watchadforspin, false);
}

// Recomputes the wait from the clock on every pass instead of subtracting a second, so late
// wake-ups don't add up to drift. If the wait is already over, the loop is skipped and the reward
// text appears at once.
Sequence spintimer::CheckTimer() {
    auto remaining = untilAdvertSpin();
    if (!rewards::waitIsOver(remaining)) {
        show(arrow, false);
    } else {
        show(arrow, true);
        if (auto* t = timeText.get()) t->text = "Collect Reward!!";
    }
    while (!rewards::waitIsOver(remaining)) {
        remaining = untilAdvertSpin();
        if (auto* t = timeText.get()) t->text = rewards::countdownText(remaining);
        co_await seconds(1);
    }
    show(arrow, true);
    show(watchadforspin, true);
    if (auto* t = timeText.get()) t->text = "Collect Reward!!";
}

void spintimer::showResult(const rewards::SpinResult& result) {
    if (auto* img = RewardImage.get())
        if (result.picture >= 0 && result.picture < static_cast<int>(rewardSprites.size()))
            img->sprite = rewardSprites[static_cast<std::size_t>(result.picture)];
    if (auto* t = CongratsPanelTitle.get()) t->text = result.title;
    if (auto* t = CongratsRewardText.get()) t->text = result.message;
    if (auto* t = ClaimCloseButtonText.get()) t->text = result.button;
}

void spintimer::nativeSizeRewardImage() {
    if (auto* img = RewardImage.get()) img->setNativeSize();
}

// Only the arrow depends on anotherSpin; the back button and popup return after every stop.
void spintimer::afterSpin(bool anotherSpin) {
    if (anotherSpin) show(arrow, true);
    if (auto* b = backbutton.get()) b->interactable = true;
    show(watchadforspin, true);
    panelon();
}

void spintimer::panelon() {
    startSequence(popupAfter(0.5));
}

Sequence spintimer::popupAfter(double delay) {
    co_await seconds(delay);
    show(congratspanel, true);
    // The flag is read after the delay, so what counts is its value when the panel opens. Confetti
    // is left out only if a wheel exists and has sorry set.
    auto* wheel = SpinWheelManager::instance;
    if (!(wheel && wheel->sorry)) {
        show(confetti, true);
        if (auto* c = confetti.get())
            if (auto* p = c->getComponent<UiParticles>()) p->play();
    }
}

void spintimer::ClaimSpinRewardButton() {
    show(congratspanel, false);
    show(confetti, false);
    // Both 0 (nothing won) and -1 (another spin) stop here, with the panel closed and no coin
    // effect.
    if (CoinsToAdd > 0) {
        show(CoinsAttractor, true);
        if (auto* fx = CoinsAttractor.get(); fx && fx->transform().childCount() > 0)
            if (auto* p = fx->transform().child(0)->gameObject().getComponent<UiParticles>())
                p->play();
        auto* countUp = gameObject().getComponent<CoinsIncrement>();
        // Added on the first claim and reused by later ones.
        if (!countUp) countUp = gameObject().addComponent<CoinsIncrement>();
        countUp->label = CoinsDisplayText;
        countUp->play(CoinsToAdd);
    }
}

void spintimer::soundmainmenu() {
    if (auto* wheel = SpinWheelManager::instance) wheel->sorry = false;
}

// Fills the popup itself, without showResult() or the half-second delay. Setting ispining makes
// the next onclick() save a new date and restart the countdown.
void spintimer::watchtospin() {
    ispining = true;
    show(arrow, true);
    show(watchadforspin, true);
    KeyValueStore::current().setInt(keys::kMyFreeSpins, freeSpins() + 1);
    if (auto* t = timeText.get()) t->text = "Collect Reward!!";
    // Stops the countdown, which would otherwise overwrite the text just set, and also a popup
    // still waiting in popupAfter().
    stopSequences();
    CoinsToAdd = -1;
    if (auto* img = RewardImage.get()) {
        // Index 10 needs at least eleven sprites; with fewer, the picture already there stays.
        if (rewardSprites.size() > 10) img->sprite = rewardSprites[10];
        img->setNativeSize();
    }
    if (auto* t = CongratsPanelTitle.get()) t->text = "Reward Granted";
    if (auto* t = CongratsRewardText.get()) t->text = "You've Got a Free Spin";
    if (auto* t = ClaimCloseButtonText.get()) t->text = "Close";
    show(congratspanel, true);
}

}  // namespace kes
