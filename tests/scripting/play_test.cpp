// The game played end to end by a script, as a player would play it: a new store,
// level 1 with its tutorial, the autopilot destroying every enemy, Next, level 2.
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

// Plays scripts/play/NAME from level 1 on a new store in `data`, headless, seed 1.
RunResult playFromLevelOne(const std::string& name, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    const std::string script = std::string(KESTROVANE_CONTENT_DIR) + "/../scripts/play/" + name;
    return runGame("--headless --seed 1 --scene DevadiGamePlay --level 1 --script " + script +
                   " --data-dir " + data.string());
}

}  // namespace

TEST(ScriptedPlay, NewPlayerCompletesTheFirstTwoLevelsWithTheAutopilot) {
    const auto data =
        std::filesystem::temp_directory_path() / ("kestrovane-play-" + std::to_string(::getpid()));
    const RunResult r = playFromLevelOne("first-two-levels.txt", data);
    EXPECT_EQ(r.code, 0) << kes::test::tail(r.output);
    EXPECT_NE(r.output.find("script passed"), std::string::npos);
    // The level events reach the analytics file in the data folder.
    std::ifstream events(data / "analytics.jsonl");
    const std::string all((std::istreambuf_iterator<char>(events)),
                          std::istreambuf_iterator<char>());
    const auto complete = all.find("\"level_complete_1\"");
    EXPECT_NE(complete, std::string::npos);
    EXPECT_NE(all.find("\"level_2_start\"", complete), std::string::npos);
    std::filesystem::remove_all(data);
}

// A newcomer wins level 1 from the keyboard alone: the script presses real keys, which go
// through the input map, and never turns the autopilot on or holds an input by its name.
TEST(ScriptedPlay, ANewcomerWinsLevelOneFromTheKeyboard) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("kestrovane-keyboard-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string script =
        std::string(KESTROVANE_CONTENT_DIR) + "/../scripts/play/keyboard-level-1.txt";
    std::ifstream text(script);
    const std::string lines((std::istreambuf_iterator<char>(text)),
                            std::istreambuf_iterator<char>());
    ASSERT_FALSE(lines.empty());
    for (const char* notAKey : {"\nautopilot", "\nhold", "\naxis"})
        EXPECT_EQ(lines.find(notAKey), std::string::npos) << "keys only, not " << notAKey;
    const RunResult r = runGame("--headless --seed 1 --scene DevadiGamePlay --level 1 --script " +
                                script + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << kes::test::tail(r.output);
    EXPECT_NE(r.output.find("script passed"), std::string::npos);
    std::filesystem::remove_all(data);
}

// Every level, 1 to 24, on one new store: each level can be won, reward jets and all.
TEST(ScriptedPlay, TheAutopilotWinsEveryLevelInOneRun) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "two dozen levels take minutes under the sanitizers; the plain build flies them";
#endif
    const auto data = std::filesystem::temp_directory_path() /
                      ("kestrovane-all-levels-" + std::to_string(::getpid()));
    const RunResult r = playFromLevelOne("all-levels.txt", data);
    EXPECT_EQ(r.code, 0) << kes::test::tail(r.output);
    EXPECT_NE(r.output.find("script passed"), std::string::npos);
    std::filesystem::remove_all(data);
}

// What a player can observe, checked by the script language itself: live and dead buttons
// in the tutorial, the complete panel's texts, the coins Next pays, the pause event, the
// view key and the device clock.
TEST(ScriptedPlay, AScriptChecksWhatThePlayerSees) {
    const auto data =
        std::filesystem::temp_directory_path() / ("kestrovane-sees-" + std::to_string(::getpid()));
    const RunResult r = playFromLevelOne("what-a-player-sees.txt", data);
    EXPECT_EQ(r.code, 0) << kes::test::tail(r.output);
    EXPECT_NE(r.output.find("script passed"), std::string::npos);
    std::filesystem::remove_all(data);
}
