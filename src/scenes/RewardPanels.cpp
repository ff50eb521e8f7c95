/*
 * Builds the daily reward, lottery and spin wheel panels from code, together with the object that
 * dispatches rewarded adverts and a scene to open the panels from. A builder lays out a framed
 * card, adds the reward component to the panel's root, stores the created widgets in that
 * component's fields, connects the buttons and returns the root hidden. Showing a panel is
 * therefore just activating its root. Creation order matters throughout: later siblings draw on
 * top, and some children are found by index or by name. Handlers hold plain pointers into the
 * panel, so they are good for as long as its objects live.
 */
#include "scenes/RewardPanels.h"

#include <array>
#include <cmath>
#include <string>

#include "effects/UITextTypeWriter.h"
#include "levelplay/GameManager.h"
#include "levelplay/LevelContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "rewards/DailyRewardNew.h"
#include "rewards/RewardManager.h"
#include "rewards/SpinWheelManager.h"
#include "rewards/UiParticles.h"
#include "rewards/Wallet.h"
#include "rewards/lottery.h"
#include "rewards/spintimer.h"
#include "scenes/RewardArt.h"

namespace kes {

namespace {

using ui::at;

constexpr Color kGold = rgb(0xffc83a);
constexpr Color kCard = rgb(0x1b2a3c);
constexpr Color kCardEdge = rgb(0x2c4460);
constexpr Color kGood = rgb(0x3fb950);
constexpr Color kBad = rgb(0xd9453b);
constexpr Color kAdvert = rgb(0x8e44ad);
// Centre anchor: positions given with it count from the middle of the parent.
constexpr glm::vec2 kMid{0.5f, 0.5f};

GameObject* obj(Component* c) {
    return &c->gameObject();
}

// Accepts an object or a component and hands the same pointer back, so that hiding can be wrapped
// around a creation or a return. The test is made at compile time, so the branch for the other
// kind is not instantiated.
template <class T>
T* hidden(T* thing) {
    if constexpr (std::is_same_v<T, GameObject>)
        thing->setActive(false);
    else
        thing->gameObject().setActive(false);
    return thing;
}

void onClick(Button* b, std::function<void()> fn) {
    b->onClick.addListener(std::move(fn));
}

// A full-screen shade with a framed card in the middle and a title: the shape every
// reward panel and popup shares. Returns the card.
GameObject* framedCard(GameObject* parent, const std::string& name, glm::vec2 size,
                       const std::string& title, Color titleColor = kGold) {
    auto* root = ui::element(parent, name, at(kMid, {0, 0}, {1280, 720}));
    ui::image(root, "Shade", at(kMid, {0, 0}, {1280, 720}), nullptr, rgb(0x000000, 0.62f));
    // Twelve units larger than the card and drawn before it, which leaves a rim of six units
    // visible on each side.
    ui::panel(root, "Frame", at(kMid, {0, 0}, size + glm::vec2(12)), kCardEdge);
    auto* card = obj(ui::panel(root, "Card", at(kMid, {0, 0}, size), kCard));
    auto* t =
        ui::label(card, "Title", at({0.5f, 1}, {0, -44}, {size.x - 40, 56}), title, 42, titleColor);
    t->bold = true;
    t->outline = true;
    return root;
}

// Takes a root made by framedCard and looks the card up by its name. The result of the lookup is
// not tested, so another kind of object, or a renamed card, must not be passed.
GameObject* cardOf(GameObject* framed) {
    return &framed->transform().find("Card")->gameObject();
}

// A popup over a panel: title, picture, message and one button.
struct Popup {
    // The whole overlay, shade included; activating or deactivating this object opens or closes
    // the popup.
    GameObject* root;
    Image* picture;
    Text* title;
    Text* message;
    Button* button;
};
// The names of a popup's parts: the fields of the component that fills them.
struct PopupNames {
    std::string title = "Title", picture = "Picture", message = "Message", buttonText = "Label";
};
// Wraps framedCard for a smaller card over a panel. The picture has no sprite and the message is
// blank at this point, so the caller or its component fills them. The popup comes back hidden, and
// its button does nothing until the caller adds a listener.
Popup popup(GameObject* parent, const std::string& name, const std::string& title,
            const std::string& buttonName, const std::string& buttonText,
            const PopupNames& names = {}) {
    auto* root = framedCard(parent, name, {560, 440}, title);
    auto* card = cardOf(root);
    ui::image(card, "Glow", at(kMid, {0, 55}, {260, 260}), rewardart::glow(rgb(0xffe38a, 0.8f)));
    auto* picture = ui::image(card, names.picture, at(kMid, {0, 55}, {128, 128}), nullptr);
    auto* message = ui::label(card, names.message, at(kMid, {0, -75}, {520, 70}), "", 30);
    message->bold = true;
    auto* button =
        ui::button(card, buttonName, at({0.5f, 0}, {0, 30}, {240, 70}), buttonText, kGood);
    // The heading still bears the name given by framedCard here, so the lookup has to come before
    // the renaming on the next line.
    auto* heading = card->transform().find("Title")->gameObject().getComponent<Text>();
    heading->gameObject().setName(names.title);
    button->gameObject().getComponentInChildren<Text>(true)->gameObject().setName(names.buttonText);
    return {hidden(root), picture, heading, message, button};
}

// The balance is read once, at build time. The returned label goes into a field of the reward
// component, which is the way to change the number later.
Text* coinCounter(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos) {
    auto* box = obj(ui::panel(parent, name + "Box", at(anchor, pos, {230, 56}), rgb(0x0b1420)));
    ui::icon(box, "Coin", at({0, 0.5f}, {30, 0}, {44, 44}), Icon::Coin);
    auto* t = ui::label(box, name, at({0, 0.5f}, {130, 0}, {150, 48}),
                        std::to_string(wallet::coins()), 30, kGold, TextAnchor::MiddleLeft);
    t->bold = true;
    return t;
}

// A rewarded button: names its reward, then asks for the advert.
Button* rewardedButton(GameObject* parent, const std::string& name, ui::Place place,
                       const std::string& text, int id) {
    // ui::button takes the icon by address, and this local lives just until the function returns.
    Icon play = Icon::Play;
    auto* b = ui::button(parent, name, place, text, kAdvert, &play);
    makeRewardedButton(*b, id);
    return b;
}

// The flying-coins object: its child 0 carries the particle effect.
GameObject* flyingCoins(GameObject* parent, const std::string& name, glm::vec2 target) {
    auto* holder = ui::element(parent, name, at(kMid, {0, 0}, {10, 10}));
    auto* fx =
        ui::element(holder, "Coins", at(kMid, {0, 0}, {10, 10}))->addComponent<UiParticles>();
    fx->sprite = iconSprite(Icon::Coin);
    fx->colors = {colors::white};
    fx->target = target;
    fx->count = 22;
    return hidden(holder);
}

// Unlike flyingCoins there is no holder: the effect's own object is hidden, and the component is
// returned so that callers can choose between it and its object.
UiParticles* confetti(GameObject* parent, const std::string& name) {
    auto* fx =
        ui::element(parent, name, at({0.5f, 0.8f}, {0, 0}, {10, 10}))->addComponent<UiParticles>();
    fx->sprite = whiteSprite();
    fx->colors = {rgb(0xff5d5d), rgb(0xffc83a), rgb(0x5de37a), rgb(0x4fb3ff), rgb(0xc07bff)};
    fx->count = 60;
    fx->size = 14;
    fx->spread = 420;
    fx->gravity = true;
    fx->duration = 2.2f;
    hidden(obj(fx));
    return fx;
}

// ---------------------------------------------------------------- daily reward

struct DayLook {
    std::shared_ptr<Sprite> picture;
    std::string amount;
};

// Entry 0 is day 1. The amounts are text for the labels, not numbers to pay out, so a changed
// payment needs its text changed here as well.
std::array<DayLook, 7> dayLooks() {
    // One coin picture is painted and shared by days 1, 3 and 5.
    const auto coins = rewardart::coinStack();
    return {{{coins, "1000"},
             {rewardart::jet(rgb(0x8fa3b8), rgb(0xd9453b)), jetDisplayName(2)},
             {coins, "5000"},
             {rewardart::jet(rgb(0x6f8f5a), rgb(0xffc83a)), jetDisplayName(4)},
             {coins, "25000"},
             {rewardart::jet(rgb(0x3b4a66), rgb(0x4fb3ff)), jetDisplayName(8) + "\n+5000"},
             {rewardart::tinted(Icon::Star, rgb(0xffd24a)), "Everything"}}};
}

}  // namespace

GameObject* buildDailyRewardPanel(GameObject* canvasRoot) {
    auto* root = framedCard(canvasRoot, "DailyRewardPanel", {1120, 600}, "DAILY REWARD");
    auto* card = cardOf(root);
    auto* daily = root->addComponent<DailyRewardNew>();
    const auto looks = dayLooks();
    for (int i = 0; i < 7; ++i) {
        // Centres the row of seven: day 1 sits at -462, day 4 at 0 and day 7 at 462. Steps are 140
        // wide, which leaves gaps of 14.
        const float x = -462.0f + 154.0f * static_cast<float>(i);
        auto* step = obj(ui::panel(card, "Day" + std::to_string(i + 1),
                                   at(kMid, {x, 80}, {140, 220}), rgb(0x263a52)));
        // Child 0: the highlight of the next step to pay.
        hidden(obj(ui::panel(step, "Highlight", at(kMid, {0, 0}, {140, 220}), rgb(0x2f80d0))));
        // Children are numbered in order of creation: highlight 0, picture 1, day label 2, amount
        // 3, paid mark 4. A new child must come after the paid mark, or the mark's index shifts.
        ui::image(step, "Picture", at(kMid, {0, 18}, {104, 104}),
                  looks[static_cast<std::size_t>(i)].picture);
        auto* day = ui::label(step, "DayLabel", at({0.5f, 1}, {0, -20}, {130, 30}),
                              "Day " + std::to_string(i + 1), 24, colors::white);
        day->bold = true;
        auto* amount = ui::label(step, "Amount", at({0.5f, 0}, {0, 30}, {132, 52}),
                                 looks[static_cast<std::size_t>(i)].amount, 19, kGold);
        // Lets longer texts, such as a jet's name with a second line for coins, shrink from size
        // 19 down to 12 to fit the box.
        amount->bestFit = true;
        amount->minSize = 12;
        // Child 4: the mark of a paid step.
        auto* paid =
            obj(ui::panel(step, "Paid", at(kMid, {0, 0}, {140, 220}), rgb(0x0b1420, 0.72f)));
        ui::icon(paid, "Check", at(kMid, {0, 10}, {84, 84}), Icon::Check, kGood);
        hidden(paid);
        // Both lists grow together in day order, so the same index means the same day in each.
        daily->daysReward.push_back(step);
        daily->rewardSprite.push_back(looks[static_cast<std::size_t>(i)].picture);
    }
    // The next reward, the countdown and the claim button.
    ui::panel(card, "NextBox", at(kMid, {-250, -150}, {430, 150}), rgb(0x0b1420));
    ui::image(card, "NextGlow", at(kMid, {-380, -150}, {170, 170}),
              rewardart::glow(rgb(0xffe38a, 0.7f)));
    daily->TargetSprite =
        ui::image(card, "TargetSprite", at(kMid, {-380, -150}, {104, 104}), nullptr);
    daily->timeDues = ui::label(card, "timeDues", at(kMid, {-180, -150}, {270, 120}),
                                "You can Claim Now", 28, colors::white);
    daily->timeDues->bold = true;
    auto* ready = ui::label(card, "daily_rewardpannel", at(kMid, {230, -105}, {380, 40}),
                            "Your reward is ready!", 26, kGold);
    ready->bold = true;
    daily->daily_rewardpannel = obj(ready);
    auto* claim = ui::button(card, "claim", at(kMid, {230, -170}, {300, 80}), "CLAIM", kGood);
    onClick(claim, [daily] { daily->onCalim(); });
    daily->claim = obj(claim);
    onClick(ui::iconButton(card, "BackButton", at({1, 1}, {-40, -40}, {64, 64}), Icon::Close, kBad),
            [root] { root->setActive(false); });

    // The popup that shows what a claim paid; its close starts the wait again.
    auto pop = popup(root, "rewardPannel", "CONGRATULATIONS", "CloseReward", "OK",
                     {.message = "rewardText"});
    // In this popup the message is the field that takes the reward's text; the title stays as
    // written here.
    daily->rewardPannel = pop.root;
    daily->rewardText = pop.message;
    // The popup's own picture has no sprite here, so it is switched off and a fixed gold star
    // takes its place.
    pop.picture->gameObject().setActive(false);
    ui::icon(cardOf(pop.root), "Gift", at(kMid, {0, 55}, {128, 128}), Icon::Star, kGold);
    // The order counts: the refresh works on the state that CloseReward leaves behind.
    onClick(pop.button, [daily] {
        daily->CloseReward();
        daily->UpdateUIManaualy();
    });
    return hidden(root);
}

// ---------------------------------------------------------------- lottery

namespace {

// Each call paints five new textures, so the panel calls it once and shares the result. White
// leaves the coin's own colours unchanged.
std::vector<std::shared_ptr<Sprite>> lotterySymbols() {
    return {rewardart::tinted(Icon::Coin, colors::white),
            rewardart::tinted(Icon::Diamond, rgb(0x66e0ff)),
            rewardart::tinted(Icon::Star, rgb(0xffb13b)),
            rewardart::tinted(Icon::Check, rgb(0x5de37a)),
            rewardart::tinted(Icon::Crosshair, rgb(0xff5d9e))};
}

}  // namespace

GameObject* buildLotteryPanel(GameObject* canvasRoot) {
    auto* root = framedCard(canvasRoot, "LotteryPanel", {900, 600}, "LOTTERY");
    auto* card = cardOf(root);
    auto* lot = root->addComponent<lottery>();
    // Filled before the reels are built, since both the strips and the still pictures take their
    // sprites from this list.
    lot->imageTypes = lotterySymbols();
    // Copies the pointers, not the pictures: an index names the same symbol in both lists.
    lot->winImageTypes = lot->imageTypes;
    // The counter's centre lies at -450 + 140 = -310 and -300 + 44 = -256 from the middle of the
    // 900 x 600 card. That is the target handed to flyingCoins at the end, so the two have to move
    // together.
    lot->CoinsText = coinCounter(card, "CoinsText", {0, 0}, {140, 44});
    ui::label(card, "Price", at({0.5f, 1}, {0, -96}, {600, 34}),
              "Three of a kind wins. One draw: " + std::to_string(lot->coinsToSpin) + " coins", 24,
              rgb(0xbbc7d6));
    ui::panel(card, "ReelsFrame", at(kMid, {0, 30}, {640, 230}), rgb(0x3a2a12));
    for (int i = 0; i < 3; ++i) {
        const float x = -205.0f + 205.0f * static_cast<float>(i);
        auto* window = obj(ui::panel(card, "Reel" + std::to_string(i + 1),
                                     at(kMid, {x, 30}, {180, 200}), rgb(0xf4efe2)));
        // Cuts the strip off at the window's edges; without it the second picture, 150 higher,
        // would stick out above the reel.
        window->addComponent<RectMask>();
        auto* scroller = ui::element(window, "Spinning", at(kMid, {0, 0}, {180, 200}));
        auto* strip = scroller->addComponent<ReelScroll>();
        strip->symbols = lot->imageTypes;
        // The reels run at 1500, 1680 and 1860 units per second, so they drift apart. With the
        // default pitch of 150 that makes 10, 11.2 and 12.4 new symbols a second.
        strip->speed = 1500.0f + 180.0f * static_cast<float>(i);
        // Two pictures are what ReelScroll works with; with fewer it does nothing. The 150 equals
        // its default pitch and holds until its first update, which then sets the positions from
        // pitch.
        for (int k = 0; k < 2; ++k)
            ui::image(scroller, "Blur" + std::to_string(k), at(kMid, {0, 150.0f * k}, {120, 120}),
                      lot->imageTypes[static_cast<std::size_t>((i + k) % 5)], rgb(0xffffff, 0.85f));
        // Strip and still picture are stored in reel order, so one index reaches both for a reel.
        // The strip begins hidden, and the still pictures show symbols 0, 1 and 2, which is no
        // winning row.
        lot->scrolercontent.push_back(hidden(scroller));
        lot->images.push_back(ui::image(window, "images" + std::to_string(i),
                                        at(kMid, {0, 0}, {128, 128}),
                                        lot->imageTypes[static_cast<std::size_t>(i)]));
    }
    auto* draw =
        ui::button(card, "StartLottery", at({0.5f, 0}, {0, 120}, {340, 84}), "DRAW", kGood);
    onClick(draw, [lot] { lot->StartLottery(); });
    lot->spinbuttontwo = draw;
    auto* back =
        ui::iconButton(card, "backbutton", at({1, 1}, {-40, -40}, {64, 64}), Icon::Close, kBad);
    onClick(back, [root] { root->setActive(false); });
    lot->backbutton = back;

    // Win popup.
    auto win = popup(root, "rewardPanel", "YOU WON!", "CustomClaimButton", "CLAIM",
                     {.title = "rewardText", .picture = "lastindeximage", .message = "wintext"});
    // Here rewardText is the popup's title and wintext its message, whereas the daily panel uses
    // rewardText for the message.
    lot->rewardPanel = win.root;
    lot->rewardText = win.title;
    lot->wintext = win.message;
    lot->lastindeximage = win.picture;
    // Nothing here closes the popup, as it has to stay up while the coins fly.
    onClick(win.button, [lot] { lot->CustomClaimButton(); });
    // Loss popup.
    auto lost = popup(root, "tryAgainPanel", "SO CLOSE", "TryAgainButton", "TRY AGAIN");
    lost.message->text = "Better luck next time!";
    // Typed out afresh each time the popup opens.
    obj(lost.message)->addComponent<UITextTypeWriter>()->typingSpeed = 28.0f;
    lost.picture->sprite = rewardart::tinted(Icon::Replay, rgb(0x4fb3ff));
    lot->tryAgainPanel = lost.root;
    // The root pointer is copied into the handler, because lost is a local that is gone by the
    // time of a click.
    onClick(lost.button, [p = lost.root] { p->setActive(false); });
    // Not enough coins: a rewarded advert refunds a draw.
    auto poor =
        popup(root, "notenoughcoinspanel", "NOT ENOUGH COINS", "CloseNotEnoughCoins", "CLOSE");
    // The price is turned into text once, here and in the line on the card, so a later change of
    // coinsToSpin would not show in either.
    poor.message->text = "A draw costs " + std::to_string(lot->coinsToSpin) + " coins";
    poor.picture->sprite = rewardart::coinStack();
    // Makes room for a second button: this one now spans -240 to -20 and the advert button 10 to
    // 250, both within the card's half width of 280.
    poor.button->gameObject().getComponent<RectTransform>()->anchoredPosition = {-130, 30};
    poor.button->gameObject().getComponent<RectTransform>()->sizeDelta = {220, 70};
    rewardedButton(cardOf(poor.root), "WatchAdForCoins", at({0.5f, 0}, {130, 30}, {240, 70}),
                   "+1000", kRewardLotteryRefund);
    lot->notenoughcoinspanel = poor.root;
    onClick(poor.button, [p = poor.root] { p->setActive(false); });
    // Over the win popup, which stays up while the coins fly to the balance.
    lot->CoinsAttraction = flyingCoins(root, "CoinsAttraction", {-310, -256});
    return hidden(root);
}

// ---------------------------------------------------------------- spin wheel

namespace {

// One slice as drawn and as handed to the manager: text, chance and colour are passed on, while
// the icon is first tinted into a sprite.
struct SliceLook {
    const char* text;
    Icon icon;
    Color iconTint;
    int chance;
    Color color;
};

// The twelve slices in wheel order; the payments are the result table's.
const std::array<SliceLook, 12>& sliceLooks() {
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned. The position in the table fixes the angle on the wheel, so swapping two rows moves
    // the slices. The chances add up to 88.
    static const std::array<SliceLook, 12> looks = {{
        {"1000", Icon::Coin, colors::white, 10, rgb(0xe74c3c)},
        {"Oops", Icon::Close, colors::white, 8, rgb(0x34495e)},
        {"3000", Icon::Coin, colors::white, 8, rgb(0x2ecc71)},
        {"500", Icon::Coin, colors::white, 10, rgb(0x3498db)},
        {"Spin", Icon::Replay, colors::white, 8, rgb(0x9b59b6)},
        {"7500", Icon::Coin, colors::white, 4, rgb(0xf39c12)},
        {"1000", Icon::Coin, colors::white, 10, rgb(0x1abc9c)},
        {"Spin", Icon::Replay, colors::white, 8, rgb(0xe84393)},
        {"500", Icon::Coin, colors::white, 10, rgb(0x16a085)},
        {"10000", Icon::Diamond, rgb(0x9ff0ff), 3, rgb(0xd35400)},
        {"3000", Icon::Coin, colors::white, 8, rgb(0x2980b9)},
        {"50000", Icon::Star, rgb(0xffe066), 1, rgb(0xc0392b)},
    }};
    return looks;
}

// Pictures of the result popup, by the result table's index.
std::vector<std::shared_ptr<Sprite>> resultPictures() {
    const auto coins = rewardart::coinStack();
    const auto spin = rewardart::tinted(Icon::Replay, rgb(0x5de37a));
    // Coins are the default, and the results that pay something else are replaced below. These are
    // not slice numbers: slice 6 on the wheel reads 1000, while picture 6 is the red cross.
    std::vector<std::shared_ptr<Sprite>> p(12, coins);
    p[4] = spin;
    p[6] = rewardart::tinted(Icon::Close, rgb(0xff6b6b));
    p[9] = rewardart::tinted(Icon::Diamond, rgb(0x66e0ff));
    p[10] = spin;
    return p;
}

// Splits the wheel into a fixed base and a turning child. Slices, icons, texts and pins belong to
// the child and turn with it; the rim, hub and pointer belong to the base and stay still. The
// manager's item list is filled in the same pass, so item i is slice i.
GameObject* buildWheel(GameObject* parent, SpinWheelManager& manager) {
    constexpr float kRadius = 230.0f;
    auto* base =
        ui::element(parent, "WheelBase", at(kMid, {-190, -10}, {2 * kRadius, 2 * kRadius}));
    ui::image(base, "Rim", at(kMid, {0, 0}, {2 * kRadius + 34, 2 * kRadius + 34}), circleSprite(),
              rgb(0xf2c14e));
    ui::image(base, "RimShade", at(kMid, {0, 0}, {2 * kRadius + 12, 2 * kRadius + 12}),
              circleSprite(), rgb(0x6b4a12));
    auto* wheel = ui::element(base, "wheel", at(kMid, {0, 0}, {2 * kRadius, 2 * kRadius}));
    const auto& looks = sliceLooks();
    // Twelve slices give 30 degrees each.
    const float degree = 360.0f / static_cast<float>(looks.size());
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const auto& l = looks[i];
        // Slice i spans [i, i + 1) slice widths counter-clockwise from the pointer at the top.
        auto* slice =
            ui::fillImage(wheel, "Slice" + std::to_string(i),
                          at(kMid, {0, 0}, {2 * kRadius, 2 * kRadius}), FillMethod::Radial360,
                          1.0f / static_cast<float>(looks.size()), l.color, circleSprite());
        // The fill begins at the top and runs counter-clockwise, so turning the image by i slice
        // widths puts it in place: slice 3 begins at 90 degrees, on the left.
        slice->fillOrigin = 2;
        slice->fillClockwise = false;
        slice->transform().setLocalEulerAngles({0, 0, degree * static_cast<float>(i)});
        const float centre = degree * (static_cast<float>(i) + 0.5f);
        const float rad = glm::radians(centre);
        // Angles count counter-clockwise from the top, hence minus sine and cosine: 0 gives (0, 1)
        // and 90 gives (-1, 0). Slice 0 has its centre at 15 degrees, just left of the top.
        const glm::vec2 dir(-std::sin(rad), std::cos(rad));
        auto* icon = ui::image(wheel, "Icon" + std::to_string(i), at(kMid, dir * 170.0f, {48, 48}),
                               rewardart::tinted(l.icon, l.iconTint));
        // A cross turned by its slice's angle would read as a plus; it stays upright.
        icon->transform().setLocalEulerAngles({0, 0, l.icon == Icon::Close ? 0.0f : centre});
        auto* text = ui::label(wheel, "Text" + std::to_string(i), at(kMid, dir * 112.0f, {110, 34}),
                               l.text, 26, colors::white);
        text->bold = true;
        text->outline = true;
        // Along the radius, never upside down.
        const float along = centre - 90.0f;
        // Where the text would point leftwards it gets half a turn. Slice 0 has along -75, whose
        // cosine is positive, and keeps it; slice 6 has 195 - 90 = 105, a negative cosine, and
        // becomes 285.
        text->transform().setLocalEulerAngles(
            {0, 0, std::cos(glm::radians(along)) < 0 ? along + 180.0f : along});
        manager.items.push_back({l.text, icon->sprite, l.chance, l.color});
    }
    // Pins between the slices, on the rim.
    for (std::size_t i = 0; i < looks.size(); ++i) {
        // No half slice is added here, unlike for the icons, so the pins fall on the borders at 0,
        // 30, 60 degrees and so on.
        const float rad = glm::radians(degree * static_cast<float>(i));
        ui::image(wheel, "Pin" + std::to_string(i),
                  at(kMid, glm::vec2(-std::sin(rad), std::cos(rad)) * (kRadius - 6), {16, 16}),
                  circleSprite(), rgb(0xfff3c4));
    }
    ui::image(base, "Hub", at(kMid, {0, 0}, {96, 96}), circleSprite(), rgb(0xf2c14e));
    ui::icon(base, "HubStar", at(kMid, {0, 0}, {60, 60}), Icon::Star, rgb(0xfff3c4));
    // The pointer at the top, pivoting at its top end.
    auto* handle = ui::element(base, "handle", at({0.5f, 1}, {0, 22}, {52, 80}));
    // The handle turns about its pivot, so its lower tip swings while the top end stays in place.
    handle->getComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    auto* arrowPic =
        ui::icon(handle, "Pointer", at(kMid, {0, 0}, {52, 80}), Icon::Arrow, rgb(0xfff3c4));
    // The quarter turn is put on the picture, which leaves the handle's own angle at zero for
    // whoever swings it.
    arrowPic->transform().setLocalEulerAngles({0, 0, -90});
    manager.wheel = wheel;
    manager.handle = handle;
    return base;
}

}  // namespace

