// The main panel: menu start, the panel flow with its adverts, switches and events, the
// spin-wheel hint, the settings volumes, the shop, links, share and the exit confirmation.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "levelplay/GameManager.h"
#include "menus/AudioManager.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuContent.h"
#include "menus/MenuRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentReader.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

namespace kes::test {
namespace {

using MainMenu = MenuTest;

TEST_F(MainMenu, AnOrdinaryStartShowsTheMainPanelUnderTheMainCameraWithJetZeroSelected) {
    // Any jet other than 0 will do; it shows that the menu resets the selection rather than
    // finding it at 0 already.
    store->setInt(keys::kCurrentPlayer, 5);
    openMenu();
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("Levelselection"));
    EXPECT_TRUE(shown("mainCam"));
    EXPECT_FALSE(shown("jetCam"));
    EXPECT_EQ(store->getInt(keys::kCurrentPlayer, -1), 0);
    EXPECT_EQ(requests("TopBannerAdmob"), 1);
}

TEST_F(MainMenu, ComingBackFromTheLevelsButtonOpensTheLevelListOnce) {
    // The flag lives outside the scene, so it survives the load and tells the menu where the
    // player came from.
    MenuHandOver::fromgamePlay = true;
    openMenu();
    EXPECT_TRUE(shown("Levelselection"));
    for (const char* hidden : {"MainMenuPanel", "JetSelection", "modeselection"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // Opening the menu uses the flag up. If it stayed set, every later visit would land on the
    // level list.
    EXPECT_FALSE(MenuHandOver::fromgamePlay);
    openMenu();
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("Levelselection"));
}

TEST_F(MainMenu, TheLevelsButtonOfALevelBringsThePlayerBackToTheLevelList) {
    // A stored level 2 with the tutorial done makes the gameplay scene start an ordinary level.
    store->setInt(keys::kLevel, 2);
    store->setInt(keys::kLevelNo1Tut, 1);
    engine.scenes().loadScene("DevadiGamePlay");
    // One second lets the level come up before its Levels button is used.
    backend.run(60);
    ASSERT_NE(GameManager::instance, nullptr);
    GameManager::instance->btn_Levels();
    // The scene change needs frames to take effect, so the menu cannot be checked straight after
    // the call.
    backend.run(2);
    ASSERT_TRUE(engine.scenes().isOpen("DidivarovuDoda"));
    EXPECT_TRUE(shown("Levelselection"));
    EXPECT_FALSE(shown("MainMenuPanel"));
    EXPECT_TRUE(shown("btnSelectLevel2")) << "the list of the mode played";
}

TEST_F(MainMenu, PlayGoesToTheHangarUnderItsCameraAndForwardKeepsTheHangarUnderTheModes) {
    openMenu();
    press("PLayMode");
    EXPECT_TRUE(shown("JetSelection"));
    EXPECT_FALSE(shown("MainMenuPanel"));
    EXPECT_TRUE(shown("jetCam"));
    EXPECT_TRUE(shown("trackPad"));
    EXPECT_FALSE(shown("mainCam"));
    // Leaving the main panel asks for one interstitial; the banner requested at the start goes by
    // another name and is not counted here.
    EXPECT_EQ(requests("ShowInterstialAds"), 1);
    press("playButton");
    EXPECT_TRUE(shown("modeselection"));
    EXPECT_TRUE(shown("JetSelection")) << "the hangar stays under the mode panel";
    // Two events, in the order of the presses; opening the menu itself reports none.
    EXPECT_EQ(events->names(), (std::vector<std::string>{"playbutton_mainmenu", "jet_selection"}));
    press("backmodes");
    EXPECT_FALSE(shown("modeselection"));
    press("Selectionback");
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_TRUE(shown("mainCam"));
}

// Calls the handlers directly through member pointers, so each one can be tried without first
// walking to its panel.
TEST_F(MainMenu, EachBackButtonAsksForAnAdvertOnlyWhenItsRemoteSwitchIsOn) {
    struct Case {
        const char* key;
        void (MainMenuUI::*op)();
    };
    const Case cases[] = {
        {"Kestrovane_jet_selection_back_inter_ad_active_QMR", &MainMenuUI::Selectionback},
        {"Kestrovane_Modes_back_inter_ad_active_QMR", &MainMenuUI::backmodes},
        {"Kestrovane_Levels_back_inter_ad_active_QMR", &MainMenuUI::LevelBack},
        {"Kestrovane_exit_inter_ad_active_QMR", &MainMenuUI::ExitPanelOn},
    };
    openMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Requests add up over the whole test, so each case compares with the count taken just
        // before it.
        const int before = requests("RemoteConfigAD");
        (MainMenuUI::instance->*c.op)();
        // With no value fetched the switch counts as off, so a missing remote configuration means
        // no advert.
        EXPECT_EQ(requests("RemoteConfigAD"), before) << "never fetched reads false";
        switchesOn({{c.key, true}});
        (MainMenuUI::instance->*c.op)();
        EXPECT_EQ(requests("RemoteConfigAD"), before + 1);
        // Clears the switches again, so the next case starts with none turned on.
        switchesOn({});
    }
}

TEST_F(MainMenu, TheSpinHintShowsOnlyAfterTheGuideAndUntilItIsClosed) {
    struct Case {
        int tutDone, tutDoneSpin;
        bool hint;
    };
    // The hint needs the guide finished and the hint itself not yet closed: 0/0 is too early, 1/0
    // shows it and 1/1 has already been dismissed.
    for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.tutDone << "/" << c.tutDoneSpin);
        store->setInt(keys::kTutDone, c.tutDone);
        store->setInt(keys::kTutDoneSpin, c.tutDoneSpin);
        openMenu();
        EXPECT_EQ(shown("spinTut"), c.hint);
        EXPECT_TRUE(shown("shopBtn"));
    }
    // The last case left the hint marked as closed, so the key is set back to bring the hint up
    // for its button.
    store->setInt(keys::kTutDoneSpin, 0);
    openMenu();
    press("closeSpin");
    EXPECT_FALSE(shown("spinTut"));
    // Closing writes the key, and that stored value is what keeps the hint away on the next load.
    EXPECT_EQ(store->getInt(keys::kTutDoneSpin, 0), 1);
    openMenu();
    EXPECT_FALSE(shown("spinTut"));
}

