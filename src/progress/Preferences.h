#pragma once
// The progress record: a typed view over eight store keys, loaded afresh at every
// Instance() call. Never keep a record and save it later: it would write a stale coin
// balance back over coins added by key in the meantime.
namespace kes {

class Preferences {
public:
    // Starting values of a new record, before it loads.
    int _level = 1;
    int _levelUnlock = 1;
    int _score = 0;
    int _rateUs = 1;
    int _SwordSelected = 1;
    int _Sword1Unlock = 0;
    int _Sword2Unlock = 0;
    int _control = 1;

    // A new record loaded from KeyValueStore::current().
    static Preferences Instance();

    // Reads the eight keys into the fields; a missing key gives the field's default.
    void Load();
    // Writes the eight fields to their keys, then flushes the store.
    void Save();

    int Level() const { return _level; }
    // Stores the field, then Save().
    void setLevel(int level);
    int LevelUnlock() const { return _levelUnlock; }
    // Stores the field, then Save().
    void setLevelUnlock(int levelUnlock);

    // The selected jet, straight from the store (not a field of the record).
    static int GetCurrentPlayer();
    // Writes the selected jet straight to the store, with no flush.
    static void SetCurrentPlayer(int index);
};

}  // namespace kes
