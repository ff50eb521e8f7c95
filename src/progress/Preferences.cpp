/*
 * Copies eight integers between the key-value store and a plain record. Instance() fills a new
 * record through Load(), and each setter changes one field and has Save() write all eight back, so
 * a setter also rewrites the seven values it did not touch. The current player index skips the
 * record and goes straight to the store.
 */
#include "progress/Preferences.h"

#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace kes {

Preferences Preferences::Instance() {
    Preferences record;
    record.Load();
    return record;
}

void Preferences::Load() {
    const KeyValueStore& store = KeyValueStore::current();
    _level = store.getInt(keys::kLevel, keys::kLevelDefault);
    _levelUnlock = store.getInt(keys::kLevelUnlock, keys::kLevelUnlockDefault);
    // The score and the two sword flags have no named default, so they fall back to a literal 0.
    _score = store.getInt(keys::kScore, 0);
    _rateUs = store.getInt(keys::kRateUs, keys::kRateUsDefault);
    _control = store.getInt(keys::kControl, keys::kControlDefault);
    _SwordSelected = store.getInt(keys::kSwordSelected, keys::kSwordSelectedDefault);
    _Sword1Unlock = store.getInt(keys::kSword1Unlock, 0);
    _Sword2Unlock = store.getInt(keys::kSword2Unlock, 0);
}

void Preferences::Save() {
    KeyValueStore& store = KeyValueStore::current();
    store.setInt(keys::kLevel, _level);
    store.setInt(keys::kLevelUnlock, _levelUnlock);
    store.setInt(keys::kScore, _score);
    store.setInt(keys::kRateUs, _rateUs);
    store.setInt(keys::kControl, _control);
    store.setInt(keys::kSwordSelected, _SwordSelected);
    store.setInt(keys::kSword1Unlock, _Sword1Unlock);
    store.setInt(keys::kSword2Unlock, _Sword2Unlock);
    store.flush();
}

void Preferences::setLevel(int level) {
    _level = level;
    Save();
}

void Preferences::setLevelUnlock(int levelUnlock) {
    _levelUnlock = levelUnlock;
    Save();
}

int Preferences::GetCurrentPlayer() {
    return KeyValueStore::current().getInt(keys::kCurrentPlayer, 0);
}

void Preferences::SetCurrentPlayer(int index) {
    KeyValueStore::current().setInt(keys::kCurrentPlayer, index);
}

}  // namespace kes
