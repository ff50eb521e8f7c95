// The reward scripts of scripts/play run by the game's own binary, headless.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/RunGame.h"

namespace kes::test {
namespace {

// Each test gets a data folder of its own, named after the process id and the test, so tests
// running side by side in separate processes can't read each other's store. The path is also what
// links several runs of the game within one test.
class RewardScripts : public ::testing::Test {
protected:
    RewardScripts() {
        dir = std::filesystem::temp_directory_path() /
              ("kestrovane-reward-scripts-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run never reaches the destructor and process ids are reused, so an old store
        // could otherwise turn up in this test.
        std::filesystem::remove_all(dir);
    }
    ~RewardScripts() override { std::filesystem::remove_all(dir); }
    static std::string script(const char* name) {
        return std::string(KESTROVANE_CONTENT_DIR) + "/../scripts/play/" + name;
    }
    std::string dataDir() const { return " --data-dir " + dir.string(); }
    std::filesystem::path dir;
};

TEST_F(RewardScripts, ALotteryDrawIsBoughtAndPaid) {
    // This is a separate process from the one below, so the 1000 coins reach the script through
    // the data folder alone. ASSERT ends the test here, since the script would otherwise start
    // from another balance.
    ASSERT_EQ(runGame("store set score 1000" + dataDir()).code, 0);
    const auto r = runGame("--headless --seed 1 --scene rewards --script " +
                           script("lottery-draw.txt") + dataDir());
    EXPECT_EQ(r.code, 0) << tail(r.output);
}

TEST_F(RewardScripts, TheWheelIsSpunWithTheFreeSpinAndAnAdvertSpin) {
    const auto r = runGame("--headless --seed 1 --scene rewards --script " +
                           script("spin-wheel.txt") + dataDir());
    EXPECT_EQ(r.code, 0) << tail(r.output);
}

// Day by day on the device clock that scripts move: claimed, refused within the day, ready
// the next day.
TEST_F(RewardScripts, TheCalendarPaysOnceADayOnTheDeviceClock) {
    const auto r = runGame("--headless --seed 1 --scene rewards --script " +
                           script("daily-reward.txt") + dataDir());
    EXPECT_EQ(r.code, 0) << tail(r.output);
}

TEST_F(RewardScripts, TheDoubleRewardPaysAndOpensTheNextLevel) {
    const auto r = runGame("--headless --seed 1 --scene DevadiGamePlay --level 1 --script " +
                           script("double-reward.txt") + dataDir());
    EXPECT_EQ(r.code, 0) << tail(r.output);
}

}  // namespace
}  // namespace kes::test
