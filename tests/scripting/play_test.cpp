// The game played end to end by a script, as a player would play it: a new store,
// level 1 with its tutorial, the autopilot destroying every enemy, Next, level 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct RunResult {
    int code;
    std::string output;
};

RunResult runGame(const std::string& args) {
    const std::string command = std::string(KESTROVANE_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(ScriptedPlay, NewPlayerCompletesTheFirstTwoLevelsWithTheAutopilot) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("kestrovane-play-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string script =
        std::string(KESTROVANE_CONTENT_DIR) + "/../scripts/play/first-two-levels.txt";
    const RunResult r = runGame("--headless --seed 1 --scene DevadiGamePlay --level 1 --script " +
                                script + " --data-dir " + data.string());
    EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    EXPECT_NE(r.output.find("script passed"), std::string::npos);
    std::filesystem::remove_all(data);
}
