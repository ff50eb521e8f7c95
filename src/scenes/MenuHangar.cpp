// The hangar panel over the turntable: browse arrows, the jet's name and stat bars, the
// price, the coin and advert unlocks and the forward button.
#include <string>

#include "effects/MaterialTintFader.h"
#include "levelplay/LevelContent.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuBits.h"
#include "menus/jetsLockingUnlocking.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "progress/StoreKeys.h"
#include "rewards/RewardManager.h"
#include "scenes/MenuSceneParts.h"

namespace kes::menuscene {

using ui::at;

namespace {

// Makes one row of the stats panel: a caption and a bar at the same height y, measured from the
// panel's top left corner, so lower rows have more negative values. The bar starts at 0 and its
// value is left to the hangar component.
Slider* statBar(GameObject* parent, const std::string& name, const std::string& title, float y) {
    ui::label(parent, name + "Label", at({0, 1}, {90, y}, {150, 30}), title, 22, kMuted,
              TextAnchor::MiddleLeft);
    Slider* s = ui::slider(parent, name, at({0, 1}, {290, y}, {230, 18}), 0.0f);
    s->interactable = false;
    // A read-out, not a control: no knob, and no disabled grey.
    s->disabledColor = colors::white;
    // Hides the knob's object and not just its image; a slider that has no handle is left as it
    // is.
    if (auto* knob = s->handleRect.get()) knob->gameObject().setActive(false);
    return s;
}

}  // namespace

// Gives the hangar component its jet data first, then creates the widgets and stores pointers to
// them in it. The canvas, menu, hangarJets and hangarGlow of b must be set before the call, since
// they are read or captured here by value.
void buildHangarPanel(MenuBuild& b) {
    MainMenuUI* menu = b.menu;
    GameObject* panel = ui::fill(b.canvas, "JetSelection");
    menu->JetSelection = panel;
    auto* hangar = panel->addComponent<jetsLockingUnlocking>();
    b.hangar = hangar;
    const auto& jets = gameContent().jets;
    // One value per jet goes into each list, so an index means the same jet in all six. A new stat
    // needs its own push here to keep that true.
    for (const auto& j : jets) {
        hangar->health.push_back(j.stats.health);
        hangar->efficiency.push_back(j.stats.efficiency);
        hangar->speed.push_back(j.stats.speed);
        hangar->radar.push_back(j.stats.radar);
        hangar->price.push_back(j.price);
        hangar->names.push_back(j.name);
    }
    // These models come from b and not from the content, so their order has to match the content's
    // for an index to join a model with its own stats and price.
    for (auto* j : b.hangarJets) hangar->Jets.push_back(j);

    auto* title =
        ui::label(panel, "Title", at({0.5f, 1}, {0, -40}, {500, 50}), "HANGAR", 34, kMuted);
    title->bold = true;
    auto* name =
        ui::label(panel, "jetName", at({0.5f, 1}, {0, -92}, {700, 64}), "", 52, colors::white);
    name->bold = true;
    name->outline = true;
    hangar->jetName = name;
    coinBadge(panel, "CoinBadge", at({1, 1}, {-150, -44}, {230, 52}));

    Button* back = wired(
        ui::iconButton(panel, "Selectionback", at({0, 1}, {60, -50}, {72, 72}), Icon::Back, kRed),
        [menu] { menu->Selectionback(); });
    wired(
        ui::iconButton(panel, "priviousJet", at({0, 0.5f}, {90, 40}, {96, 96}), Icon::Back, kBlue),
        [hangar] { hangar->priviousJet(); });
    wired(ui::iconButton(panel, "nextJet", at({1, 0.5f}, {-90, 40}, {96, 96}), Icon::Play, kBlue),
          [hangar] { hangar->nextJet(); });

    auto* stats = ui::panel(panel, "Stats", at({0, 0}, {30, 30}, {560, 200}), kPanel);
    // With the pivot in the bottom left corner, the offset of 30 by 30 is the gap between the
    // panel and the screen's corner.
    stats->rectTransform()->pivot = {0, 0};
    stats->raycastTarget = false;
    hangar->healthSlider = statBar(obj(stats), "healthSlider", "Armour", -35);
    hangar->SpeedSlider = statBar(obj(stats), "SpeedSlider", "Speed", -78);
    hangar->EfficiencySlider = statBar(obj(stats), "EfficiencySlider", "Agility", -121);
    hangar->radrSlider = statBar(obj(stats), "radrSlider", "Radar", -164);

    // A named variable because the button takes the icon by address; the advert button below uses
    // it again.
    Icon play = Icon::Play;
    Button* forward = wired(
        ui::button(panel, "playButton", at({1, 0}, {-190, 70}, {300, 86}), "SELECT", kGreen, &play),
        [menu] { menu->BackToMENU(); });
    hangar->playButton = obj(forward);

    auto* price =
        ui::panel(panel, "priceTextObj", at({1, 0}, {-190, 212}, {300, 60}), rgb(0x07101a, 0.85f));
    // The price plate is only a read-out, so it must not catch presses.
    price->raycastTarget = false;
    ui::icon(obj(price), "CoinIcon", at({0, 0.5f}, {18, 0}, {40, 40}), Icon::Coin);
    auto* priceText =
        ui::label(obj(price), "priceText", at({0.5f, 0.5f}, {0, 0}, {180, 50}), "0", 32, kGold);
    priceText->bold = true;
    hangar->priceText = priceText;
    hangar->priceTextObj = obj(price);
    ui::icon(obj(price), "Lock", at({1, 0.5f}, {-18, 0}, {36, 36}), Icon::Lock, kMuted);

    Icon coin = Icon::Coin;
    // Ownership is read before and after the purchase, so the glow plays only when this press has
    // bought the jet, not when the purchase failed or the jet was already owned. The glow may be
    // null, in which case the purchase still goes through.
    Button* buy = wired(ui::button(panel, "unlockWithCoin", at({1, 0}, {-190, 120}, {300, 76}),
                                   "BUY", kOrange, &coin),
                        [hangar, glow = b.hangarGlow] {
                            auto& store = KeyValueStore::current();
                            // The key is worked out once, before the purchase, so that both reads
                            // concern the same jet even if the selection changes in between. With
                            // nothing stored, jet 0 is taken.
                            const std::string owned =
                                keys::jetKey(store.getInt(keys::kCureentJet, 0));
                            const bool had = store.getInt(owned, 0) != 0;
                            hangar->unlockWithCoin();
                            if (glow && !had && store.getInt(owned, 0) != 0) glow->fader();
                        });
    Button* ads = ui::button(panel, "unlockWithAds", at({1, 0}, {-190, 40}, {300, 62}),
                             "Watch advert", rgb(0x6a4fd1), &play);
    // This button gets no handler through wired; its press is tied to the jet reward here.
    makeRewardedButton(*ads, kRewardJet);
    // Both buttons cover part of the area of the forward button, so showing them together with it
    // would stack them.
    hangar->unlockButtons = {obj(buy), obj(ads)};

    auto* shortNote = ui::panel(panel, "notEnoughCoins", at({0.5f, 0.5f}, {0, -120}, {420, 64}),
                                rgb(0x5a1010, 0.94f));
    shortNote->raycastTarget = false;
    ui::label(obj(shortNote), "Text", at({0.5f, 0.5f}, {0, 0}, {400, 56}), "Not enough coins", 30);
    obj(shortNote)->setActive(false);
    hangar->notEnoughCoins = obj(shortNote);

    // Unlike the coin notice above, this hint is not hidden here, so it appears with the panel
    // unless the hangar component turns it off.
    auto* guide =
        ui::panel(panel, "jettutial", at({0.5f, 1}, {0, -160}, {520, 50}), rgb(0xfff2c0, 0.95f));
    guide->raycastTarget = false;
    ui::label(obj(guide), "Text", at({0.5f, 0.5f}, {0, 0}, {500, 44}),
              "Browse with the arrows, then press Select", 21, rgb(0x3a2a00));
    hangar->jettutial = obj(guide);

    // Hidden once everything is in place, so the menu does not start with the hangar open.
    panel->setActive(false);
    backRoute(b, panel, back);
}

}  // namespace kes::menuscene
