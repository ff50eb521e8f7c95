// The game's command line, run as a player or a test harness would run it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunGame.h"

using kes::test::runGame;
using kes::test::RunResult;

namespace {

struct CliTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kestrovane-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string script(const std::string& text) {
        const auto path = dir / "play.txt";
        std::ofstream(path) << text;
        return path.string();
    }
    std::string dataDir() const { return "--data-dir " + (dir / "data").string(); }
};

}  // namespace

TEST_F(CliTest, HeadlessRunOfSixHundredFramesExitsCleanly) {
    const RunResult r = runGame("--headless --frames 600 " + dataDir());
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(CliTest, BadArgumentsPrintUsageAndExitTwo) {
    for (const char* args :
         {"--bogus", "--frames", "--frames -3", "--windowed 12", "--level x",
          "--scene no-such-scene --headless", "--fps-cap 0", "--fps-cap x", "--analytics maybe"}) {
        const RunResult r = runGame(std::string(args) + " " + dataDir());
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.output.find("usage: kestrovane"), std::string::npos) << args;
    }
}

TEST_F(CliTest, StoreSetThenGet) {
    EXPECT_EQ(runGame("store set score 5 " + dataDir()).code, 0);
    const RunResult r = runGame("store get score " + dataDir());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output, "5\n");
}

TEST_F(CliTest, ScriptExitCodes) {
    struct Case {
        std::string text;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"wait 0.5\nexpect level == 4\n", 0, "script passed"},
        {"wait 0.5\nexpect level == 5\n", 1, "line 2: expected level == 5, found 4"},
        {"wait 0.5\nleap\n", 2, "line 2: unknown command 'leap'"},
    };
    for (const auto& c : cases) {
        const RunResult r =
            runGame("--headless --level 4 --script " + script(c.text) + " " + dataDir());
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}
