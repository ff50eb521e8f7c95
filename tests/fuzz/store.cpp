// Bytes as a save file: open() either reads it or sets it aside and starts a new store,
// and the store it hands out takes a write.
#include <system_error>

#include "fuzz/FuzzFile.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kes::Log::setEnabled(false);
    const auto folder = kes::fuzz::scratchFolder() / "data";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    const auto file = folder / "save.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto store = kes::KeyValueStore::open(file);
    for (const auto& entry : store->entries()) store->hasKey(entry.key);
    store->setInt("score", 1);
    if (store->isPersistent() && !store->flush()) abort();
    return 0;
}
