// Real game processes on one data folder at the same moment.
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/KeyValueStore.h"
#include "platform/store/TempFolder.h"
#include "support/RunGame.h"

namespace kes {
namespace {

using test::runGame;
using test::RunResult;
using test::TempFolder;

// Two "store set" commands started together on a folder with no save yet: both values
// are there afterwards and nothing was set aside. Before the store created its table
// inside one write transaction, the second process often took the first one's new file
// for damage and moved it away. Many rounds, because the collision is a matter of timing.
TEST(TwoProcesses, ANewFolderOpenedByTwoAtOnceKeepsBothValues) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string dir = "store --data-dir " + folder.path().string() + " set ";
        RunResult first, second;
        std::thread other([&] { first = runGame(dir + "coins 100"); });
        second = runGame(dir + "score 1500");
        other.join();
        ASSERT_EQ(first.code, 0) << first.output;
        ASSERT_EQ(second.code, 0) << second.output;

        auto store = KeyValueStore::open(folder / "save.db");
        EXPECT_EQ(store->getInt("coins"), 100);
        EXPECT_EQ(store->getInt("score"), 1500);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << entry.path() << "\n"
                << first.output << second.output;
    }
}

}  // namespace
}  // namespace kes