GameObject* buildSpinWheelPanel(GameObject* canvasRoot) {
    auto* root = framedCard(canvasRoot, "SpinWheelPanel", {1120, 640}, "SPIN THE WHEEL");
    auto* card = cardOf(root);
    // Both components sit on the panel's root; the timer also gets a pointer to the manager, and
    // the widgets below are divided between them.
    auto* manager = root->addComponent<SpinWheelManager>();
    auto* timer = root->addComponent<spintimer>();
    timer->spinWheelManager = manager;

    // Rings that turn while the wheel turns.
    auto* rings = ui::element(card, "CircleAnimations", at(kMid, {-190, -10}, {10, 10}));
    // Sizes of 540, 570 and 600 lie outside the wheel's rim of 494, and outer rings are fainter.
    // They share the wheel's centre and are created first, so the wheel draws over them.
    for (int i = 0; i < 3; ++i) {
        const float size = 540.0f + 30.0f * static_cast<float>(i);
        auto* ring = ui::image(rings, "Ring" + std::to_string(i), at(kMid, {0, 0}, {size, size}),
                               ringSprite(), rgb(0xffc83a, 0.25f - 0.06f * static_cast<float>(i)));
        auto* turn = obj(ring)->addComponent<RingTurn>();
        // Neighbouring rings turn in opposite directions, at 60, -100 and 140 degrees per second.
        turn->degreesPerSecond = (i % 2 ? -1.0f : 1.0f) * (60.0f + 40.0f * static_cast<float>(i));
        // Stops the turning, not the drawing: the rings are visible but stand still until this
        // component is enabled.
        turn->setEnabled(false);
    }
    timer->CircleAnimations = rings;
    buildWheel(card, *manager);

    // The side column: spins, the spin button, the advert spin and its countdown.
    timer->CoinsDisplayText = coinCounter(card, "CoinsDisplayText", {1, 0}, {-140, 44});
    timer->SpinCounter =
        ui::label(card, "SpinCounter", at(kMid, {300, 170}, {360, 50}), "", 34, kGold);
    timer->SpinCounter->bold = true;
    auto* spin =
        ui::button(card, "OnSpinButtonClick", at(kMid, {300, 80}, {320, 96}), "SPIN", kGood);
    // The click goes to the manager, although the timer holds the button's object as well; both
    // fields refer to the same button.
    onClick(spin, [manager] { manager->OnSpinButtonClick(); });
    timer->spinButton = obj(spin);
    manager->startButton = spin;
    auto* arrow = ui::icon(card, "arrow", at(kMid, {105, 80}, {56, 56}), Icon::Arrow, kGold);
    timer->arrow = obj(arrow);
    auto* timmer = ui::element(card, "Timmer", at(kMid, {300, -40}, {360, 110}));
    ui::panel(timmer, "Back", at(kMid, {0, 0}, {360, 110}), rgb(0x0b1420));
    ui::label(timmer, "NoSpins", at({0.5f, 1}, {0, -20}, {340, 30}), "No spins left", 22,
              rgb(0xbbc7d6));
    timer->Timmer = hidden(timmer);
    // A child of the card and not of the Timmer box, so hiding the box does not hide this text. It
    // is created later and therefore draws over the box.
    timer->timeText =
        ui::label(card, "timeText", at(kMid, {300, -60}, {340, 70}), "", 24, colors::white);
    timer->timeText->bold = true;
    timer->watchadforspin = obj(rewardedButton(
        card, "watchadforspin", at(kMid, {300, -160}, {320, 76}), "FREE SPIN", kRewardFreeSpin));
    auto* back =
        ui::iconButton(card, "backbutton", at({1, 1}, {-40, -40}, {64, 64}), Icon::Close, kBad);
    onClick(back, [root] { root->setActive(false); });
    timer->backbutton = back;
    // The target is the centre of the coin counter: 560 - 140 = 420 and -320 + 44 = -276 on the
    // 1120 x 640 card. Moving the counter means changing this too.
    timer->CoinsAttractor = flyingCoins(card, "CoinsAttractor", {420, -276});
    manager->happyParticle = confetti(card, "happyParticle");

    // The result popup.
    auto result = popup(root, "congratspanel", "Congratulations", "ClaimSpinRewardButton", "Claim",
                        {.title = "CongratsPanelTitle",
                         .picture = "RewardImage",
                         .message = "CongratsRewardText",
                         .buttonText = "ClaimCloseButtonText"});
    timer->congratspanel = result.root;
    timer->CongratsPanelTitle = result.title;
    timer->CongratsRewardText = result.message;
    timer->RewardImage = result.picture;
    // Popup has no field for the button's label, so it is fetched from the button by type.
    timer->ClaimCloseButtonText = result.button->gameObject().getComponentInChildren<Text>(true);
    onClick(result.button, [timer] {
        timer->ClaimSpinRewardButton();
        timer->soundmainmenu();
    });
    timer->rewardSprites = resultPictures();
    // Added to the root after the popup, so this confetti falls in front of it; happyParticle lies
    // inside the card and stays behind.
    timer->confetti = obj(confetti(root, "confetti"));
    return hidden(root);
}

