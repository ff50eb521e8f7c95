/*
 * Runs the level list of the stored mode. Level keys are global: the mode offset plus a number
 * counted from 1, while levelToUnlock is an index counted from 0 into levels. Picking a level
 * records its global number and marks its entry; playing it loads the next scene after a short
 * wait. The rewarded button is placed again each frame on the first locked level, and checkBtnLock
 * sets each entry's own lock.
 */
#include "menus/myLevelsSelection.h"

#include <cmath>

#include "analytics/Events.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuRules.h"
#include "platform/engine/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"

namespace kes {

myLevelsSelection* myLevelsSelection::instance = nullptr;

namespace {

void setShown(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void setShown(const Ref<GameObject>& o, bool on) {
    setShown(o.get(), on);
}

GameObject* childOf(GameObject* o, int index) {
    if (!o || index >= o->transform().childCount()) return nullptr;
    return &o->transform().child(index)->gameObject();
}

KeyValueStore& store() {
    return KeyValueStore::current();
}

// Takes the global number, so the third level at offset 8 is asked for as 11.
bool levelOpen(int global) {
    return store().getInt(keys::levelKey(global), 0) == 1;
}

}  // namespace

myLevelsSelection::myLevelsSelection() {
    instance = this;
}

myLevelsSelection::~myLevelsSelection() {
    if (instance == this) instance = nullptr;
}

void myLevelsSelection::start() {
    setLevelObjective();
    // Hides all the titles first so that only the stored mode's title remains; offset 16 shows
    // entry 1 and offset 8 shows entry 2.
    for (auto& m : modeName) setShown(m, false);
    const int b = store().getInt(keys::kMode, 0);
    setShown(modeName[static_cast<std::size_t>(menu::modeTitleIndex(b))], true);
}

void myLevelsSelection::onEnable() {
    setRewardedButton();
    setShown(levelseltut, store().getInt(keys::kTutDone, 0) != 1);
    for (auto& e : levels) setShown(childOf(e.get(), 0), false);
}

void myLevelsSelection::update() {
    setRewardedButton();
}

void myLevelsSelection::setLevelObjective() {
    // Hiding and showing again makes the panel go through being shown even if it was already open.
    setShown(objectivePanel, false);
    setShown(objectivePanel, true);
    const std::vector<std::string>* lines[3] = {&levelObj1, &levelObj2, &levelObj3};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* label = levelObj[i].get();
        const auto& from = *lines[i];
        // A level number outside a list leaves that label's text as it was.
        if (label && mlevelNum >= 0 && mlevelNum < static_cast<int>(from.size()))
            label->text = from[static_cast<std::size_t>(mlevelNum)];
    }
}

// Finds the first locked level and moves the rewarded button onto it, or hides the button when no
// level is locked. Only that one level is ever offered, so levels open in order.
void myLevelsSelection::setRewardedButton() {
    const int b = store().getInt(keys::kMode, 0);
    const int count = static_cast<int>(levels.size());
    bool anyLocked = false;
    for (int n = 1; n <= count; ++n)
        if (!levelOpen(b + n)) {
            levelToUnlock = n - 1;
            anyLocked = true;
            break;
        }
    auto* button = rewardedButton.get();
    if (!anyLocked) {
        setShown(button, false);
    } else if (button) {
        if (levelToUnlock != 0) {
            if (auto* anchor = childOf(levels[static_cast<std::size_t>(levelToUnlock)].get(), 2)) {
                // This runs every frame, so the parent is changed only when the target entry has
                // changed.
                if (button->transform().parent() != &anchor->transform())
                    button->transform().setParent(&anchor->transform(), false);
                if (auto* rt = button->getComponent<RectTransform>())
                    rt->anchoredPosition = {0.0f, 0.0f};
            }
            button->setActive(true);
        } else {
            button->setActive(false);
        }
        // The last entry is not offered: with 8 entries, index 7 gives 8 >= 8 and the button is
        // hidden.
        if (levelToUnlock + 1 >= count) button->setActive(false);
    }
    // In the first mode, index 6 means levels 1 to 6 are open and the seventh is the first locked
    // one; that is enough to open the second mode.
    if (b == 0 && levelToUnlock >= 6) store().setInt(keys::modeKey(1), 1);
}

void myLevelsSelection::btnSelectLevel(int levelNum) {
    mlevelNum = levelNum;
    // Stores the global number: level 3 at offset 16 becomes 19.
    Preferences::Instance().setLevel(store().getInt(keys::kMode, 0) + levelNum);
    for (auto& e : levels) setShown(childOf(e.get(), 0), false);
    // levelNum counts from 1, so the entry is one lower; a number outside the list marks nothing.
    if (levelNum >= 1 && levelNum <= static_cast<int>(levels.size()))
        setShown(childOf(levels[static_cast<std::size_t>(levelNum - 1)].get(), 0), true);
    setShown(startmission, true);
    if (auto* menu = MainMenuUI::instance) menu->clicksSound();
}

void myLevelsSelection::playbutton() {
    startSequence(loadLoading());
    if (auto* menu = MainMenuUI::instance) menu->playclickSound();
    store().setInt(keys::kTutDone, 1);
    Analytics::LogEvent(events::kLevelSelection);
}

Sequence myLevelsSelection::loadLoading() {
    // The wait lets playbutton finish its sound, its tutorial flag and its event before the scene
    // changes.
    co_await seconds(0.1);
    engine().scenes().loadScene("Loading");
}

void myLevelsSelection::unlockLevl() {
    const int b = store().getInt(keys::kMode, 0);
    // Turns the index back into a global number: offset 8 and index 3 open level 12.
    store().setInt(keys::levelKey(b + levelToUnlock + 1), 1);
    // checkBtnLock reads its key only when enabled, so hiding and showing the list is what
    // refreshes the entries under it.
    setShown(scrollView, false);
    setShown(scrollView, true);
    setRewardedButton();
}

void myLevelsSelection::setLevlStExt() {
    // Maps a bar value of 0 to 1 onto whole numbers 0 to 7, rounding halves up: 0.5 gives 3.5 and
    // shows 4.
    if (auto* label = sliderVal.get())
        if (auto* b = bar.get())
            label->text = std::to_string(static_cast<int>(std::lround(b->value() * 7.0f)));
}

void checkBtnLock::awake() {
    // Child 0 is the mark that btnSelectLevel shows on the chosen entry, so it starts hidden.
    setShown(childOf(&gameObject(), 0), false);
}

void checkBtnLock::onEnable() {
    // myId counts from 1 within the mode. The offset is read on each enable, so the same entry
    // serves whichever mode is stored.
    const bool open = levelOpen(store().getInt(keys::kMode, 0) + myId);
    if (auto* b = gameObject().getComponent<Button>()) b->interactable = open;
    setShown(childOf(&gameObject(), 1), !open);
}

}  // namespace kes
