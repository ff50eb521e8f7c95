// The gameplay scene run by the game's own binary, as a player or a harness runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/TempFolder.h"

namespace kes {
namespace {

struct RunResult {
    int code;
    std::string output;
};

RunResult runGame(const std::string& env, const std::string& args) {
    const std::string command = env + " " + std::string(KESTROVANE_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(GamePlayCommandLine, TheAutopilotFinishesLevel1AndNextOpensLevel2) {
    test::TempFolder dir;
    const auto script = dir / "play.txt";
    std::ofstream(script) << "scene DevadiGamePlay\n"
                             "wait 4\n"
                             "autopilot on\n"
                             "wait 60\n"
                             "expect levelUnlock == 2\n"
                             "expect LastRewardedCar == 1\n"
                             "press CollectButton\n"
                             "wait 1\n"
                             "press NextButton\n"
                             "wait 5\n"
                             "expect level == 2\n"
                             "expect score >= 800\n";
    const RunResult r = runGame("", "--headless --seed 3 --scene DevadiGamePlay --level 1 --data-dir " +
                                        (dir / "data").string() + " --script " + script.string());
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream events(dir / "data" / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"level_complete_1\""), std::string::npos);
    EXPECT_NE(all.find("\"level_2_start\""), std::string::npos);
}

TEST(GamePlayCommandLine, ABadLevelFileStopsTheGameNamingFilePathAndFault) {
    test::TempFolder dir;
    for (const auto& entry : std::filesystem::directory_iterator(KESTROVANE_CONTENT_DIR))
        std::filesystem::copy(entry.path(), dir / entry.path().filename().string());
    std::string levels = test::readBytes(dir / "levels.json");
    const auto at = levels.find("\"killTarget\": 3");
    ASSERT_NE(at, std::string::npos);
    levels.replace(at, std::string("\"killTarget\": 3").size(), "\"killTarget\": -3");
    test::writeBytes(dir / "levels.json", levels);
    const RunResult r = runGame("KESTROVANE_CONTENT_DIR=" + dir.path().string(),
                                "--headless --frames 5 --scene DevadiGamePlay --data-dir " +
                                    (dir / "data").string());
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find((dir / "levels.json").string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("/levels/0/killTarget"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("out of range"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace kes
