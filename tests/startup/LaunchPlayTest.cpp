// First and later launches played end to end by the real binary, from the boot scene to
// the menu, as a player would meet them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunGame.h"

using kes::test::runGame;
using kes::test::RunResult;

namespace {

class LaunchPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("kestrovane-launch-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
    }
    void TearDown() override { std::filesystem::remove_all(data); }
    RunResult play(const std::string& script, const std::string& extra = "") {
        return runGame("--headless --script " + std::string(KESTROVANE_CONTENT_DIR) +
                       "/../scripts/play/" + script + " --data-dir " + data.string() + " " + extra);
    }
    std::string events() const {
        std::ifstream in(data / "analytics.jsonl");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path data;
};

TEST_F(LaunchPlayTest, ANewPlayerAcceptsTheNoticeSkipsTheIntroAndReachesTheMenu) {
    const RunResult first = play("first-launch.txt");
    ASSERT_EQ(first.code, 0) << kes::test::tail(first.output);
    const std::string logged = events();
    EXPECT_NE(logged.find("\"game_start\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"system_memory"), std::string::npos) << logged;

    const RunResult later = play("later-launch.txt");
    EXPECT_EQ(later.code, 0) << "the second launch goes straight to the intro\n"
                             << kes::test::tail(later.output);
}

// The same first launch in a window (SDL's offscreen driver), drawn and timed for real.
TEST_F(LaunchPlayTest, TheFirstLaunchPlaysTheSameInAWindow) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a real-time windowed run takes minutes under the sanitizers";
#endif
    // A modest frame rate on one raster thread: the script runs on game time either way.
    const RunResult r =
        runGame("--windowed 1280x720 --fps-cap 20 --script " + std::string(KESTROVANE_CONTENT_DIR) +
                    "/../scripts/play/first-launch.txt --data-dir " + data.string(),
                "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=1");
    ASSERT_EQ(r.code, 0) << kes::test::tail(r.output);
    EXPECT_NE(r.output.find("script passed"), std::string::npos);
}

TEST_F(LaunchPlayTest, WithAnalyticsOffNothingIsWritten) {
    const RunResult r = play("first-launch.txt", "--analytics off");
    ASSERT_EQ(r.code, 0) << kes::test::tail(r.output);
    EXPECT_FALSE(std::filesystem::exists(data / "analytics.jsonl"));
}

}  // namespace
