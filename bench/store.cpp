// The save store's hot paths: game code reads and writes keys every frame, and every
// progress-record change flushes to disk at once.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/store/KeyValueStore.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"

namespace {

using kes::KeyValueStore;
namespace keys = kes::keys;

// A store holding about as many keys as a well-played save.
std::unique_ptr<KeyValueStore> playedStore(std::unique_ptr<KeyValueStore> store) {
    // Level keys count from 1, jet keys from 0. With four keys for each of the 11 control slots
    // and the score, this makes 24 + 12 + 44 + 1 = 81 writes.
    for (int i = 0; i < 24; ++i) store->setInt(keys::levelKey(i + 1), 1);
    for (int i = 0; i < 12; ++i) store->setInt(keys::jetKey(i), 1);
    for (int slot = 1; slot <= 11; ++slot) {
        const auto name = keys::kControlSlots[slot - 1];
        store->setString(keys::customizedKey(slot), keys::kCustomizedOn);
        store->setFloat(keys::slotXKey(name), 100.0f);
        store->setFloat(keys::slotYKey(name), 200.0f);
        store->setFloat(keys::slotZKey(name), 0.0f);
    }
    store->setInt(keys::kScore, 1500);
    // Flushed here, so that the timed loops do not pay for the filling.
    store->flush();
    return store;
}

class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer of our
        // own. If it fails, path_ stays empty and the destructor removes nothing.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kes-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
};

void BM_CachedKeyRead(benchmark::State& state) {
    auto store = playedStore(KeyValueStore::inMemory());
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(keys::kScore));
}
BENCHMARK(BM_CachedKeyRead);

void BM_CachedKeyWrite(benchmark::State& state) {
    auto store = playedStore(KeyValueStore::inMemory());
    int coins = 0;
    // The value changes on each pass, so no write repeats the one before it.
    for (auto _ : state) store->setInt(keys::kScore, ++coins);
}
BENCHMARK(BM_CachedKeyWrite);

void BM_FlushTwentyChangedKeys(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first and its file is no longer in use
    // when the folder is deleted.
    TempFolder folder;
    auto store = playedStore(KeyValueStore::open(folder.path_ / "save.db"));
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The rising round number gives all twenty keys a value other than the previous round's;
        // round 2 writes 2 over 1.
        for (int i = 0; i < 20; ++i) store->setInt(keys::levelKey(i + 1), round);
        if (!store->flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushTwentyChangedKeys);

// Load the record, set one property: eight reads, eight writes and a flush to disk.
void BM_PreferencesLevelWriteWithFlush(benchmark::State& state) {
    TempFolder folder;
    auto store = playedStore(KeyValueStore::open(folder.path_ / "save.db"));
    // No return is needed: once the state is marked as skipped, the loop below runs no iterations.
    if (!store->isPersistent()) state.SkipWithError("no store file");
    int level = 0;
    // The mask keeps the level within 1 to 8 and makes it differ from the one before: the passes
    // write 2, 3, up to 8, then 1 and 2 again.
    for (auto _ : state) kes::Preferences::Instance().setLevel(1 + (++level & 7));
}
BENCHMARK(BM_PreferencesLevelWriteWithFlush);

}  // namespace
