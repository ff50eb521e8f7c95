// The game's command line, run as a player or a test harness would run it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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
        // A run that was killed may have left its store behind, and old values would change what
        // the tests read.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes to one fixed file, so a second call replaces the first script; run the game on one
    // before asking for another.
    std::string script(const std::string& text) {
        const auto path = dir / "play.txt";
        std::ofstream(path) << text;
        return path.string();
    }
    // Keeps the store and the events of each test inside its own folder, which TearDown removes.
    std::string dataDir() const { return "--data-dir " + (dir / "data").string(); }
};

}  // namespace

TEST_F(CliTest, HeadlessRunOfSixHundredFramesExitsCleanly) {
    const RunResult r = runGame("--headless --frames 600 " + dataDir());
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(CliTest, BadArgumentsPrintUsageAndExitTwo) {
    // "nan" deserves its own case because the usual text-to-number conversions accept it as a
    // valid double.
    for (const char* args :
         {"--bogus", "--frames", "--frames -3", "--windowed 12", "--level x",
          "--scene no-such-scene --headless", "--clock-offset soon", "--clock-offset nan",
          "--fps-cap 0", "--fps-cap x", "--analytics maybe"}) {
        // The data folder comes last, so after a bare "--frames" the next word is "--data-dir",
        // which must not pass as a frame count.
        const RunResult r = runGame(std::string(args) + " " + dataDir());
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.output.find("usage: kestrovane"), std::string::npos) << args;
    }
}

TEST_F(CliTest, StoreSetThenGet) {
    EXPECT_EQ(runGame("store set score 5 " + dataDir()).code, 0);
    // A second process reads the value, so it must have reached the disk when the first one ended.
    const RunResult r = runGame("store get score " + dataDir());
    EXPECT_EQ(r.code, 0);
    // Compared whole, so that nothing but the value and a newline may be printed.
    EXPECT_EQ(r.output, "5\n");
}

TEST_F(CliTest, ScriptExitCodes) {
    struct Case {
        std::string text;
        int code;
        std::string says;
    };
    // All three run at level 4. Expecting 4 passes with 0, expecting 5 is a failed check and gives
    // 1, and an unknown command is a faulty script and gives 2.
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

TEST_F(CliTest, ListScenesPrintsTheRegisteredNames) {
    const RunResult r = runGame("--list-scenes");
    EXPECT_EQ(r.code, 0) << r.output;
    // The newline in each name makes sure that the name ends its line.
    for (const char* scene : {"DevadiGamePlay\n", "range\n", "showcase\n", "enemies\n"})
        EXPECT_NE(r.output.find(scene), std::string::npos) << r.output;
}

TEST_F(CliTest, GlobalOptionsGoBeforeOrAfterTheStoreCommand) {
    EXPECT_EQ(runGame(dataDir() + " store set score 7").code, 0);
    EXPECT_EQ(runGame(dataDir() + " store get score").output, "7\n");
    EXPECT_EQ(runGame("store " + dataDir() + " get score").output, "7\n");
    EXPECT_EQ(runGame("store get score " + dataDir()).output, "7\n");
    // A negative value must be read as the value to store and not as an unknown option.
    EXPECT_EQ(runGame(dataDir() + " store set delta -5").code, 0);
    EXPECT_EQ(runGame(dataDir() + " store get delta").output, "-5\n");
    const RunResult bad = runGame(dataDir() + " store get score --bogus");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("unknown argument '--bogus'"), std::string::npos) << bad.output;
}

TEST_F(CliTest, HelpEndsWithANewlineAndWinsOverLaterArguments) {
    for (const char* args : {"--help", "--help --bogus", "-h store get x"}) {
        const RunResult r = runGame(args);
        EXPECT_EQ(r.code, 0) << args;
        // rfind with position 0 can match only at the very start, so the result 0 means that the
        // output begins with the usage text.
        EXPECT_EQ(r.output.rfind("usage: kestrovane", 0), 0u) << r.output;
        // Must stop the test here, as back() on an empty string is undefined.
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(r.output.back(), '\n');
    }
}

