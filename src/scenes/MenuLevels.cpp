// The mode panel with its mission cards, and the level list of the chosen mode.
#include <string>

#include "levelplay/LevelContent.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuBits.h"
#include "menus/MenuContent.h"
#include "menus/MenuRules.h"
#include "menus/modeSelection.h"
#include "menus/myLevelsSelection.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "progress/StoreKeys.h"
#include "rewards/RewardManager.h"
#include "scenes/MenuSceneParts.h"

namespace kes::menuscene {

using ui::at;

namespace {

// Makes a hint strip around the panel's centre and returns its object still visible; a caller that
// wants it hidden at first must do that itself. The text is 20 narrower than the strip, which
// leaves 10 on each side.
GameObject* guide(GameObject* parent, const std::string& name, glm::vec2 pos,
                  const std::string& text, float width = 560.0f) {
    auto* g = ui::panel(parent, name, at({0.5f, 0.5f}, pos, {width, 46}), rgb(0xfff2c0, 0.95f));
    g->raycastTarget = false;
    ui::label(obj(g), "Text", at({0.5f, 0.5f}, {0, 0}, {width - 20, 42}), text, 20, rgb(0x3a2a00));
    return obj(g);
}

// Goes from the mode's id to its level offset and from there to a title index, so the title
// follows the same rules as the level numbers. The index is used without a range check, so
// modeNames must have an entry for each mode.
std::string modeTitle(int modeId) {
    return menuContent()
        .modeNames[static_cast<std::size_t>(menu::modeTitleIndex(menu::modeOffset(modeId)))];
}

// The offset is the number of levels before the mode: an offset of 8 gives "Levels 9 - 16". The 8
// added here is written out and has to agree with menu::kLevelsPerMode, which sets the number of
// rows in the level list.
std::string levelRange(int modeId) {
    const int o = menu::modeOffset(modeId);
    return "Levels " + std::to_string(o + 1) + " - " + std::to_string(o + 8);
}

}  // namespace

// Must run before buildLevelList, which fetches the modeSelection component from
// menu->modeselection to give it the level panel. The widgets are created here, and their pointers
// are stored in modeSelection and MissionsSelect.
void buildModePanel(MenuBuild& b) {
    MainMenuUI* menu = b.menu;
    GameObject* panel = screenPanel(b.canvas, "modeselection", rgb(0x0a121b, 0.9f));
    menu->modeselection = panel;
    auto* modes = panel->addComponent<modeSelection>();
    modes->modeSelectionPanel = panel;
    auto* title =
        ui::label(panel, "Title", at({0.5f, 1}, {0, -50}, {600, 60}), "SELECT MODE", 44, kGold);
    title->bold = true;
    // The handler hides this panel itself after telling the menu.
    Button* back =
        wired(ui::iconButton(panel, "backmodes", at({0, 1}, {60, -50}, {72, 72}), Icon::Back, kRed),
              [menu, panel] {
                  menu->backmodes();
                  panel->setActive(false);
              });
    coinBadge(panel, "CoinBadge", at({1, 1}, {-150, -44}, {230, 52}));

    for (int m = 0; m < 3; ++m) {
        const std::string id = std::to_string(m);
        // Cards stand at x -400, 0 and 400. The lambda captures m by value, so each card keeps its
        // own mode after the loop has moved on.
        Button* card = wired(
            ui::button(panel, "modeBtn" + id,
                       at({0.5f, 1}, {-400.0f + 400.0f * float(m), -130}, {360, 150}), "", kCard),
            [modes, m] { modes->modeBtn(m); });
        GameObject* c = obj(card);
        auto* name = ui::label(c, "Name", at({0.5f, 0.5f}, {0, 22}, {330, 50}), modeTitle(m), 32,
                               colors::white);
        name->bold = true;
        ui::label(c, "Range", at({0.5f, 0.5f}, {0, -30}, {330, 34}), levelRange(m), 22, kMuted);
        auto* marker = ui::panel(c, "modeSelected" + id, at({0.5f, 0}, {0, 6}, {300, 8}), kGold);
        marker->raycastTarget = false;
        // No mode is marked at first; modeSelection gets the marker's pointer to show it.
        obj(marker)->setActive(false);
        modes->modeSelected[static_cast<std::size_t>(m)] = obj(marker);
        // The first mode has no lock. Index 1 fills mode2Lock and index 2 fills mode3Lock, so the
        // field names count from one while m counts from zero.
        if (m > 0) {
            GameObject* lock = &ui::icon(c, m == 1 ? "mode2Lock" : "mode3Lock",
                                         at({1, 1}, {-30, -30}, {44, 44}), Icon::Lock, kGold)
                                    ->gameObject();
            (m == 1 ? modes->mode2Lock : modes->mode3Lock) = lock;
        }
        // The three banners occupy the same place, so no more than one should be visible at a
        // time. All of them start hidden.
        auto* big = ui::panel(panel, "bigModes" + id, at({0.5f, 0.5f}, {0, 30}, {900, 84}),
                              rgb(0x1a3550, 0.95f));
        big->raycastTarget = false;
        auto* bigName = ui::label(obj(big), "Name", at({0.5f, 0.5f}, {0, 14}, {860, 50}),
                                  modeTitle(m), 34, kGold);
        bigName->bold = true;
        ui::label(obj(big), "Range", at({0.5f, 0.5f}, {0, -24}, {860, 30}),
                  levelRange(m) + " of the campaign", 22, colors::white);
        obj(big)->setActive(false);
        modes->bigModes[static_cast<std::size_t>(m)] = obj(big);
    }

    ui::label(panel, "ProgressLabel", at({0.5f, 0.5f}, {-300, -30}, {200, 30}), "Progress", 22,
              kMuted, TextAnchor::MiddleRight);
    Slider* progress =
        ui::slider(panel, "progressSlider", at({0.5f, 0.5f}, {40, -30}, {420, 20}), 0.0f);
    // The bar only displays progress: it takes no input, its disabled tint is set to white and its
    // knob is hidden.
    progress->interactable = false;
    progress->disabledColor = colors::white;
    if (auto* knob = progress->handleRect.get()) knob->gameObject().setActive(false);
    modes->progressSlider = progress;
    auto* done = ui::panel(panel, "modeCompleted", at({0.5f, 0.5f}, {350, -30}, {170, 40}), kGreen);
    done->raycastTarget = false;
    ui::label(obj(done), "Text", at({0.5f, 0.5f}, {0, 0}, {160, 36}), "Completed", 22);
    modes->modeCompleted = obj(done);

    // Mission cards: which of three missions the player flies (reported with the level).
    auto* missions = panel->addComponent<MissionsSelect>();
    ui::label(panel, "MissionsTitle", at({0.5f, 0.5f}, {0, -75}, {600, 36}), "Mission", 26, kMuted);
    // k counts from one to fit the Miss1 to Miss3 methods, so the name is read at k - 1 and the
    // cards stand at x -250, 0 and 250.
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        Button* card = wired(
            ui::button(panel, "Miss" + n,
                       at({0.5f, 0.5f}, {-250.0f + 250.0f * float(k - 1), -125}, {220, 64}),
                       menuContent().missionNames[static_cast<std::size_t>(k - 1)], rgb(0x35506e)),
            [missions, k] {
                if (k == 1) missions->Miss1();
                if (k == 2) missions->Miss2();
                if (k == 3) missions->Miss3();
            });
        // The tick belongs to its card. It is hidden before its pointer goes to the matching
        // Missions field, so no mission looks chosen at the start.
        GameObject* picked = &ui::icon(obj(card), "Missions" + n, at({1, 1}, {-14, -14}, {34, 34}),
                                       Icon::Check, kGold)
                                  ->gameObject();
        picked->setActive(false);
        (k == 1   ? missions->Missions1
         : k == 2 ? missions->Missions2
                  : missions->Missions3) = picked;
    }
    wired(ui::button(panel, "BacktoMission", at({0.5f, 0.5f}, {450, -125}, {130, 50}), "Clear",
                     rgb(0x4a5a6e)),
          [missions] { missions->BacktoMission(); });
    missions->lvlSelTut = guide(panel, "lvlSelTut", {0, -182}, "Pick a mission, then press Start");
    missions->lvlSelTut->setActive(false);

