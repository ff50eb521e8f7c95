/*
 * Keeps a record of advert requests and runs one card at a time on real time. The public request
 * methods all go through request(), which opens a card when adverts are on, the caller allows it
 * and no card is open; beginFrame() then counts it down and ends it through closeCard(). The
 * presenter only draws this state, so it may be missing or swapped while a card runs. The
 * completion handler is called from beginFrame() alone, which is why an early close pays nothing.
 */
#include "platform/services/AdsManager.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

namespace kes {

namespace {
// The key the level-complete panel sets once it has been shown.
constexpr const char* kCompleteTutDone = "completeTutDone";
}  // namespace

std::string adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::AppOpen:
            return "app open";
        case AdKind::Banner:
            return "banner";
        case AdKind::Rewarded:
            return "rewarded";
    }
    return "advert";
}

AdsManager* AdsManager::current() {
    return Engine::hasCurrent() ? Engine::current().system<AdsManager>() : nullptr;
}

// A missing key reads as 0, so interstitials stay blocked until the stored value is exactly 1.
bool AdsManager::interstitialsAllowed() const {
    return KeyValueStore::current().getInt(kCompleteTutDone, 0) == 1;
}

void AdsManager::ShowInterstialAds() {
    request("ShowInterstialAds", AdKind::Interstitial, interstitialsAllowed());
}
void AdsManager::RemoteConfigAD() {
    request("RemoteConfigAD", AdKind::Interstitial, interstitialsAllowed());
}
void AdsManager::interForTut() {
    request("interForTut", AdKind::Interstitial, interstitialsAllowed());
}
void AdsManager::ShowInterstialStaticAds() {
    request("ShowInterstialStaticAds", AdKind::Interstitial, interstitialsAllowed());
}
void AdsManager::ShowAppOpen() {
    request("ShowAppOpen", AdKind::AppOpen, true);
}
// Banners take no card: they would cover the game for good.
void AdsManager::TopBannerAdmob() {
    request("TopBannerAdmob", AdKind::Banner, false);
}
void AdsManager::ShowRewardedAds() {
    request("ShowRewardedAds", AdKind::Rewarded, true);
}

void AdsManager::request(const std::string& name, AdKind kind, bool allowed) {
    Request r{name, false};
    if (enabled_ && allowed && !cardOpen_) {
        r.shown = true;
        // Set before the presenter is called, so a request made from inside show() finds a card
        // open and cannot start a second one.
        cardOpen_ = true;
        cardKind_ = kind;
        cardLeft_ =
            kind == AdKind::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
        Log::info("ads: ", name, " shows a placeholder ", adKindName(kind), " card");
        if (presenter_) {
            presenter_->show(kind, "Advert placeholder: " + adKindName(kind));
            presenter_->countdown(static_cast<int>(std::ceil(cardLeft_)));
        }
    }
    requests_.push_back(std::move(r));
}

void AdsManager::setPresenter(std::unique_ptr<AdCardPresenter> presenter) {
    // The outgoing presenter must take its card down before it is destroyed. The new one is shown
    // the same card with its time untouched and gets its first number from the next beginFrame().
    if (presenter_ && cardOpen_) presenter_->hide();
    presenter_ = std::move(presenter);
    if (presenter_ && cardOpen_)
        presenter_->show(cardKind_, "Advert placeholder: " + adKindName(cardKind_));
}

void AdsManager::closeCard() {
    if (!cardOpen_) return;
    cardOpen_ = false;
    if (presenter_) presenter_->hide();
}

void AdsManager::beginFrame(double realDt) {
    if (!cardOpen_) return;
    cardLeft_ -= realDt;
    // The small tolerance absorbs rounding in the summed frame steps: a leftover of 1e-12 s would
    // otherwise round up to 1 and hold the card for another frame.
    if (cardLeft_ > 1e-9) {
        if (presenter_) presenter_->countdown(static_cast<int>(std::ceil(cardLeft_)));
        return;
    }
    const bool rewarded = cardKind_ == AdKind::Rewarded;
    closeCard();
    // Runs last, with the card already closed, so the handler can request another advert and have
    // it shown.
    if (rewarded && rewardedCompletion_) rewardedCompletion_();
}

}  // namespace kes
