// Real game processes on one data folder at the same moment.
#include <sys/wait.h>
#include <unistd.h>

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

// Starts "store set coins 100" and "store set score 1500" on `folder` at the same moment;
// both must exit 0 and both values be in the store afterwards. Returns their output.
std::string setTwoAtOnce(const TempFolder& folder) {
    const std::string dir = "store --data-dir " + folder.path().string() + " set ";
    RunResult first, second;
    std::thread other([&] { first = runGame(dir + "coins 100"); });
    second = runGame(dir + "score 1500");
    other.join();
    EXPECT_EQ(first.code, 0) << first.output;
    EXPECT_EQ(second.code, 0) << second.output;
    auto store = KeyValueStore::open(folder / "save.db");
    EXPECT_EQ(store->getInt("coins"), 100);
    EXPECT_EQ(store->getInt("score"), 1500);
    return first.output + second.output;
}

// Two "store set" commands started together on a folder with no save yet: both values
// are there afterwards and nothing was set aside. Before the store created its table
// inside one write transaction, the second process often took the first one's new file
// for damage and moved it away. Many rounds, because the collision is a matter of timing.
TEST(TwoProcesses, ANewFolderOpenedByTwoAtOnceKeepsBothValues) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string output = setTwoAtOnce(folder);
        if (::testing::Test::HasFailure()) return;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << entry.path() << "\n"
                << output;
    }
}

// Two "store set" commands started together on a damaged save: the damaged bytes are kept
// once, under their own name, and both values are in the one new store. Without one
// process at a time judging and moving the file, the later one took the earlier one's new
// store for the damaged file and moved it away with its value, or failed on it.
TEST(TwoProcesses, ADamagedSaveOpenedByTwoAtOnceIsSetAsideOnceAndKeepsBothValues) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const std::string damaged(3000, 'x');
        test::writeBytes(folder / "save.db", damaged);
        const std::string output = setTwoAtOnce(folder);
        if (::testing::Test::HasFailure()) return;
        int asides = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().find("damaged") == std::string::npos) continue;
            ++asides;
            EXPECT_EQ(test::readBytes(entry.path()), damaged) << entry.path();
        }
        ASSERT_EQ(asides, 1) << output;
    }
}

// A game holds the store; a second game started on the same folder says the save is in
// use and leaves the first one's values alone, though it was told to select a level.
TEST(TwoProcesses, ASecondGameOnTheSameSaveSavesNothing) {
    TempFolder folder;
    const auto file = folder / "save.db";
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        auto store = KeyValueStore::open(file);
        store->setInt("level", 7);
        store->setInt("coins", 100);
        const char ok = store->flush() ? 'y' : 'n';
        char go = 0;
        if (write(ready[1], &ok, 1) != 1 || read(done[0], &go, 1) != 1) _exit(3);
        store->setInt("coins", 150);  // still this game's to save
        _exit(store->flush() ? 0 : 4);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    const RunResult second =
        runGame("--headless --frames 10 --level 3 --data-dir " + folder.path().string());
    const char go = 'g';
    ASSERT_EQ(write(done[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);

    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("in use by another game"), std::string::npos) << second.output;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = KeyValueStore::open(file);
    EXPECT_EQ(store->saving(), KeyValueStore::Saving::Yes);
    EXPECT_EQ(store->getInt("level"), 7);
    EXPECT_EQ(store->getInt("coins"), 150);
}

}  // namespace
}  // namespace kes
