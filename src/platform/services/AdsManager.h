#pragma once
// The advert manager. Game code only requests adverts; every request returns at once
// and nothing waits for its result. This development manager shows a labelled card in
// place of a real advert: interstitials and app-open adverts for a few seconds, and a
// rewarded card that counts down and then reports completion to the reward dispatcher.
// Cards count real time, so they run while the game is paused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace kes {

enum class AdKind { Interstitial, AppOpen, Banner, Rewarded };

// Draws the card; the manager decides when. Without a presenter cards run unseen.
class AdCardPresenter {
public:
    virtual ~AdCardPresenter() = default;
    // A card opens with its label ("Advert placeholder: interstitial").
    virtual void show(AdKind kind, const std::string& label) = 0;
    // Once a frame while open, with the whole seconds left (rounded up).
    virtual void countdown(int secondsLeft) = 0;
    virtual void hide() = 0;
};

class AdsManager : public System {
public:
    struct Settings {
        double interstitialSeconds = 2.0;
        double rewardedSeconds = 5.0;
    };
    // One request as the game made it, and whether a card answered it.
    struct Request {
        std::string name;
        bool shown = false;
    };

    AdsManager() = default;
    explicit AdsManager(Settings settings) : settings_(settings) {}
    // The current engine's advert manager, or nullptr (callers then skip the request).
    static AdsManager* current();

    // Off (--ads off): every request is recorded and answered with nothing.
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // --- Requests ---
    void ShowInterstialAds();
    // The interstitial asked for by a remote switch.
    void RemoteConfigAD();
    void interForTut();
    void ShowInterstialStaticAds();
    void ShowAppOpen();
    void TopBannerAdmob();
    // A rewarded advert; when it has run to the end the completion handler is called
    // once. One that cannot show (ads off, another card open) pays nothing.
    void ShowRewardedAds();

    // The reward dispatcher's entry point for completed rewarded adverts.
    void setRewardedCompletion(std::function<void()> handler) {
        rewardedCompletion_ = std::move(handler);
    }
    void setPresenter(std::unique_ptr<AdCardPresenter> presenter);
    AdCardPresenter* presenter() const { return presenter_.get(); }

    const std::vector<Request>& requests() const { return requests_; }
    bool cardOpen() const { return cardOpen_; }
    AdKind cardKind() const { return cardKind_; }
    double cardSecondsLeft() const { return cardLeft_; }
    // Closes an open card early; a rewarded card closed so pays nothing.
    void closeCard();

    void beginFrame(double realDt) override;

private:
    // Interstitials wait until a level-complete panel has been seen once.
    bool interstitialsAllowed() const;
    void request(const std::string& name, AdKind kind, bool allowed);

    Settings settings_;
    bool enabled_ = true;
    std::function<void()> rewardedCompletion_;
    std::unique_ptr<AdCardPresenter> presenter_;
    std::vector<Request> requests_;
    bool cardOpen_ = false;
    AdKind cardKind_ = AdKind::Interstitial;
    double cardLeft_ = 0.0;
};

std::string adKindName(AdKind kind);

}  // namespace kes
