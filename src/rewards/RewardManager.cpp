/*
 * Pays the reward for a finished rewarded advert. A button set up by makeRewardedButton() stores
 * its ID in the current RewardManager and then asks for an advert; on completion, the callback set
 * by payRewardedAdvertsThroughDispatcher() calls OnEndRewardedAds(), which picks the payment by
 * that ID. The ID is what links the press to the payment, so it must be set before the advert
 * starts. If no advert starts, a short notice is asked for instead.
 */
#include "rewards/RewardManager.h"

#include <algorithm>

#include "levelplay/GameManager.h"
#include "levelplay/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AdsManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"
#include "rewards/IdSetter.h"
#include "rewards/Wallet.h"
#include "rewards/lottery.h"
#include "rewards/spintimer.h"

namespace kes {

RewardManager* RewardManager::Instance = nullptr;

RewardManager::RewardManager() {
    Instance = this;
}

RewardManager::~RewardManager() {
    // A manager built later has already taken the pointer, and the old one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void RewardManager::OnEndRewardedAds() {
    auto& store = KeyValueStore::current();
    switch (_ID) {
        case 0: {
            // Free coins belong to the main menu: without its panel nothing is paid.
            auto* panel = FreeCoinPanel.get();
            if (!panel) return;
            panel->setActive(false);
            wallet::add(keys::kScore, 500);
            if (coinText) startSequence(waitforcoin());
            return;
        }
        case 1: {
            if (auto* x = Xbutton.get())
                if (auto* b = x->getComponent<kes::Button>()) b->interactable = false;
            auto* gm = gameManger.get();
            if (!gm) return;
            // The prize is 1000 coins per level number, so level 3 pays 3000; without a
            // LevelManager the level counts as 0.
            const int level = LevelManager::Instance ? LevelManager::Instance->curLevel : 0;
            gm->coinAddWithAnimation(level * 1000);
            if (auto* claim = gm->claim.get()) claim->interactable = false;
            gm->NEXTlVLrEWARD();
            return;
        }
        case 4: {
            // The frontier only moves forward: an older level's unlock leaves it where it is.
            auto record = Preferences::Instance();
            // With levelnumber 5, a frontier of 5 moves to 6 and a frontier of 9 stays at 9. The
            // record is loaded just before, since the setter saves its score as well.
            record.setLevelUnlock(std::max(record.LevelUnlock(), levelnumber + 1));
            return;
        }
        case 5:
            if (unlockLevl) unlockLevl();
            return;
        case 7:
            // The jet is looked up when the advert ends, not when the button was pressed.
            store.setInt(keys::jetKey(store.getInt(keys::kCureentJet, 0)), 1);
            if (initializeSelection) initializeSelection();
            return;
        case 8:
            if (unlockMode) unlockMode();
            return;
        case 9:
            if (auto* l = lottery::instance) l->watchadforfreespin();
            return;
        case 10:
            if (auto* t = spintimer::instance) t->watchtospin();
            return;
        case 11:
            payShopRung(1000);
            return;
        case 12:
            payShopRung(1500);
            return;
        case 13:
            payShopRung(2500);
            return;
        case 14:
            payShopRung(10000);
            return;
        default:
            return;
    }
}

void RewardManager::payShopRung(int coins) {
    wallet::add(keys::kScore, coins);
    if (auto* s = shop.get()) s->setActive(false);
    KeyValueStore::current().setInt(keys::rewardedShopKey(coins), 1);
    if (refreshShopLadder) refreshShopLadder();
}

Sequence RewardManager::waitforcoin() {
    if (auto* t = coinText.get()) t->gameObject().setActive(true);
    co_await seconds(3);
    if (auto* t = coinText.get()) t->gameObject().setActive(false);
}

void RewardManager::showNoAdvert() {
    if (noAdvertNotice) startSequence(noticeFor(2.0));
}

Sequence RewardManager::noticeFor(double secondsShown) {
    if (auto* n = noAdvertNotice.get()) n->setActive(true);
    // Real time, so the notice also goes away while game time is stopped.
    co_await realSeconds(secondsShown);
    if (auto* n = noAdvertNotice.get()) n->setActive(false);
}

bool watchRewardedAdvert() {
    auto* dispatcher = RewardManager::Instance;
    auto* ads = AdsManager::current();
    bool started = false;
    if (ads) {
        ads->ShowRewardedAds();
        // Success is read from the newest request; back() on an empty list is undefined, hence the
        // check before it.
        started = !ads->requests().empty() && ads->requests().back().shown;
    }
    if (!started) {
        Log::info("rewards: no advert available");
        if (dispatcher) dispatcher->showNoAdvert();
    }
    // True means that an advert started, not that anything was paid; payment waits for the
    // completion callback.
    return started;
}

IdSetter* makeRewardedButton(Button& button, int id) {
    auto* setter = button.gameObject().addComponent<IdSetter>();
    setter->ID = id;
    // The listener keeps a plain pointer, so the IdSetter must stay on the button's object as long
    // as the listener can run.
    button.onClick.addListener([setter] {
        setter->GetId();
        watchRewardedAdvert();
    });
    return setter;
}

void payRewardedAdvertsThroughDispatcher(AdsManager& ads) {
    ads.setRewardedCompletion([] {
        // Looked up at completion, since the manager may have changed or gone during the advert;
        // with none, nothing is paid.
        if (auto* dispatcher = RewardManager::Instance) dispatcher->OnEndRewardedAds();
    });
}

}  // namespace kes