// ---------------------------------------------------------------- dispatchers

RewardManager* buildRewardDispatcher(GameObject* canvasRoot) {
    auto* holder = ui::element(canvasRoot, "RewardManager", at(kMid, {0, 0}, {10, 10}));
    auto* dispatcher = holder->addComponent<RewardManager>();
    // The notice hangs on the canvas and not on the holder, so it has its own place at the bottom
    // edge and can be shown by itself.
    auto* notice = obj(ui::panel(canvasRoot, "NoAdvertNotice", at({0.5f, 0}, {0, 90}, {560, 70}),
                                 rgb(0x0b1420, 0.92f)));
    ui::label(notice, "Text", at(kMid, {0, 0}, {540, 60}), "No advert available right now", 28,
              colors::white);
    dispatcher->noAdvertNotice = hidden(notice);
    return dispatcher;
}

// Turns the existing Xbutton into a rewarded button and gives the scene a dispatcher. Returns null
// when no live Xbutton is found, leaving everything as it was. Each successful call builds another
// dispatcher and notice, so one call per scene is enough.
RewardManager* addGamePlayRewardDispatcher(Engine& engine, GameManager& gm) {
    GameObject* doubled = nullptr;
    // The loop runs to the end, so with several live matches the last one is taken.
    for (const auto& o : engine.objects())
        if (o->name() == "Xbutton" && !o->destroyed()) doubled = o.get();
    if (!doubled) return nullptr;
    // Climbs to the topmost parent, so that the dispatcher and its notice do not depend on the
    // panel around the button being visible.
    Transform* top = &doubled->transform();
    while (top->parent()) top = top->parent();
    auto* dispatcher = buildRewardDispatcher(&top->gameObject());
    dispatcher->Xbutton = doubled;
    dispatcher->gameManger = &gm;
    auto* button = doubled->getComponent<Button>();
    // Clears the button's earlier listeners so that a click no longer runs them. This must come
    // before makeRewardedButton, or a listener added there would be removed again.
    button->onClick.removeAllListeners();
    makeRewardedButton(*button, kRewardDouble);
    return dispatcher;
}

