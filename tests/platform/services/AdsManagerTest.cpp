/*
 * Drives the advert manager on a headless engine and checks when a card opens, closes and pays a
 * reward. The fixture wires in an in-memory store, short card times and a reward counter; the
 * tests then make requests and step the backend where time has to pass. Outcomes are read from the
 * request list, the card state and the counter, so a refused request can be checked as well as a
 * granted one.
 */
#include "platform/services/AdsManager.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"

namespace kes {
namespace {

struct CardLog : AdCardPresenter {
    std::vector<std::string>* log;
    explicit CardLog(std::vector<std::string>* l) : log(l) {}
    void show(AdKind, const std::string& label) override { log->push_back("show " + label); }
    void countdown(int s) override { log->push_back("count " + std::to_string(s)); }
    void hide() override { log->push_back("hide"); }
};

class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() : backend(engine) {
        store = engine.addSystem(KeyValueStore::inMemory());
        // Interstitial cards last 2 s and rewarded ones 5 s. The headless frames are a sixtieth of
        // a second, which makes that 120 and 300 steps.
        ads = engine.addSystem(std::make_unique<AdsManager>(AdsManager::Settings{2.0, 5.0}));
        ads->setRewardedCompletion([this] { ++rewards; });
    }
    // Declared before the backend, which is built on it and so has to be destroyed first.
    Engine engine;
    HeadlessBackend backend;
    KeyValueStore* store;
    AdsManager* ads;
    int rewards = 0;
};

TEST_F(AdsManagerTest, InterstitialsWaitForTheFirstCompletePanel) {
    ads->ShowInterstialAds();
    EXPECT_FALSE(ads->cardOpen());
    store->setInt("completeTutDone", 1);
    ads->ShowInterstialAds();
    EXPECT_TRUE(ads->cardOpen());
    EXPECT_EQ(ads->cardKind(), AdKind::Interstitial);
    ASSERT_EQ(ads->requests().size(), 2u);
    // A refused request is still recorded, with shown left false.
    EXPECT_FALSE(ads->requests()[0].shown);
    EXPECT_TRUE(ads->requests()[1].shown);
    backend.run(120);
    EXPECT_FALSE(ads->cardOpen()) << "the card closes after its 2 s";
}

TEST_F(AdsManagerTest, ARewardedCardCountsDownInRealTimeAndPaysOnce) {
    std::vector<std::string> log;
    ads->setPresenter(std::make_unique<CardLog>(&log));
    Time::setTimeScale(0.0f);  // a paused game does not hold the card
    ads->ShowRewardedAds();
    ASSERT_TRUE(ads->cardOpen());
    EXPECT_EQ(log.front(), "show Advert placeholder: rewarded");
    // 299 frames are about 4.98 s, just short of the 5 s; the next frame completes them and pays.
    backend.run(299);
    EXPECT_EQ(rewards, 0);
    backend.run(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads->cardOpen());
    EXPECT_EQ(log.back(), "hide");
    backend.run(400);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsManagerTest, ARewardedCardClosedEarlyOrRefusedPaysNothing) {
    ads->ShowRewardedAds();
    ads->ShowRewardedAds();  // a second card cannot open over the first
    EXPECT_FALSE(ads->requests()[1].shown);
    ads->closeCard();
    // 400 frames are over 6 s, longer than the closed card would have run.
    backend.run(400);
    EXPECT_EQ(rewards, 0);

    ads->setEnabled(false);
    ads->ShowRewardedAds();
    EXPECT_FALSE(ads->cardOpen());
    backend.run(400);
    EXPECT_EQ(rewards, 0) << "with adverts off a rewarded advert is unavailable";
}

TEST_F(AdsManagerTest, EveryNamedRequestReturnsAtOnce) {
    store->setInt("completeTutDone", 1);
    // The store's flag is set, so only this switch keeps the interstitial from opening.
    ads->setEnabled(false);
    ads->ShowInterstialAds();
    ads->RemoteConfigAD();
    ads->interForTut();
    ads->ShowInterstialStaticAds();
    ads->ShowAppOpen();
    ads->TopBannerAdmob();
    ads->ShowRewardedAds();
    std::vector<std::string> names;
    for (auto& r : ads->requests()) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ShowInterstialAds", "RemoteConfigAD", "interForTut",
                                               "ShowInterstialStaticAds", "ShowAppOpen",
                                               "TopBannerAdmob", "ShowRewardedAds"}));
    EXPECT_FALSE(ads->cardOpen());
}

}  // namespace
}  // namespace kes