// The ladder is a pure function of the four claimed flags, so it is tested without opening a menu.
TEST(OfferLadder, EachRowOfTheTableShowsOneStatePerOffer) {
    using S = menu::OfferState;
    struct Row {
        std::array<bool, 4> claimed;
        std::array<S, 4> states;
    };
    // Claiming a rung makes the next one available and leaves those beyond it locked. With two
    // claimed, for example, offer 3 is available and offer 4 is locked. Once all four are claimed
    // nothing is available.
    const Row rows[] = {
        {{false, false, false, false}, {S::Available, S::Locked, S::Locked, S::Locked}},
        {{true, false, false, false}, {S::Claimed, S::Available, S::Locked, S::Locked}},
        {{true, true, false, false}, {S::Claimed, S::Claimed, S::Available, S::Locked}},
        {{true, true, true, false}, {S::Claimed, S::Claimed, S::Claimed, S::Available}},
        {{true, true, true, true}, {S::Claimed, S::Claimed, S::Claimed, S::Claimed}},
    };
    for (const auto& r : rows) EXPECT_EQ(menu::offerStates(r.claimed), r.states);
}

TEST_F(MainMenu, TheShopShowsTheLadderAndAWatchedOfferPaysItsRungOnce) {
    // Marks the first rung as already claimed, which makes offer 2 the available one.
    store->setInt(keys::kRewardedShop1000, 1);
    openMenu();
    press("shopBtn");
    // Builds a path from offer and state, so child(2, "Locked") looks for "Offer2/Locked". Each
    // offer has its own object for each state, and the path keeps them apart.
    auto child = [&](int offer, const char* state) {
        return shown("Offer" + std::to_string(offer) + "/" + state);
    };
    EXPECT_TRUE(child(1, "Claimed"));
    EXPECT_TRUE(child(2, "watchForOffer2"));
    EXPECT_TRUE(child(3, "Locked"));
    EXPECT_TRUE(child(4, "Locked"));
    EXPECT_FALSE(child(2, "Locked"));
    // The balance is remembered and compared as a difference, so the check does not depend on the
    // starting coins.
    const int coins = store->getInt(keys::kScore, 0);
    press("watchForOffer2");
    // 6 s is long enough for the advert to end; the payment comes only then.
    backend.run(6 * 60);
    EXPECT_EQ(store->getInt(keys::kScore, 0), coins + 1500);
    EXPECT_EQ(store->getInt(keys::kRewardedShop1500, 0), 1);
    EXPECT_FALSE(shown("shopPanel")) << "a paid rung closes the shop";
    // Opening the shop again must show the new states: offer 2 claimed and offer 3 next in line.
    press("shopBtn");
    EXPECT_TRUE(child(2, "Claimed"));
    EXPECT_TRUE(child(3, "watchForOffer3"));
}

