// The menu played end to end through the game's own binary, headless and in a window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/RunGame.h"

namespace kes::test {
namespace {

// Runs the real game as a child process, feeds it a play script and judges the run by its exit
// code and printed output. The parameterised tests do so once per backend, each with a data
// directory of its own that is removed before and after. Progress is seeded by separate runs of
// the game's store command on that directory, so those have to finish before the script run that
// reads them.
struct MenuRun {
    const char* label;
    const char* backend;  // command-line flags
    friend void PrintTo(const MenuRun& r, std::ostream* os) { *os << r.label; }
};

class MenuPlay : public ::testing::TestWithParam<MenuRun> {
protected:
    // The label and process id keep the two backends, and test processes running side by side, out
    // of each other's saves. Clearing the directory here as well covers one left behind by a
    // killed run whose process id has come round again.
    MenuPlay()
        : data(std::filesystem::temp_directory_path() /
               ("kestrovane-menu-" + std::string(GetParam().label) + "-" +
                std::to_string(::getpid()))) {
        std::filesystem::remove_all(data);
    }
    ~MenuPlay() override { std::filesystem::remove_all(data); }
    // The assertion ends just this helper when a write fails; the calling test is marked failed
    // but carries on.
    void storeSet(const std::string& key, const std::string& value) {
        const RunResult r =
            runGame("store set " + key + " " + value + " --data-dir " + data.string());
        ASSERT_EQ(r.code, 0) << r.output;
    }
    // The SDL offscreen driver lets the window run work without a display, and the null OpenAL
    // driver without a sound device. A fixed seed keeps the runs comparable. Variables in `env`
    // are added after these.
    RunResult play(const std::string& script, const std::string& env = "") {
        return runGame(std::string(GetParam().backend) +
                           " --seed 1 --scene DidivarovuDoda --script " +
                           std::string(KESTROVANE_CONTENT_DIR) + "/../scripts/play/" + script +
                           " --data-dir " + data.string(),
                       "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + env);
    }
    std::filesystem::path data;
};

TEST_P(MenuPlay, APlayerBuysJetTwoAndFliesItInLevelTwo) {
#if defined(__SANITIZE_ADDRESS__)
    // Skipping leaves the test before any store write or game run. The headless case still goes
    // ahead under the sanitizer.
    if (std::string(GetParam().label) == "window")
        GTEST_SKIP() << "a level drawn in software under the sanitizers takes minutes; the plain "
                        "build flies it in a window";
#endif
    for (const auto& [k, v] : {std::pair{"1", "1"},
                               {"2", "1"},
                               {"levelUnlock", "2"},
                               {"levelNo1Tut", "1"},
                               {"score", "5000"}})
        storeSet(k, v);
    const RunResult r = play("menu-to-level-two.txt", "KESTROVANE_AUTOPILOT_TRACE=1");
    EXPECT_EQ(r.code, 0) << tail(r.output);
    // Checked besides the exit code, since a game that ended normally before finishing its script
    // could also return 0.
    EXPECT_NE(r.output.find("script passed"), std::string::npos);
    // The jet in the air is the one bought.
    EXPECT_NE(r.output.find(" Jet2 ("), std::string::npos) << tail(r.output);
    // The spaces and bracket match the whole name, so "Jet2" is not found inside "Jet20". Ruling
    // out Jet0 catches a run in which both jets flew.
    EXPECT_EQ(r.output.find(" Jet0 ("), std::string::npos);
}

TEST_P(MenuPlay, EveryBackButtonLeadsBackToTheExitConfirmationAndYesQuits) {
    const RunResult r = play("menu-back-to-exit.txt");
    EXPECT_EQ(r.code, 0) << tail(r.output);
    EXPECT_NE(r.output.find("script passed"), std::string::npos) << tail(r.output);
}

// Headless only: the wheel's turn is twelve seconds of real time in a window.
TEST(MenuRewardsPlay, TheCalendarIsClaimedAndClosedWithEscapeThenTheWheelIsSpun) {
    // There is no fixture here to own the data directory, so the test makes its own name and
    // clears it on both sides of the run.
    const auto data = std::filesystem::temp_directory_path() /
                      ("kestrovane-menu-rewards-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const RunResult r = runGame("--headless --seed 1 --scene DidivarovuDoda --script " +
                                    std::string(KESTROVANE_CONTENT_DIR) +
                                    "/../scripts/play/menu-rewards.txt --data-dir " + data.string(),
                                "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
    std::filesystem::remove_all(data);
    EXPECT_EQ(r.code, 0) << tail(r.output);
    EXPECT_NE(r.output.find("script passed"), std::string::npos) << tail(r.output);
}

// The label becomes the end of the test name, so it must stay within the letters, digits and
// underscores that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Backends, MenuPlay,
                         ::testing::Values(MenuRun{"headless", "--headless"},
                                           MenuRun{"window", "--windowed 1280x720"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace kes::test
