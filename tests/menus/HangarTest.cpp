// The hangar: the ring of twelve jets, prices in coins, the selected jet and the stat bars.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "levelplay/LevelContent.h"
#include "menus/MenuRules.h"
#include "menus/jetsLockingUnlocking.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kes::test {
namespace {

// Drives the hangar through its buttons and checks the result in the store, on screen and in the
// hangar object. The store outlives a menu load, so a test may prepare owned jets and coins before
// opening.
class HangarTest : public MenuTest {
protected:
    // Call it after openHangar(), when the menu scene has set the instance.
    jetsLockingUnlocking& hangar() {
        auto* h = jetsLockingUnlocking::instance;
        EXPECT_NE(h, nullptr);
        return *h;
    }
    void openHangar() {
        openMenu();
        press("PLayMode");
    }
    // Prices come from the content, so a changed price does not break the tests that buy a jet.
    int price(int jet) { return gameContent().jets[static_cast<std::size_t>(jet)].price; }
};

TEST(HangarRing, WrapsAtBothEnds) {
    // With twelve jets numbered 0 to 11, the step after 11 is 0 and the step before 0 is 11.
    EXPECT_EQ(menu::nextJet(11), 0);
    EXPECT_EQ(menu::previousJet(0), 11);
    EXPECT_EQ(menu::nextJet(4), 5);
    EXPECT_EQ(menu::previousJet(4), 3);
}

TEST_F(HangarTest, BrowsingWrapsFromTheLastJetToTheFirstAndBack) {
    openHangar();
    // The hangar opens on jet 0, so eleven presses reach jet 11, the last one.
    for (int i = 0; i < 11; ++i) press("nextJet");
    // The fallback of -1 keeps a missing key from passing as jet 0.
    EXPECT_EQ(store->getInt(keys::kCureentJet, -1), 11);
    EXPECT_TRUE(shown("Jet11"));
    press("nextJet");
    EXPECT_EQ(store->getInt(keys::kCureentJet, -1), 0);
    EXPECT_TRUE(shown("Jet0"));
    EXPECT_FALSE(shown("Jet11"));
    press("priviousJet");
    EXPECT_EQ(store->getInt(keys::kCureentJet, -1), 11);
    EXPECT_EQ(hangar().CurrentJet, 11);
}

TEST_F(HangarTest, TheHangarOpensOnJetZeroAfterEveryMenuLoad) {
    store->setInt(keys::jetKey(3), 1);
    // Jet 3 is owned and selected before the load, so the 0 found afterwards can only come from
    // the menu resetting the selection.
    store->setInt(keys::kCurrentPlayer, 3);
    openHangar();
    EXPECT_EQ(store->getInt(keys::kCurrentPlayer, -1), 0);
    EXPECT_EQ(hangar().CurrentJet, 0);
    EXPECT_TRUE(shown("Jet0"));
    EXPECT_EQ(store->getInt(keys::jetKey(0), 0), 1) << "the first jet is always open";
}

TEST_F(HangarTest, ExactlyThePriceOpensTheJetAndOneCoinShortChangesNothing) {
    struct Case {
        // Coins held minus the price: 0 means exactly enough, -1 means one short.
        int balanceOverPrice;
        bool opens;
        int balanceAfter;
    };
    for (const Case c : {Case{0, true, 0}, Case{-1, false, -1}}) {
        SCOPED_TRACE(c.balanceOverPrice);
        // The first case buys jet 2 and the store is kept, so ownership is removed before each
        // case.
        store->deleteKey(keys::jetKey(2));
        openHangar();
        press("nextJet");
        press("nextJet");
        const int cost = price(2);
        // Set after the hangar is open and jet 2 is on show, so the balance is exact at the moment
        // of buying.
        store->setInt(keys::kScore, cost + c.balanceOverPrice);
        press("unlockWithCoin");
        EXPECT_EQ(store->getInt(keys::jetKey(2), 0), c.opens ? 1 : 0);
        // A purchase takes the whole price and leaves 0; a refusal leaves the cost − 1 coins
        // untouched.
        EXPECT_EQ(store->getInt(keys::kScore, 0), c.opens ? 0 : cost - 1);
        // Buying also selects the jet. After a refusal the selection stays on jet 0, although jet
        // 2 is on show.
        EXPECT_EQ(store->getInt(keys::kCurrentPlayer, -1), c.opens ? 2 : 0);
        EXPECT_EQ(shown("JetSelection/playButton"), c.opens);
        EXPECT_EQ(shown("unlockWithCoin"), !c.opens);
        // The player is told when coins are short, and the note goes again.
        EXPECT_EQ(shown("notEnoughCoins"), !c.opens);
        // 180 frames are 3 s, after which the note must be gone.
        backend.run(3 * 60);
        EXPECT_FALSE(shown("notEnoughCoins"));
    }
}

TEST_F(HangarTest, BrowsingFromAnOpenJetToALockedOneKeepsTheSelectedJet) {
    store->setInt(keys::jetKey(2), 1);
    openHangar();
    press("nextJet");
    press("nextJet");
    // Merely showing an owned jet selects it; no button has to be pressed.
    EXPECT_EQ(store->getInt(keys::kCurrentPlayer, -1), 2);
    EXPECT_TRUE(shown("JetSelection/playButton"));
    press("nextJet");
    // Jet 3 is locked, so it is shown with its price while jet 2 stays the one to fly.
    EXPECT_EQ(store->getInt(keys::kCurrentPlayer, -1), 2);
    EXPECT_FALSE(shown("JetSelection/playButton"));
    EXPECT_TRUE(shown("priceTextObj"));
    EXPECT_EQ(hangar().priceText->text, std::to_string(price(3)));
}

TEST_F(HangarTest, TheRewardedUnlockOpensTheShownJetWhenTheAdvertEnds) {
    openHangar();
    press("nextJet");
    press("unlockWithAds");
    // The button only starts the advert; the jet must not open before it ends.
    EXPECT_EQ(store->getInt(keys::jetKey(1), 0), 0);
    // 360 frames, or 6 s, are enough for the advert to finish.
    backend.run(6 * 60);
    EXPECT_EQ(store->getInt(keys::jetKey(1), 0), 1);
    EXPECT_EQ(store->getInt(keys::kCurrentPlayer, -1), 1);
    EXPECT_TRUE(shown("JetSelection/playButton"));
}

TEST_F(HangarTest, StatBarsGlideAtHalfTheFrameTimeAndStopOnArrival) {
    openHangar();
    auto& h = hangar();
    const float target = h.health[1];
    press("nextJet");
    // Read after the press, so that frames spent inside it are not counted in the one-frame step
    // measured below.
    const float before = h.healthSlider->value();
    backend.step();
    const float after = h.healthSlider->value();
    // One frame moves the bar (1/60 × 0.5) of the way to the new jet's value.
    EXPECT_NEAR(after - before, (target - before) * (0.5f / 60.0f), 1e-4f);
    EXPECT_TRUE(h.islerp);
    // If each frame closes 1/120 of what remains, 1800 frames leave about 0.0000003 of the gap, so
    // the bars can be compared with their exact targets.
    backend.run(30 * 60);
    EXPECT_FLOAT_EQ(h.healthSlider->value(), target);
    EXPECT_FLOAT_EQ(h.SpeedSlider->value(), h.speed[1]);
    EXPECT_FLOAT_EQ(h.radrSlider->value(), h.radar[1]);
    EXPECT_FLOAT_EQ(h.EfficiencySlider->value(), h.efficiency[1]);
    // The flag must drop once the bars arrive, otherwise the hangar would go on moving them.
    EXPECT_FALSE(h.islerp);
}

TEST(JetContent, PricesAndStatsGrowWithTheJetsOrder) {
    const auto& jets = gameContent().jets;
    ASSERT_EQ(jets.size(), 12u);
    // Starts at 1 because each jet is compared with the one before it. The comparisons are strict,
    // so two neighbouring jets may not share a price or a stat.
    for (std::size_t i = 1; i < jets.size(); ++i) {
        EXPECT_GT(jets[i].price, jets[i - 1].price) << i;
        EXPECT_GT(jets[i].stats.health, jets[i - 1].stats.health) << i;
        EXPECT_GT(jets[i].stats.speed, jets[i - 1].stats.speed) << i;
        EXPECT_GT(jets[i].stats.efficiency, jets[i - 1].stats.efficiency) << i;
        EXPECT_GT(jets[i].stats.radar, jets[i - 1].stats.radar) << i;
    }
    // The names a player reads elsewhere (the daily calendar) are these.
    EXPECT_EQ(jets[2].name, "27C Stryker");
    EXPECT_EQ(jets[4].name, "Mirage 2000C");
    EXPECT_EQ(jets[8].name, "KR84");
}

}  // namespace
}  // namespace kes::test
