/*
 * Runs the mode panel and the mission cards on top of the key-value store. Choosing a mode stores
 * its level offset, and progress, locks and buttons are then worked out from the stored keys. The
 * same offset is what the level list reads later, so the store is the link between the panels.
 */
#include "menus/modeSelection.h"

#include <string>

#include "analytics/Events.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuRules.h"
#include "platform/services/AdsManager.h"
#include "platform/services/Analytics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"
#include "progress/StoreKeys.h"

namespace kes {

modeSelection* modeSelection::instance = nullptr;

namespace {

void setShown(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

KeyValueStore& store() {
    return KeyValueStore::current();
}

}  // namespace

modeSelection::modeSelection() {
    instance = this;
}

modeSelection::~modeSelection() {
    // A newer panel may have registered itself already, and its pointer must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

void modeSelection::start() {
    // Opens the first level of each mode, at offsets 0, 8 and 16 plus 1, and the first mode
    // itself, so that each mode has a level to begin with.
    store().setInt(keys::levelKey(1), 1);
    store().setInt(keys::levelKey(9), 1);
    store().setInt(keys::levelKey(17), 1);
    store().setInt(keys::modeKey(0), 1);
    checkModePogress();
}

void modeSelection::onEnable() {
    setShown(modetut, store().getInt(keys::kTutDone, 0) != 1);
    checkModePogress();
}

// Progress is the number of open levels in the stored mode. At offset 8 it looks at levels 9 to
// 16; three open ones set the slider to 3 * 0.125 = 0.375, and eight fill it.
void modeSelection::checkModePogress() {
    const int b = store().getInt(keys::kMode, 0);
    int count = 0;
    for (int i = 1; i <= menu::kLevelsPerMode; ++i)
        if (store().getInt(keys::levelKey(b + i), 0) == 1) ++count;
    currentModeProgress = static_cast<float>(count);
    if (auto* s = progressSlider.get()) s->setValue(static_cast<float>(count) * 0.125f);
    setShown(modeCompleted, count >= 8);
    setLocks();
}

void modeSelection::setLocks() {
    setShown(mode2Lock, store().getInt(keys::modeKey(1), 0) != 1);
    setShown(mode3Lock, store().getInt(keys::modeKey(2), 0) != 1);
}

void modeSelection::modeBtn(int btnId) {
    // Keeps the id within the three-entry arrays used below.
    if (btnId < 0 || btnId > 2) return;
    for (std::size_t i = 0; i < 3; ++i) {
        setShown(bigModes[i], false);
        setShown(modeSelected[i], false);
    }
    // A locked mode can still be picked and viewed; it offers the advert button in place of start.
    const bool open = store().getInt(keys::modeKey(btnId), 0) == 1;
    setShown(startBtn, open);
    setShown(unlockWithAdsBtn, !open);
    setShown(bigModes[static_cast<std::size_t>(btnId)], true);
    setShown(modeSelected[static_cast<std::size_t>(btnId)], true);
    selectedModeId = btnId;
    // Has to be stored before checkModePogress, which reads the offset to know which levels to
    // count.
    store().setInt(keys::kMode, menu::modeOffset(btnId));
    checkModePogress();
}

void modeSelection::unlockMode() {
    store().setInt(keys::modeKey(selectedModeId), 1);
    // Picks the mode again so that the start button replaces the advert button and the lock icon
    // goes.
    modeBtn(selectedModeId);
}

void modeSelection::PlayMode() {
    // The panels are swapped before the advert is requested, so the level list is already in place
    // behind it.
    setShown(modeSelectionPanel, false);
    setShown(levelSelection, true);
    Analytics::LogEvent(events::kModeSelection);
    Analytics::LogEvent(events::modeSelection(store().getInt(keys::kMode, 0)));
    if (auto* ads = AdsManager::current()) ads->ShowInterstialAds();
}

// Shows the picked mission's panel and hides the other two, then records the pick. The level hint
// appears only for the first mission, and only until the tutorial is marked done.
void MissionsSelect::pick(int mission) {
    setShown(Missions1, mission == 1);
    setShown(Missions2, mission == 2);
    setShown(Missions3, mission == 3);
    if (mission == 1 && store().getInt(keys::kTutDone, 0) != 1) setShown(lvlSelTut, true);
    store().setInt(keys::kMission, mission);
    if (auto* menu = MainMenuUI::instance) menu->playclickSound();
    Analytics::LogEvent(events::kModeSelection, events::kParameterHome,
                        events::missionHome(mission));
}

void MissionsSelect::Miss1() {
    pick(1);
}

void MissionsSelect::Miss2() {
    pick(2);
}

void MissionsSelect::Miss3() {
    pick(3);
}

void MissionsSelect::BacktoMission() {
    setShown(Missions1, false);
    setShown(Missions2, false);
    setShown(Missions3, false);
}

}  // namespace kes