TEST_F(CliTest, CommandLineProblemsAreOneClearLineAndExitTwo) {
    struct Case {
        std::string args;
        std::string says;
    };
    std::filesystem::create_directories(dir / "folder");
    // The name says PNG but the content is text, so the game has to look inside the file to tell
    // that it must not overwrite it.
    std::ofstream(dir / "notes.png") << "a text file";
    const Case cases[] = {
        {"--screenshot /nonexistent/x.png --frames 5", "folder '/nonexistent' does not exist"},
        {"--screenshot " + (dir / "notes.png").string() + " --frames 5",
         "exists and is not a PNG; it is left alone"},
        {"--screenshot " + (dir / "x.txt").string() + " --frames 5", "is not a .png file"},
        {"--screenshot x.png --headless --frames 5", "cannot be used with --headless"},
        {"--screenshot x.png", "--screenshot needs --frames N"},
        {"--headless --script " + (dir / "folder").string(), "is a folder, not a file"},
        {"--headless --script /dev/zero", "is larger than 256 MiB"},
        {"--headless --script " + script("wait 1\nwait nan\n"),
         "line 2: wait needs a number of seconds"},
    };
    for (const auto& c : cases) {
        const RunResult r = runGame(c.args + " " + dataDir());
        EXPECT_EQ(r.code, 2) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
        // Exactly one newline: the message stands alone, without the usage text that bad arguments
        // print.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
    // Reads the file back, since the right message alone would not prove that it was left
    // untouched.
    std::ifstream text(dir / "notes.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}), "a text file");
}

TEST_F(CliTest, ScriptsSeeTheGamesEventsClockAndWidgets) {
    // The level_start seen at first must no longer count after events-since-here, so both
    // expectations hold in one run. The clock then moves by 86400 seconds, which is one day.
    const std::string text =
        "scene DevadiGamePlay\n"
        "wait 1\n"
        "expect-event level_start level=1 once\n"
        "expect-event level_1_start\n"
        "expect-no-event level_end\n"
        "events-since-here\n"
        "expect-no-event level_start\n"
        "clock +86400\n"
        "ui widgets.json\n";
    const RunResult r = runGame("--headless --scene DevadiGamePlay --level 1 --output-dir " +
                                dir.string() + " --dump-ui " + (dir / "end.json").string() +
                                " --script " + script(text) + " " + dataDir());
    EXPECT_EQ(r.code, 0) << kes::test::tail(r.output);
    // An empty JSON list is two bytes long, so more than 2 means that something was written into
    // it.
    EXPECT_TRUE(std::filesystem::file_size(dir / "widgets.json") > 2);
    std::ifstream end(dir / "end.json");
    std::string first;
    // Reads up to the first white space, which is enough to see that the dump starts as a JSON
    // array.
    end >> first;
    EXPECT_EQ(first.substr(0, 1), "[");
}

namespace {

// The analytics events of a data folder without their time stamps.
std::vector<std::string> eventsWithoutTimes(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("\"time\"");
        // Cuts from the key through the comma behind it. In {"time":12,"name":"x"} the key is at 1
        // and the comma at 10, so 10 characters go and {"name":"x"} is left.
        if (at != std::string::npos) line.erase(at, line.find(',', at) - at + 1);
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST_F(CliTest, AGameRecordedInAWindowReplaysHeadlessToTheSameStoreAndEvents) {
    // Played in a window (real frame times), by the keyboard and the mouse.
    const std::string play =
        "scene DevadiGamePlay\n"
        "frames 20\n"
        "keydown Space\nkeydown Left\nframes 25\nkeyup Left\n"
        "mouse 320 200\nmousedown Left\nframes 5\nmouse 340 190\nmouseup Left\n"
        "keydown Up\nframes 30\nkeyup Up\nkeyup Space\nframes 10\n";
    const auto recording = dir / "recording.txt";
    // The offscreen video driver and the null sound driver let the windowed game run on a machine
    // without a display or a sound device.
    const RunResult live = runGame(
        "--windowed 640x360 --ads off --scene DevadiGamePlay --level 1 "
        "--record " +
            recording.string() + " --script " + script(play) + " --dump-ui " +
            (dir / "live.json").string() + " --data-dir " + (dir / "live").string(),
        "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
    ASSERT_EQ(live.code, 0) << kes::test::tail(live.output);
    // Checked after the exit code, so only a run that ended with 0 and reported no window is
    // skipped.
    if (live.output.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no window here";

    std::ifstream in(recording);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto seedAt = text.find("--seed ");
    ASSERT_NE(seedAt, std::string::npos) << text.substr(0, 400);
    // "--seed " is 7 characters long, so the number starts at seedAt + 7 and runs to the next
    // space. With seedAt 10 and that space at 19, the length is 19 - 10 - 7 = 2 digits.
    const std::string seed = text.substr(seedAt + 7, text.find(' ', seedAt + 7) - seedAt - 7);
    EXPECT_NE(text.find("keydown Space\n"), std::string::npos);
    EXPECT_NE(text.find("mousedown Left\n"), std::string::npos);
    // The script plays 20 + 25 + 5 + 30 + 10 = 90 frames in fewer than 20 lines, so the recording
    // must be far more detailed than the script.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 90);

    // Seed, level and ads setting have to match the live run, or the two games would part ways.
    // The replay gets a data folder of its own, so it does not start from the store the live game
    // left.
    const RunResult replay =
        runGame("--headless --ads off --seed " + seed +
                " --scene DevadiGamePlay --level 1 --script " + recording.string() + " --dump-ui " +
                (dir / "replay.json").string() + " --data-dir " + (dir / "replay").string());
    ASSERT_EQ(replay.code, 0) << kes::test::tail(replay.output);

    const RunResult liveStore = runGame("store dump --data-dir " + (dir / "live").string());
    const RunResult replayStore = runGame("store dump --data-dir " + (dir / "replay").string());
    // Guards the comparison below, as two dumps that failed in the same way would also be equal.
    EXPECT_EQ(liveStore.code, 0);
    EXPECT_EQ(liveStore.output, replayStore.output);
    const auto liveEvents = eventsWithoutTimes(dir / "live");
    // A missing events file reads as an empty list, and two empty lists would pass as equal.
    EXPECT_FALSE(liveEvents.empty());
    EXPECT_EQ(liveEvents, eventsWithoutTimes(dir / "replay"));
    // The widgets at the end, markers and HUD texts included, stand as they stood.
    auto read = [](const std::filesystem::path& p) {
        std::ifstream f(p);
        return std::string((std::istreambuf_iterator<char>(f)), {});
    };
    const std::string liveUi = read(dir / "live.json");
    // A missing dump reads as an empty string, so the size is checked before the two are compared.
    EXPECT_GT(liveUi.size(), 100u);
    EXPECT_EQ(liveUi, read(dir / "replay.json"));
}