TEST_F(MainMenu, TheShopExchangesCoinsForGoodsAndShowsTheCashCounter) {
    // 4500 covers the first purchase of 4000 and leaves 500, too little for the second, which
    // costs 1000.
    store->setInt(keys::kScore, 4500);
    store->setInt(keys::kTotalCash, 77);
    openMenu();
    press("shopBtn");
    press("DiamondShop/DeductCoin4000");
    EXPECT_EQ(store->getInt(keys::kScore, 0), 500);
    EXPECT_EQ(store->getInt(keys::kDiamond, 0), 5);
    press("BulletShop/DeductCoin1000");
    // A refused purchase adds no bullets; goods are not sold in part for the coins that are left.
    EXPECT_EQ(store->getInt(keys::kBullets, 0), 0) << "500 coins do not buy 1000 worth";
    EXPECT_EQ(object("TotalCash")->getComponent<Text>()->text, "77");
    press("closeShop");
    EXPECT_FALSE(shown("shopPanel"));
}

TEST_F(MainMenu, VolumesStartAtFullAndASavedSoundVolumeSetsTheListener) {
    openMenu();
    // The fallback is -1, so reading 1.0 proves that opening the menu wrote the starting volume
    // into the store.
    EXPECT_FLOAT_EQ(store->getFloat(keys::kVolumnValue, -1), 1.0f);
    EXPECT_FLOAT_EQ(store->getFloat(keys::kMusiceValue, -1), 1.0f);
    press("SettingOn");
    auto* sound = object("soundslider")->getComponent<Slider>();
    auto* music = object("MusiceSlider")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(sound->value(), 1.0f);
    EXPECT_FLOAT_EQ(music->value(), 1.0f);
    sound->setValue(0.3f);
    music->setValue(0.6f);
    // The click sound follows the slider at once, before anything is saved.
    EXPECT_FLOAT_EQ(MainMenuUI::instance->srcBtnClick->volume(), 0.3f);
    // Saving writes both sliders to the store and gives the listener the sound volume, not the
    // music volume.
    press("SaveVolumn");
    EXPECT_FLOAT_EQ(store->getFloat(keys::kVolumnValue, -1), 0.3f);
    EXPECT_FLOAT_EQ(store->getFloat(keys::kMusiceValue, -1), 0.6f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    // A saved volume is the player's: the next visit keeps it.
    openMenu();
    // The starting value of 1.0 may only be written when nothing is saved, otherwise each visit
    // would undo the player's setting.
    EXPECT_FLOAT_EQ(store->getFloat(keys::kVolumnValue, -1), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    EXPECT_FLOAT_EQ(object("soundslider")->getComponent<Slider>()->value(), 0.3f);
    // The listener volume is shared by the whole process, so it is put back for the tests that
    // follow.
    AudioListener::setVolume(1.0f);
}

TEST_F(MainMenu, LinksOpenTheContentAddressesAndShareCopiesTheTexts) {
    openMenu();
    press("btn_More_Fun");
    press("privacy_button");
    press("btn_rate_Now");
    press("shareText");
    const auto& r = AppServices::of(engine).requests();
    // Stops here on a wrong count, because the checks below index four entries. They are in the
    // order of the presses.
    ASSERT_EQ(r.size(), 4u);
    const auto& c = menuContent();
    EXPECT_EQ(r[0].text, c.developerPage);
    EXPECT_EQ(r[1].text, c.privacyPolicy);
    EXPECT_EQ(r[2].text, c.gamePage);
    EXPECT_EQ(r[3].kind, "clipboard");
    // The subject comes first and a line break separates it from the body.
    EXPECT_EQ(r[3].text, c.shareSubject + "\n" + c.shareBody);
    EXPECT_TRUE(shown("CopiedToast"));
    // The toast is a short note and must have gone after 3 s.
    backend.run(3 * 60);
    EXPECT_FALSE(shown("CopiedToast"));
}

TEST(AppServicesAddress, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        const char* address;
        bool ok;
    };
    for (const Case c :
         {Case{"https://example.org/a?b=1", true}, Case{"HTTP://example.org", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"https://", false}, Case{"https:///x", false}, Case{"https://a.org/x y", false},
          Case{"https://a.org/\n;rm", false}, Case{"ftp://example.org", false}, Case{"", false}})
        EXPECT_EQ(isOpenableAddress(c.address), c.ok) << c.address;
}

TEST_F(MainMenu, ExitAsksFirstNoReturnsAndYesQuitsWithTheStoreFlushed) {
    openMenu();
    press("ExitPanelOn");
    EXPECT_TRUE(shown("ExitPanel"));
    press("ExitNo");
    EXPECT_FALSE(shown("ExitPanel"));
    EXPECT_TRUE(shown("MainMenuPanel"));
    press("ExitPanelOn");
    // Written just before quitting, so that there is an unsaved change for Yes to flush.
    store->setInt(keys::kScore, 123);
    press("ExitYes");
    EXPECT_TRUE(engine.quitRequested());
    // Coins earned just before leaving would be lost if quitting did not flush the store first.
    EXPECT_FALSE(store->hasUnflushedWrites());
}

TEST_F(MainMenu, TheRewardEntryButtonsOpenTheRewardPanelsThatClose) {
    openMenu();
    // Button and panel names are built from the name, so "Lottery" gives "LotteryButton" and
    // "LotteryPanel". The close buttons are listed separately because their spelling differs.
    struct Case {
        const char* name;
        const char* action;  // the panel's own button, live once it is open
        const char* close;
    };
    for (const Case c :
         {Case{"DailyReward", "claim", "BackButton"}, Case{"Lottery", "StartLottery", "backbutton"},
          Case{"SpinWheel", "OnSpinButtonClick", "backbutton"}}) {
        const std::string panel = std::string(c.name) + "Panel";
        press(std::string(c.name) + "Button");
        EXPECT_TRUE(shown(panel)) << c.name;
        EXPECT_TRUE(shown(panel + "/Card/" + c.action)) << c.name;
        // Two of the panels have a close button called "backbutton", so the full path is needed to
        // press the right one.
        press(panel + "/Card/" + c.close);
        EXPECT_FALSE(shown(panel)) << c.name;
        EXPECT_TRUE(shown("MainMenuPanel")) << c.name;
    }
}

TEST_F(MainMenu, FreeCoinsPay500AfterTheAdvertAndCloseThePanel) {
    store->setInt(keys::kScore, 40);
    openMenu();
    press("freecoinBtn");
    EXPECT_TRUE(shown("FreeCoinPanel"));
    // Starts the advert only; the balance is checked at once to show that the coins wait for its
    // end.
    press("WatchAddforCoin");
    EXPECT_EQ(store->getInt(keys::kScore, 0), 40) << "nothing before the advert ends";
    backend.run(6 * 60);
    // 40 coins plus the 500 paid.
    EXPECT_EQ(store->getInt(keys::kScore, 0), 540);
    EXPECT_FALSE(shown("FreeCoinPanel"));
    EXPECT_TRUE(shown("coinText")) << "the paid coins show for 3 s";
    backend.run(3 * 60);
    EXPECT_FALSE(shown("coinText"));
}

TEST_F(MainMenu, TheLotteryRefundAndTheFreeSpinPayThroughTheMenusDispatcher) {
    // Ten coins are too few for a ticket, so the lottery offers the advert instead.
    store->setInt(keys::kScore, 10);
    openMenu();
    press("LotteryButton");
    press("StartLottery");
    ASSERT_TRUE(shown("notenoughcoinspanel"));
    press("WatchAdForCoins");
    backend.run(6 * 60);
    // The advert pays 1000 on top of the 10 coins held.
    EXPECT_EQ(store->getInt(keys::kScore, 0), 1010);
    EXPECT_FALSE(shown("notenoughcoinspanel"));
    press("LotteryPanel/Card/backbutton");

    press("SpinWheelButton");
    // Both reads use the same fallback of 1, so the difference is right even when the key has
    // never been written.
    const int spins = store->getInt(keys::kMyFreeSpins, 1);
    press("watchadforspin");
    backend.run(6 * 60);
    EXPECT_EQ(store->getInt(keys::kMyFreeSpins, 1), spins + 1);
    EXPECT_TRUE(shown("congratspanel"));
    // The free spin must add a spin and no coins, which shows that the earlier lottery reward is
    // not paid a second time.
    EXPECT_EQ(store->getInt(keys::kScore, 0), 1010);
}

// With adverts off, each rewarded button of the menu, reached as a player reaches it.
TEST_F(MainMenu, WithAdvertsOffEveryRewardedButtonSaysSoAndPaysNothing) {
    // The buttons to press, in order, from the main panel to the one that offers the advert.
    struct Case {
        std::vector<std::string> way;
        const char* button;
    };
    const Case cases[] = {
        {{"freecoinBtn"}, "WatchAddforCoin"},
        {{"shopBtn"}, "watchForOffer1"},
        {{"PLayMode", "nextJet"}, "unlockWithAds"},
        {{"PLayMode", "playButton", "modeBtn1"}, "unlockWithAdsBtn"},
        {{"PLayMode", "playButton", "modeBtn0", "startBtn"}, "rewardedButton"},
        {{"LotteryButton", "StartLottery"}, "WatchAdForCoins"},
        {{"SpinWheelButton"}, "watchadforspin"},
    };
    ads->setEnabled(false);
    for (const auto& c : cases) {
        // Loads the menu afresh for each case, so a panel left open by the previous one cannot get
        // in the way.
        openMenu();
        for (const auto& step : c.way) press(step);
        // Proves that the walk reached the button; without it, a wrong path could look like a
        // button that pays nothing.
        ASSERT_TRUE(shown(c.button)) << c.button;
        EXPECT_FALSE(shown("NoAdvertNotice")) << c.button;
        // Taken after the walk, because browsing and opening panels may write to the store
        // themselves. Only what the rewarded button does is compared.
        const auto before = store->entries();
        press(c.button);
        EXPECT_TRUE(shown("NoAdvertNotice")) << c.button;
        // As long as the wait used for real adverts, so a payment that came late would be seen,
        // and the notice has time to disappear.
        backend.run(6 * 60);
        EXPECT_FALSE(shown("NoAdvertNotice")) << c.button;
        const auto after = store->entries();
        // The sizes must match before the entries are compared by index; an added or removed key
        // ends the test here.
        ASSERT_EQ(after.size(), before.size()) << c.button;
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].key, before[i].key) << c.button;
            EXPECT_EQ(after[i].value, before[i].value) << c.button << " " << after[i].key;
        }
    }
}

TEST(MenuContentFile, AnAddressThatIsNotHttpIsRefused) {
    // Complete apart from the privacy address, so that is the only reason for refusing it.
    nlohmann::json doc = {{"addresses",
                           {{"developerPage", "https://a.org"},
                            {"privacyPolicy", "file:///x"},
                            {"gamePage", "https://b.org"}}},
                          {"share", {{"subject", "s"}, {"body", "b"}}},
                          {"modes", {"a", "b", "c"}},
                          {"missions", {"a", "b", "c"}}};
    try {
        parseMenuContent(doc, "menu.json");
        FAIL() << "accepted a file address";
    } catch (const ContentError& e) {
        // The error names the exact field, which tells whoever edits the content where to look.
        EXPECT_EQ(e.jsonPath(), "/addresses/privacyPolicy");
    }
    // Correcting that one field in the same document must be enough, which proves that nothing
    // else caused the refusal.
    doc["addresses"]["privacyPolicy"] = "https://c.org";
    EXPECT_EQ(parseMenuContent(doc, "menu.json").privacyPolicy, "https://c.org");
}

}  // namespace
}  // namespace kes::test
