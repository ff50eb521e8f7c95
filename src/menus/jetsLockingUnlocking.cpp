/*
 * Runs the hangar's browsing and buying. The jet on show is kept both in CurrentJet and under a
 * store key: show writes the two together, then resetJets and initializeSelection redraw from the
 * stored one. An open jet also becomes the player's selected jet, while a locked one is only
 * viewed. Each redraw sets islerp, and update then glides the stat bars to the new values.
 */
#include "menus/jetsLockingUnlocking.h"

#include <cmath>
#include <string>

#include "menus/MainMenuUI.h"
#include "menus/MenuRules.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"

namespace kes {

jetsLockingUnlocking* jetsLockingUnlocking::instance = nullptr;

namespace {

void setShown(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

// An index outside the list gives a default value, 0 or an empty string, instead of reading past
// the end.
template <class T>
T at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : T{};
}

}  // namespace

jetsLockingUnlocking::jetsLockingUnlocking() {
    instance = this;
}

jetsLockingUnlocking::~jetsLockingUnlocking() {
    if (instance == this) instance = nullptr;
}

// The first jet is marked open before anything is drawn. The viewed jet goes back to the selected
// one, so a locked jet left on show earlier does not come back.
void jetsLockingUnlocking::start() {
    auto& store = KeyValueStore::current();
    store.setInt(keys::jetKey(0), 1);
    CurrentJet = Preferences::GetCurrentPlayer();
    store.setInt(keys::kCureentJet, CurrentJet);
    initializeSelection();
    resetJets();
}

void jetsLockingUnlocking::onEnable() {
    setShown(jettutial, KeyValueStore::current().getInt(keys::kTutDone, 0) != 1);
}

// Chooses between play and unlock controls from the stored jet, and must run again after either
// that key or the jet's open flag changes.
void jetsLockingUnlocking::initializeSelection() {
    auto& store = KeyValueStore::current();
    const int c = store.getInt(keys::kCureentJet, 0);
    if (store.getInt(keys::jetKey(c), 0) == 1) {
        for (auto& b : unlockButtons) setShown(b, false);
        setShown(playButton, true);
        setShown(priceTextObj, false);
        Preferences::SetCurrentPlayer(c);
    } else {
        for (auto& b : unlockButtons) setShown(b, true);
        setShown(priceTextObj, true);
        if (auto* t = priceText.get()) t->text = std::to_string(at(price, c));
        setShown(playButton, false);
    }
    if (auto* t = jetName.get()) t->text = at(names, c);
    islerp = true;
}

void jetsLockingUnlocking::resetJets() {
    const int c = KeyValueStore::current().getInt(keys::kCureentJet, 0);
    for (auto& j : Jets) setShown(j, false);
    if (c >= 0 && c < static_cast<int>(Jets.size()))
        setShown(Jets[static_cast<std::size_t>(c)], true);
}

void jetsLockingUnlocking::show(int c) {
    CurrentJet = c;
    // Must be stored before the two calls below, which read the key and not CurrentJet.
    KeyValueStore::current().setInt(keys::kCureentJet, CurrentJet);
    resetJets();
    initializeSelection();
    if (auto* menu = MainMenuUI::instance) menu->btnclickSound();
}

void jetsLockingUnlocking::nextJet() {
    show(menu::nextJet(CurrentJet));
}

void jetsLockingUnlocking::priviousJet() {
    show(menu::previousJet(CurrentJet));
}

void jetsLockingUnlocking::unlockWithCoin() {
    auto& store = KeyValueStore::current();
    const int c = store.getInt(keys::kCureentJet, 0);
    const int cost = at(price, c);
    // Having exactly the price is enough: 500 coins buy a jet costing 500 and leave 0.
    if (store.getInt(keys::kScore, 0) < cost) {
        Log::error("not enough coins");
        if (auto* note = notEnoughCoins.get()) {
            // Stops the earlier timer so that a repeated press keeps the note up for its full
            // time.
            stopSequence(notEnoughRun_);
            note->setActive(true);
            notEnoughRun_ = startSequence(hideNotEnough());
        }
        return;
    }
    // The flag has to be set before initializeSelection, which then takes the open branch, shows
    // the play button and selects the jet.
    store.setInt(keys::jetKey(c), 1);
    initializeSelection();
    store.setInt(keys::kScore, store.getInt(keys::kScore, 0) - cost);
}

Sequence jetsLockingUnlocking::hideNotEnough() {
    co_await realSeconds(notEnoughSeconds);
    setShown(notEnoughCoins, false);
}

void jetsLockingUnlocking::update() {
    auto* h = healthSlider.get();
    if (!h) return;
    const int c = CurrentJet;
    const float target = at(health, c);
    // The health bar alone decides whether the glide goes on; the other three move along with it.
    if (islerp && h->value() != target) {
        // Each frame covers half the frame time as a fraction of the remaining gap: at 0.02 s, t
        // is 0.01 and a bar at 0 heading for 80 moves to 0.8.
        const float t = Time::deltaTime() * 0.5f;
        auto glide = [t](const Ref<Slider>& s, float to) {
            if (auto* bar = s.get()) bar->setValue(bar->value() + (to - bar->value()) * t);
        };
        glide(healthSlider, target);
        glide(radrSlider, at(radar, c));
        glide(SpeedSlider, at(speed, c));
        glide(EfficiencySlider, at(efficiency, c));
        // A glide by a fraction never lands exactly: within a thousandth it has arrived.
        if (std::abs(h->value() - target) < 1e-3f) {
            // Writing the exact target lets the equality test at the end succeed and stop the
            // glide; the other bars are set to their targets at the same moment.
            h->setValue(target);
            if (auto* s = radrSlider.get()) s->setValue(at(radar, c));
            if (auto* s = SpeedSlider.get()) s->setValue(at(speed, c));
            if (auto* s = EfficiencySlider.get()) s->setValue(at(efficiency, c));
        }
    }
    if (h->value() == target) islerp = false;
}

}  // namespace kes