    Icon play = Icon::Play;
    // START and the advert button below share one position. The advert button starts hidden, and
    // whoever shows it has to hide this one.
    Button* start = wired(
        ui::button(panel, "startBtn", at({0.5f, 0}, {0, 70}, {340, 86}), "START", kGreen, &play),
        [modes] { modes->PlayMode(); });
    modes->startBtn = obj(start);
    Button* unlock = ui::button(panel, "unlockWithAdsBtn", at({0.5f, 0}, {0, 70}, {380, 86}),
                                "Unlock: watch advert", rgb(0x6a4fd1), &play);
    // The press is tied to the mode reward here, so no handler is wired as for START.
    makeRewardedButton(*unlock, kRewardMode);
    obj(unlock)->setActive(false);
    modes->unlockWithAdsBtn = obj(unlock);
    // Narrower than the default 560 because it sits to the left, above the first card's column. It
    // is left visible here.
    modes->modetut = guide(panel, "modetut", {-420, 290}, "Choose a mode: the first is open", 360);

    panel->setActive(false);
    backRoute(b, panel, back);
}

// Builds one row for each level of a single mode, not for the whole campaign. The same rows serve
// all modes: each one works out its number and orders anew when it is shown. The mode panel must
// exist already.
void buildLevelList(MenuBuild& b) {
    MainMenuUI* menu = b.menu;
    GameObject* panel = screenPanel(b.canvas, "Levelselection", rgb(0x0a121b, 0.9f));
    menu->Levelselection = panel;
    auto* list = panel->addComponent<myLevelsSelection>();
    // Links the two panels, so that the mode component can reach this one. Both the panel pointer
    // and its component must be there by now.
    b.menu->modeselection->getComponent<modeSelection>()->levelSelection = panel;

    const auto& content = menuContent();
    for (std::size_t i = 0; i < 3; ++i) {
        // The three titles lie on top of each other and none is hidden here; the list component
        // gets them by mode index so that it can choose which to show.
        auto* t = ui::label(panel, "modeName" + std::to_string(i),
                            at({0.5f, 1}, {0, -50}, {700, 60}), content.modeNames[i], 44, kGold);
        t->bold = true;
        list->modeName[i] = obj(t);
    }
    Button* back =
        wired(ui::iconButton(panel, "LevelBack", at({0, 1}, {60, -50}, {72, 72}), Icon::Back, kRed),
              [menu, panel] {
                  menu->LevelBack();
                  panel->setActive(false);
              });
    coinBadge(panel, "CoinBadge", at({1, 1}, {-150, -44}, {230, 52}));

    // Distance from one row to the next. Eight rows take 464, so the content height of 470 fits
    // within the view's 488. The 8 is written out in both heights while the loop uses
    // kLevelsPerMode, so a change there has to be made here too.
    constexpr float kRow = 58.0f;
    ScrollRect* scroll = ui::scrollView(
        panel, "scrollView", at({0, 0.5f}, {60, -20}, {660, 8 * kRow + 24}), {0, 8 * kRow + 6});
    // With the pivot on the left edge, the offset of 60 is the gap from the screen's side to the
    // list.
    scroll->gameObject().getComponent<RectTransform>()->pivot = {0, 0.5f};
    list->scrollView = obj(scroll);
    GameObject* rows = &scroll->content->gameObject();
    // The rows' callbacks capture this by reference, so it has to stay a reference to content that
    // outlives the panel; a local copy would be gone when they run.
    const auto& levels = gameContent().levels.levels;
    std::vector<Text*> objectives;
    for (int n = 1; n <= menu::kLevelsPerMode; ++n) {
        const std::string id = std::to_string(n);
        // Rows hang down from the top: row 1 is at -6 and row 3 at -122. Each is 50 high, which
        // leaves a gap of 8 to the next.
        ui::Place place{{0.5f, 1}, {0, -6.0f - kRow * float(n - 1)}, {600, kRow - 8}};
        Image* bg = ui::panel(rows, "btnSelectLevel" + id, place, rgb(0x27435f));
        bg->rectTransform()->pivot = {0.5f, 1};
        GameObject* e = obj(bg);
        auto* button = e->addComponent<Button>();
        button->targetGraphic = bg;
        // Passes n, the row's number within the mode; the pointer and the number are captured by
        // value because the loop variable ends before any press.
        wired(button, [list, n] { list->btnSelectLevel(n); });
        // Reaches 4 past the row on the left and right and 3 at the top and bottom. It must not
        // catch presses, or it would cover the row's button.
        auto* glow = ui::panel(e, "Highlight", at({0.5f, 0.5f}, {0, 0}, {608, kRow - 2}),
                               rgb(0xffc83a, 0.5f));
        glow->raycastTarget = false;
        ui::icon(e, "Lock", at({0, 0.5f}, {34, 0}, {34, 34}), Icon::Lock, kGold);
        ui::element(e, "RewardAnchor", at({1, 0.5f}, {-80, 0}, {10, 10}));
        auto* num = ui::label(e, "Label", at({0, 0.5f}, {76, 0}, {130, 44}), "", 24, colors::white,
                              TextAnchor::MiddleLeft);
        num->bold = true;
        auto* orders = ui::label(e, "Objective", at({0, 0.5f}, {206, 0}, {222, 46}), "", 13,
                                 rgb(0xd6e2ee), TextAnchor::MiddleLeft);
        objectives.push_back(orders);
        // The lock check gets the same one-based number as the press handler, while the row's
        // index in list->levels is n - 1.
        e->addComponent<checkBtnLock>()->myId = n;
        list->levels.push_back(e);
        // The entry names the level of the mode shown now.
        e->addComponent<OnShown>()->call = [num, orders, n, &levels] {
            // The stored mode value is added as it is, so it serves as a level offset and not as a
            // mode number: 8 stored and row 3 give level 11. With nothing stored, the rows show
            // the first levels.
            const int global = KeyValueStore::current().getInt(keys::kMode, 0) + n;
            num->text = "Level " + std::to_string(global);
            // Level numbers count from one, so the record is at global - 1. A number outside the
            // content leaves the orders blank, though the row still shows its number.
            orders->text = global >= 1 && global <= static_cast<int>(levels.size())
                               ? levels[static_cast<std::size_t>(global - 1)].objective
                               : "";
        };
    }
    list->bar = scroll->verticalScrollbar;
    Icon play = Icon::Play;
    // One advert button serves the whole list. It is a child of the rows' container, so it scrolls
    // with them, and it stays hidden until the list component places it.
    Button* reward = ui::button(rows, "rewardedButton", at({0.5f, 0.5f}, {0, 0}, {150, 42}),
                                "Unlock", rgb(0x6a4fd1), &play);
    makeRewardedButton(*reward, kRewardLevel);
    obj(reward)->setActive(false);
    list->rewardedButton = obj(reward);

    auto* orders = ui::panel(panel, "objectivePanel", at({1, 0.5f}, {-60, 40}, {470, 300}), kCard);
    // The pivot is on the right edge, so the panel keeps 60 clear of the screen's side.
    orders->rectTransform()->pivot = {1, 0.5f};
    orders->raycastTarget = false;
    ui::label(obj(orders), "Title", at({0.5f, 1}, {0, -30}, {430, 40}), "Orders", 28, kGold)->bold =
        true;
    for (std::size_t i = 0; i < 3; ++i) {
        // The three lines stand at y -90, -156 and -222 and start empty.
        list->levelObj[i] = ui::label(obj(orders), "levelObj" + std::to_string(i + 1),
                                      at({0.5f, 1}, {0, -90.0f - 66.0f * float(i)}, {420, 60}), "",
                                      21, colors::white, TextAnchor::MiddleLeft);
    }
    list->levelObj1 = {"Pick an open level from the list."};
    list->levelObj2 = {"Destroy the level's targets before the clock runs out."};
    list->levelObj3 = {"Every kill pays coins; a won level pays more."};
    auto* scrollLabel =
        ui::label(panel, "sliderVal", at({0, 0.5f}, {740, -250}, {60, 30}), "0", 18, kMuted);
    list->sliderVal = scrollLabel;
    // The new scroll value is ignored here; the list component has the bar from above and can read
    // it there.
    scroll->verticalScrollbar->onValueChanged.addListener([list](float) { list->setLevlStExt(); });

    Button* start = wired(ui::button(panel, "startmission", at({1, 0}, {-60, 90}, {470, 90}),
                                     "START MISSION", kGreen, &play),
                          [list] { list->playbutton(); });
    // Hidden at first, so a mission cannot be started from here before the list component shows
    // the button.
    obj(start)->setActive(false);
    list->startmission = obj(start);
    list->levelseltut =
        guide(panel, "levelseltut", {260, -200}, "Pick level 1, then start the mission");

    // The panel is hidden after its rows, hints and buttons exist; opening it later is what lets
    // the rows' OnShown callbacks pick up the current mode.
    panel->setActive(false);
    backRoute(b, panel, back);
}

}  // namespace kes::menuscene
