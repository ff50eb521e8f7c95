// The main panel and the panels it opens: settings, exit confirmation, free coins, the
// shop, and the entry points of the daily reward, lottery and spin wheel.
#include <string>

#include "effects/Animator.h"
#include "effects/PlayAnimatins.h"
#include "menus/AudioManager.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuBits.h"
#include "menus/MenuContent.h"
#include "menus/MenuFocus.h"
#include "menus/jetsLockingUnlocking.h"
#include "menus/modeSelection.h"
#include "menus/myLevelsSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "progress/StoreKeys.h"
#include "rewards/CoinsManager.h"
#include "rewards/DeductionMoney.h"
#include "rewards/RewardManager.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/RewardPanels.h"

namespace kes::menuscene {

using ui::at;

namespace {

// The pivot takes the anchor's side, so x is the margin between the parent's edge and the button's
// near edge. The left column uses the defaults, anchor 0 and x 30; the right column passes anchor
// 1 and x -30, which leaves the same 30 units on the other side.
Button* sideButton(GameObject* parent, const std::string& name, float y, const std::string& text,
                   Icon icon, Color color, std::function<void()> call, float x = 30.0f,
                   glm::vec2 anchor = {0, 0.5f}) {
    Icon i = icon;
    Button* b = ui::button(parent, name, at(anchor, {x, y}, {230, 62}), text, color, &i);
    b->gameObject().getComponent<RectTransform>()->pivot = {anchor.x, 0.5f};
    return wired(b, std::move(call));
}

// Builds the decorative streaks behind the main panel's controls. The object's name matters:
// buildSidePanels looks up "speedLines" under the main panel to give it to the slider that manages
// it.
void speedLines(GameObject* parent, MenuBuild& b, GameObject*& lines) {
    lines = ui::element(parent, "speedLines", at({0.5f, 0.5f}, {0, 0}, {1280, 720}));
    for (int i = 0; i < 7; ++i) {
        // The step of 5 modulo 7 visits each of the seven heights once in a scattered order: i =
        // 0, 1, 2, 3 gives rows 0, 5, 3, 1, so y is 130, 465, 331, 197. The x position climbs
        // evenly by 170, and the widths cycle through 140, 160 and 180.
        auto* img =
            ui::image(lines, "Line",
                      at({0, 0}, {90.0f + 170.0f * float(i), 130.0f + 67.0f * float((i * 5) % 7)},
                         {140.0f + 20.0f * float(i % 3), 3}),
                      nullptr, rgb(0xffffff, 0.35f));
        // The streaks are decoration, so they must not catch clicks meant for the buttons.
        img->raycastTarget = false;
    }
    (void)b;
}

// The panel's close button and those of its popups, by their names under each card.
void rewardBackRoutes(MenuBuild& b, GameObject* panel, const char* close,
                      std::initializer_list<std::pair<const char*, const char*>> popups) {
    // Yields null when the path is missing or holds no Button, and the callers below then register
    // nothing. A renamed card or button therefore loses its back key without any message.
    auto buttonAt = [](GameObject* root, const std::string& name) -> Button* {
        Transform* t = root->transform().find("Card/" + name);
        return t ? t->gameObject().getComponent<Button>() : nullptr;
    };
    // The panel goes in before its popups because backRoute inserts at the front of the list; the
    // reverse order would put the panel ahead of a popup lying over it.
    if (Button* back = buttonAt(panel, close)) backRoute(b, panel, back);
    for (const auto& [popupName, button] : popups) {
        // Popups are looked up directly under the panel, beside its card, and each needs a "Card"
        // child of its own for buttonAt to find the button.
        Transform* popup = panel->transform().find(popupName);
        if (!popup) continue;
        if (Button* back = buttonAt(&popup->gameObject(), button))
            backRoute(b, &popup->gameObject(), back);
    }
}

}  // namespace

// Needs b.menu, b.canvas and b.focus to be set already. The click handlers capture plain pointers
// such as menu by value and never b, because b is a local of buildMenuScene and is gone by the
// time a button is pressed.
void buildMainPanel(MenuBuild& b) {
    MainMenuUI* menu = b.menu;
    GameObject* panel = ui::fill(b.canvas, "MainMenuPanel");
    menu->MainMenuPanel = panel;
    GameObject* lines = nullptr;
    speedLines(panel, b, lines);

    auto* title = ui::label(panel, "Title", at({0, 1}, {40, -70}, {640, 96}), "KESTROVANE", 84,
                            kGold, TextAnchor::MiddleLeft);
    // With the pivot on the left edge, x = 40 is where the title starts rather than where its
    // middle lies.
    title->rectTransform()->pivot = {0, 0.5f};
    title->bold = true;
    title->outline = true;
    title->outlineColor = rgb(0x4a2400);
    title->outlineWidth = 3.0f;
    auto* sub = ui::label(panel, "Subtitle", at({0, 1}, {46, -132}, {600, 36}),
                          "Carrier Air Wing  -  24 missions, 12 jets", 24, rgb(0xe6eef5),
                          TextAnchor::MiddleLeft);
    sub->rectTransform()->pivot = {0, 0.5f};
    sub->outline = true;

    coinBadge(panel, "CoinBadge", at({1, 1}, {-150, -44}, {230, 52}));
    Icon plus = Icon::Plus;
    wired(ui::button(panel, "freecoinBtn", at({1, 1}, {-392, -44}, {58, 52}), "", kGreen, &plus),
          [menu] { menu->freecoinBtn(); });

    // Left column: the reward entry points and the shop.
    GameObject* left = ui::element(panel, "RewardColumn", at({0, 0.5f}, {0, -10}, {300, 360}));
    left->getComponent<RectTransform>()->pivot = {0, 0.5f};
    // The three reward panels hang from the canvas, not from the main panel, and are created after
    // it so that they lie over it. They must exist before the side buttons, whose handlers capture
    // them and only switch them on.
    GameObject* daily = buildDailyRewardPanel(b.canvas);
    GameObject* lottery = buildLotteryPanel(b.canvas);
    GameObject* wheel = buildSpinWheelPanel(b.canvas);
    sideButton(left, "DailyRewardButton", 120, "Daily reward", Icon::Star, kOrange,
               [daily] { daily->setActive(true); });
    sideButton(left, "LotteryButton", 40, "Lottery", Icon::Diamond, rgb(0x8a4fd1),
               [lottery] { lottery->setActive(true); });
    sideButton(left, "SpinWheelButton", -40, "Spin wheel", Icon::Replay, rgb(0xc0395a),
               [wheel] { wheel->setActive(true); });
    Button* shop = sideButton(left, "shopBtn", -120, "Shop", Icon::Coin, kBlue,
                              [menu] { menu->enableShop(); });
    // Kept on the menu so that MainMenuUI can reach the button after the build.
    menu->shopBtn = obj(shop);
    // The column pops in button by button when the menu first comes up.
    auto* popIn = left->addComponent<PlayAnimatins>();
    popIn->TimeToAnimate = 0.12f;
    // The names must match those given to sideButton above, since one that is not found is
    // skipped. The list runs from the top button to the bottom one.
    for (const char* name : {"DailyRewardButton", "LotteryButton", "SpinWheelButton", "shopBtn"})
        if (Transform* t = left->transform().find(name)) {
            // The Animator starts disabled so that it does not run by itself; the button is put in
            // popIn's list instead.
            t->gameObject().addComponent<Animator>()->setEnabled(false);
            popIn->UI.push_back(&t->gameObject());
        }

    // The spin-wheel hint beside its button.
    auto* hint =
        ui::panel(panel, "spinTut", at({0, 0.5f}, {280, -50}, {330, 92}), rgb(0xfff2c0, 0.97f));
    // The left pivot makes x = 280 the hint's near edge, 20 units past the button, which ends at
    // 30 + 230 = 260. Its y of -50 is the column's -10 plus the spin wheel button's -40, so moving
    // either one means moving the hint too.
    hint->rectTransform()->pivot = {0, 0.5f};
    ui::label(obj(hint), "Text", at({0.5f, 0.5f}, {-30, 0}, {250, 80}),
              "Spin the wheel for a free prize!", 20, rgb(0x3a2a00));
    wired(ui::iconButton(obj(hint), "closeSpin", at({1, 0.5f}, {-36, 0}, {48, 48}), Icon::Close,
                         kRed),
          [menu] { menu->closeSpin(); });
    // Hidden from the start; showSpinTut is called through the OnShown component below, and by
    // then menu->spinTut has to point here.
    obj(hint)->setActive(false);
    menu->spinTut = obj(hint);
    panel->addComponent<OnShown>()->call = [menu] { menu->showSpinTut(); };

    // Right column: settings, links, share, exit.
    GameObject* right = ui::element(panel, "MoreColumn", at({1, 0.5f}, {0, -10}, {300, 420}));
    right->getComponent<RectTransform>()->pivot = {1, 0.5f};
    // Anchor for the whole right column: its buttons hang from the right edge, which is why they
    // all pass a negative x.
    const glm::vec2 r{1, 0.5f};
    sideButton(
        right, "SettingOn", 165, "Settings", Icon::Gear, rgb(0x4a5a6e),
        [menu] { menu->SettingOn(); }, -30, r);
    sideButton(
        right, "btn_rate_Now", 95, "Rate us", Icon::Star, rgb(0x4a5a6e),
        [menu] { menu->btn_rate_Now(); }, -30, r);
    sideButton(
        right, "btn_More_Fun", 25, "More games", Icon::Play, rgb(0x4a5a6e),
        [menu] { menu->btn_More_Fun(); }, -30, r);
    sideButton(
        right, "privacy_button", -45, "Privacy", Icon::Check, rgb(0x4a5a6e),
        [menu] { menu->privacy_button(); }, -30, r);
    // ShareApp sits on a small object of its own. The pointer is used twice more: the Share button
    // calls it, and it receives the toast further down.
    GameObject* shareHolder = ui::element(right, "Share", at({0.5f, 0.5f}, {0, 0}, {10, 10}));
    auto* share = shareHolder->addComponent<ShareApp>();
    share->subject = menuContent().shareSubject;
    share->body = menuContent().shareBody;
    sideButton(
        right, "shareText", -115, "Share", Icon::Arrow, rgb(0x4a5a6e),
        [share] { share->shareText(); }, -30, r);
    Button* exit = sideButton(
        right, "ExitPanelOn", -185, "Exit", Icon::Close, kRed, [menu] { menu->ExitPanelOn(); }, -30,
        r);

    Icon play = Icon::Play;
    auto* playButton =
        ui::button(panel, "PLayMode", at({0.5f, 0}, {0, 90}, {360, 100}), "PLAY", kGreen, &play);
    // This relies on ui::button naming its caption child "Label" with a Text on it, as both
    // lookups are used directly. The larger font has to be set here because ui::button takes no
    // size.
    playButton->gameObject()
        .transform()
        .find("Label")
        ->gameObject()
        .getComponent<Text>()
        ->fontSize = 44;
    wired(playButton, [menu] { menu->PLayMode(); });

    // The share toast, over the whole menu.
    auto* toast = ui::panel(b.canvas, "CopiedToast", at({0.5f, 0}, {0, 210}, {420, 56}),
                            rgb(0x101820, 0.92f));
    // The toast only informs, so pointer hits pass through to whatever lies below it.
    toast->raycastTarget = false;
    ui::label(obj(toast), "Text", at({0.5f, 0.5f}, {0, 0}, {400, 50}), "Copied to the clipboard",
              24);
    obj(toast)->setActive(false);
    share->toast = obj(toast);

    // On the bare main panel the back key presses Exit, which asks for confirmation instead of
    // quitting at once. This is the first route registered, and since later ones go in front of
    // it, it ends up last in the list.
    backRoute(b, panel, exit);
    // Each reward panel's close, then the popups over it, which are asked first.
    rewardBackRoutes(b, daily, "BackButton", {{"rewardPannel", "CloseReward"}});
    // With all parts found, the list then begins with notenoughcoinspanel, tryAgainPanel,
    // rewardPanel and the lottery panel itself, the reverse of the order in which they are
    // registered.
    rewardBackRoutes(b, lottery, "backbutton",
                     {{"rewardPanel", "CustomClaimButton"},
                      {"tryAgainPanel", "TryAgainButton"},
                      {"notenoughcoinspanel", "CloseNotEnoughCoins"}});
    rewardBackRoutes(b, wheel, "backbutton", {{"congratspanel", "ClaimSpinRewardButton"}});
}

// Must run after buildSidePanels, which fills in menu->FreeCoinPanel and menu->shopPanel. The
// pointers are copied here, so a value assigned to the menu later would not reach the dispatcher.
void buildRewardDispatch(MenuBuild& b) {
    MainMenuUI* menu = b.menu;
    RewardManager* rewards = buildRewardDispatcher(b.canvas);
    rewards->FreeCoinPanel = menu->FreeCoinPanel;
    rewards->shop = menu->shopPanel;
    // Placed under the main panel's coin badge, with the same x and width and 56 units lower. It
    // stays hidden until the dispatcher, which holds it as coinText, needs it.
    auto* paid =
        ui::label(b.canvas, "coinText", at({1, 1}, {-150, -100}, {230, 44}), "+500", 34, kGold);
    paid->bold = true;
    paid->outline = true;
    paid->raycastTarget = false;
    obj(paid)->setActive(false);
    rewards->coinText = paid;
    // These hooks look up the instance each time they are called instead of capturing it now, and
    // do nothing when there is none. No pointer taken during the build can go stale in them.
    rewards->unlockLevl = [] {
        if (auto* list = myLevelsSelection::instance) list->unlockLevl();
    };
    rewards->initializeSelection = [] {
        if (auto* hangar = jetsLockingUnlocking::instance) hangar->initializeSelection();
    };
    rewards->unlockMode = [] {
        if (auto* modes = modeSelection::instance) modes->unlockMode();
    };
    // The ladder is first cleared as a whole and then enabled again, so the two calls belong
    // together in this order.
    rewards->refreshShopLadder = [] {
        if (auto* ladder = checkENableStatus::instance) {
            ladder->disableAll();
            ladder->enableBtns();
        }
    };
}

// Runs after buildMainPanel, because it takes the speed lines from menu->MainMenuPanel. Each
// dialog follows the same steps: build it active, store its screen on the menu, hide it, then
// register the button that the back key presses.
void buildSidePanels(MenuBuild& b) {
    MainMenuUI* menu = b.menu;
    GameObject* root = &menu->gameObject();

    // ---- Settings ----
    GameObject* card = dialog(b.canvas, "settingPanel", "Settings", {700, 560});
    // dialog returns the card, but the object to show and hide is its parent, the full-screen
    // shade. Hiding only the card would leave the shade over the menu, still taking clicks.
    GameObject* settings = &card->transform().parent()->gameObject();
    menu->settingPanel = settings;
    // Each caption shares its y with the slider made below, so a row is moved by changing both
    // numbers.
    auto row = [&](const char* label, float y) {
        ui::label(card, std::string(label) + "Label", at({0, 1}, {170, y}, {220, 40}), label, 28,
                  colors::white, TextAnchor::MiddleLeft);
    };
    row("Sound", -130);
    row("Music", -200);
    row("Speed lines", -270);
    Slider* sound = ui::slider(card, "soundslider", at({0, 1}, {460, -130}, {320, 28}), 1.0f);
    Slider* music = ui::slider(card, "MusiceSlider", at({0, 1}, {460, -200}, {320, 28}), 1.0f);
    Slider* lines = ui::slider(card, "managelines", at({0, 1}, {460, -270}, {320, 28}), 100.0f);
    // The range is raised before the value is set, so that 100 lies within it. Setting it without
    // notice keeps listeners from treating this as a player's change.
    lines->maxValue = 100.0f;
    lines->setValueWithoutNotify(100.0f);
    // The name must be the one speedLines gives its container, because the result of find is used
    // without a check.
    auto* lineToggle = obj(lines)->addComponent<managelines>();
    lineToggle->speedLines = &menu->MainMenuPanel->transform().find("speedLines")->gameObject();
    lines->onValueChanged.addListener([lineToggle](float) { lineToggle->mylines(); });

    // The menu has no tune yet; the music volume is kept for the one to come.
    auto* musicSource = root->addComponent<AudioSource>();
    musicSource->loop = true;
    auto* audio = root->addComponent<AudioManager>();
    // The names run crosswise here: audioSource receives the click source made in buildMenuScene,
    // while ButtonClick receives the looping music source just added. Both sources sit on the
    // controller object.
    audio->audioSource = menu->srcBtnClick;
    audio->ButtonClick = musicSource;
    audio->soundslider = sound;
    audio->MusiceSlider = music;
    // The listeners are added only after the component has both sources and both sliders, so no
    // change can reach it half set up.
    sound->onValueChanged.addListener([audio](float) { audio->SoundSlidervolumeChange(); });
    music->onValueChanged.addListener([audio](float) { audio->musiceSlidervolumeChange(); });
    wired(ui::button(card, "SaveVolumn", at({0.5f, 0}, {-160, 150}, {260, 64}), "Save", kGreen),
          [audio] { audio->SaveVolumn(); });
    // Created with the other buttons but wired further down, because its handler needs the editor,
    // and the editor takes the finished settings screen as an argument.
    Button* layout = ui::button(card, "openLayoutEditor", at({0.5f, 0}, {160, 150}, {260, 64}),
                                "Control layout", kBlue);
    Button* settingsBack =
        wired(ui::button(card, "SetingBack", at({0.5f, 0}, {0, 60}, {260, 64}), "Back", kRed),
              [menu] { menu->SetingBack(); });
    settings->setActive(false);
    backRoute(b, settings, settingsBack);
    GameObject* editor = buildLayoutEditor(b, settings);
    wired(layout, [editor] { editor->setActive(true); });

    // ---- Exit confirmation ----
    GameObject* exitCard = dialog(b.canvas, "ExitPanel", "Leave the game?", {560, 300});
    GameObject* exitPanel = &exitCard->transform().parent()->gameObject();
    menu->ExitPanel = exitPanel;
    wired(ui::button(exitCard, "ExitYes", at({0.5f, 0}, {-130, 80}, {220, 70}), "Yes", kRed),
          [menu] { menu->ExitYes(); });
    // "No" is the button given to the back key, so pressing back repeatedly can't answer "Yes" and
    // leave the game.
    Button* no =
        wired(ui::button(exitCard, "ExitNo", at({0.5f, 0}, {130, 80}, {220, 70}), "No", kGreen),
              [menu] { menu->ExitNo(); });
    exitPanel->setActive(false);
    backRoute(b, exitPanel, no);

    // ---- Free coins ----
    GameObject* freeCard = dialog(b.canvas, "FreeCoinPanel", "Free coins", {600, 340});
    GameObject* freePanel = &freeCard->transform().parent()->gameObject();
    menu->FreeCoinPanel = freePanel;
    // The 500 is plain text here and again in buildRewardDispatch's "+500" label; a change of the
    // amount has to reach both.
    ui::label(freeCard, "Note", at({0.5f, 0.5f}, {0, 30}, {520, 60}),
              "Watch an advert and get 500 coins.", 26);
    Button* watch = wired(ui::button(freeCard, "WatchAddforCoin",
                                     at({0.5f, 0}, {-130, 70}, {230, 66}), "Watch", kGreen),
                          [] {
                              // The instance is looked up at the click, since the DeductionMoney
                              // components are only created with the shop below. Without one the
                              // click does nothing.
                              if (auto* shop = DeductionMoney::instance) shop->WatchAddforCoin();
                          });
    makeRewardedButton(*watch, kRewardFreeCoins);
    Button* freeBack = wired(ui::button(freeCard, "freecoinCancelBtn",
                                        at({0.5f, 0}, {130, 70}, {230, 66}), "Close", kRed),
                             [menu] { menu->freecoinCancelBtn(); });
    freePanel->setActive(false);
    backRoute(b, freePanel, freeBack);

    // ---- Shop ----
    GameObject* shopCard = dialog(b.canvas, "shopPanel", "Shop", {1160, 640});
    GameObject* shop = &shopCard->transform().parent()->gameObject();
    menu->shopPanel = shop;
    coinBadge(shopCard, "CoinBadge", at({1, 1}, {-150, -44}, {220, 50}));
    ui::label(shopCard, "CashCaption", at({0, 1}, {50, -48}, {100, 40}), "Cash", 24, kMuted,
              TextAnchor::MiddleLeft);
    auto* cashLabel = ui::label(shopCard, "TotalCash", at({0, 1}, {150, -48}, {240, 40}), "0", 24,
                                kMuted, TextAnchor::MiddleLeft);
    // The shop shows two balances: the badge on the right through coinBadge, and this one through
    // CoinsManager, which writes to the label it is given. The "0" is only the starting text.
    obj(cashLabel)->addComponent<CoinsManager>()->CoinsText = cashLabel;
    // One shop column: the object's name, its heading, the store key whose balance is shown as
    // owned, and the three pack sizes as text.
    struct Goods {
        const char* name;
        const char* title;
        const char* key;
        Icon icon;
        const char* unit[3];
    };
    const Goods goods[3] = {
        {"DiamondShop", "Diamonds", keys::kDiamond, Icon::Diamond, {"1", "2", "5"}},
        {"BulletShop", "Gun rounds", keys::kBullets, Icon::Crosshair, {"500", "1000", "1500"}},
        {"MissileShop", "Missiles", keys::kMissiles, Icon::Arrow, {"1", "2", "3"}},
    };
    // Pairs with Goods::unit by index, so gun rounds at index 2 read "1500 for 4000". The sizes
    // are only captions: a click passes nothing but the price, and what is granted depends on
    // DeductCoin. New sizes or prices must be matched there.
    const int prices[3] = {1000, 2000, 4000};
    // Columns sit at x = -370, 0 and 370; at 340 wide they leave gaps of 30.
    for (int g = 0; g < 3; ++g) {
        auto* col =
            ui::panel(shopCard, goods[g].name,
                      at({0.5f, 1}, {-370.0f + 370.0f * float(g), -120}, {340, 270}), kCard);
        ui::icon(obj(col), "Icon", at({0, 1}, {40, -36}, {44, 44}), goods[g].icon);
        ui::label(obj(col), "Title", at({0.5f, 1}, {10, -36}, {200, 40}), goods[g].title, 26,
                  colors::white);
        auto* have = ui::label(obj(col), "Owned", at({1, 1}, {-40, -36}, {90, 40}), "0", 22, kMuted,
                               TextAnchor::MiddleRight);
        auto* owned = obj(have)->addComponent<BalanceLabel>();
        owned->label = have;
        owned->key = goods[g].key;
        auto* exchange = obj(col)->addComponent<DeductionMoney>();
        // Exactly one flag is set per column, chosen by its position in goods. Reordering that
        // array without changing these tests would make a column sell something other than its
        // title says.
        exchange->isDiamond = g == 0;
        exchange->isBullets = g == 1;
        exchange->isMissiles = g == 2;
        for (int p = 0; p < 3; ++p) {
            // A copy per turn of the loop, captured by value, so each button keeps its own price.
            const int price = prices[p];
            wired(
                ui::button(obj(col), "DeductCoin" + std::to_string(price),
                           at({0.5f, 1}, {0, -84.0f - 60.0f * float(p)}, {290, 52}),
                           std::string(goods[g].unit[p]) + " for " + std::to_string(price), kBlue),
                [exchange, price] { exchange->DeductCoin(price); });
        }
    }
    // The rewarded coin ladder.
    GameObject* ladder = ui::element(shopCard, "OfferLadder", at({0.5f, 0}, {0, 112}, {1080, 110}));
    auto* ladderState = ladder->addComponent<checkENableStatus>();
    for (int i = 0; i < 4; ++i) {
        // The rung's index ties three things together: the coins shown, the reward id
        // kRewardFirstShopRung + i and the slot in ladderState->buttons. All of them must keep the
        // same order.
        const int coins = keys::kRewardedShopRungs[static_cast<std::size_t>(i)];
        // Gives x = -405, -135, 135 and 405, so cards 250 wide stand 20 apart.
        const glm::vec2 at4{-405.0f + 270.0f * float(i), 0.0f};
        auto* back = ui::panel(ladder, "OfferCard" + std::to_string(i + 1),
                               at({0.5f, 0.5f}, at4, {250, 100}), kCard);
        back->raycastTarget = false;
        ui::label(obj(back), "Coins", at({0.5f, 1}, {0, -22}, {230, 34}),
                  "+" + std::to_string(coins) + " coins", 24, kGold);
        // The offer is a sibling of its card, not a child. Only the offer goes to ladderState, so
        // the card and its coin amount stay in view whatever happens to the offer.
        GameObject* offer = ui::element(ladder, "Offer" + std::to_string(i + 1),
                                        at({0.5f, 0.5f}, at4 + glm::vec2(0, -18), {230, 50}));
        Icon play = Icon::Play;
        // No click handler is added here, unlike the free coins button; the rung's reward id is
        // all that this button is given.
        makeRewardedButton(*ui::button(offer, "watchForOffer" + std::to_string(i + 1),
                                       at({0.5f, 0.5f}, {0, 0}, {220, 48}), "Watch", kGreen, &play),
                           kRewardFirstShopRung + i);
        // The button and both captions share the same spot on the offer, and none of them is
        // hidden here.
        auto* locked =
            ui::label(offer, "Locked", at({0.5f, 0.5f}, {0, 0}, {220, 44}), "Locked", 22, kMuted);
        ui::icon(obj(locked), "Lock", at({0, 0.5f}, {30, 0}, {30, 30}), Icon::Lock, kMuted);
        auto* claimed =
            ui::label(offer, "Claimed", at({0.5f, 0.5f}, {0, 0}, {220, 44}), "Claimed", 22, kGreen);
        ui::icon(obj(claimed), "Check", at({0, 0.5f}, {30, 0}, {30, 30}), Icon::Check, kGreen);
        ladderState->buttons[static_cast<std::size_t>(i)] = offer;
    }
    // Closes the shop directly, without going through a MainMenuUI method as the other dialogs do.
    Button* shopBack =
        wired(ui::button(shopCard, "closeShop", at({0.5f, 0}, {0, 30}, {240, 62}), "Close", kRed),
              [shop] { shop->setActive(false); });
    shop->setActive(false);
    backRoute(b, shop, shopBack);
}

}  // namespace kes::menuscene