// ---------------------------------------------------------------- development scene

void buildRewardsScene(Engine& engine) {
    auto* canvas = ui::canvas(engine, "RewardsCanvas");
    ui::image(canvas, "Back", at(kMid, {0, 0}, {1280, 720}), nullptr, rgb(0x0e1822));
    auto* title =
        ui::label(canvas, "Title", at({0.5f, 1}, {0, -90}, {900, 90}), "REWARDS", 64, kGold);
    title->bold = true;
    // The buttons first, so that the panels draw over them.
    const std::pair<const char*, const char*> names[] = {{"DailyRewardButton", "Daily reward"},
                                                         {"LotteryButton", "Lottery"},
                                                         {"SpinWheelButton", "Spin wheel"}};
    // Same order as the names above and the panels below; index i ties a button's name, icon and
    // panel together.
    const Icon icons[] = {Icon::Star, Icon::Diamond, Icon::Replay};
    std::vector<Button*> buttons;
    // Button centres fall at 100, -20 and -140; with a height of 90 that leaves gaps of 30.
    float y = 100.0f;
    for (int i = 0; i < 3; ++i) {
        Icon icon = icons[i];
        buttons.push_back(ui::button(canvas, names[i].first, at(kMid, {0, y}, {380, 90}),
                                     names[i].second, rgb(0x2f80d0), &icon));
        y -= 120.0f;
    }
    // A braced list is evaluated from left to right, so the panels are created, and stacked, in
    // this order.
    GameObject* panels[] = {buildDailyRewardPanel(canvas), buildLotteryPanel(canvas),
                            buildSpinWheelPanel(canvas)};
    for (int i = 0; i < 3; ++i)
        onClick(buttons[static_cast<std::size_t>(i)], [p = panels[i]] { p->setActive(true); });
    // Built last, which puts its notice in front of the panels. The returned pointer is not needed
    // here, as the canvas holds the object.
    buildRewardDispatcher(canvas);
}

}  // namespace kes
