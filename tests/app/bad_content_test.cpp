// Bad content files stop the game before the first scene with exit code 3 and one line
// naming the file, the JSON path and the fault; nothing crashes and nothing is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/RunGame.h"

using kes::test::runGame;
using kes::test::RunResult;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string rather than an error; replaceIn then fails
// because it finds nothing to replace.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `from` must occur in the file: a case that changes nothing would pass for a wrong reason.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readText(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    // Only the first occurrence changes, which is why the cases below expect index 0 in their
    // paths, such as /levels/0/timeLimit.
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

struct BadContentTest : ::testing::Test {
    fs::path dir, content, data;
    // Also called by hand between cases, so it must work on a folder that is already there: it
    // clears what an earlier run left and copies the content afresh. Edits therefore touch the
    // copy and not the real content.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kestrovane-content-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        content = dir / "content";
        data = dir / "data";
        fs::create_directories(content);
        fs::copy(KESTROVANE_CONTENT_DIR, content, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The game runs as its own process and is pointed at the copy through the environment. Two
    // frames are enough, because a fault must stop it before the first scene.
    RunResult run(const std::string& scene) {
        return runGame("--headless --frames 2 --scene " + scene + " --data-dir " + data.string(),
                       "KESTROVANE_CONTENT_DIR=" + content.string());
    }
};

// The control for the test below: the untouched copy has to run with code 0, so that a code of 3
// there can be put down to the edit.
TEST_F(BadContentTest, TheCopiedContentRunsEveryCheckedScene) {
    for (const char* scene : {"boot", "enemies", "DevadiGamePlay"}) {
        const RunResult r = run(scene);
        EXPECT_EQ(r.code, 0) << scene << "\n" << kes::test::tail(r.output);
    }
}

struct Case {
    const char* name;
    const char* scene;
    // Receives the copied content folder and damages one file in it.
    std::function<void(const fs::path& content)> breakIt;
    const char* file;   // the file named in the message
    // Looked for anywhere in the output. A fault at the root is written as ": /: ", since a bare
    // "/" would match any file path.
    const char* path;   // the JSON path named
    const char* fault;  // words of the fault
};

TEST_F(BadContentTest, EachFaultExitsThreeNamingFilePathAndFault) {
    const Case cases[] = {
        {"a number beyond double range", "boot",
         [](const fs::path& c) {
             // Well-formed JSON, but larger than the largest double, about 1.8e308.
             replaceIn(c / "levels.json", "\"timeLimit\": 120", "\"timeLimit\": 1e400");
         },
         "levels.json", "/levels/0/timeLimit", "number too large"},
        {"a misspelt level field", "boot",
         [](const fs::path& c) {
             // The rename leaves timeLimit missing and timeLimt unknown at once; the message has
             // to name the unknown one, which points to the typing error.
             replaceIn(c / "levels.json", "\"timeLimit\": 120", "\"timeLimt\": 120");
         },
         "levels.json", "/levels/0/timeLimt", "unknown member \"timeLimt\""},
        {"a level field written twice", "boot",
         [](const fs::path& c) {
             // Many JSON parsers quietly keep one of two equal keys, so this has to be caught on
             // purpose.
             replaceIn(c / "levels.json", "\"timeLimit\": 120",
                       "\"timeLimit\": 120, \"timeLimit\": 5");
         },
         "levels.json", "/levels/0/timeLimit", "written twice"},
        {"a price that wraps to -1", "boot",
         [](const fs::path& c) {
             // This is 2^64 - 1, which turns into -1 when squeezed into a signed 64-bit integer;
             // the range must be checked before the conversion.
             replaceIn(c / "jets.json", "\"price\": 0", "\"price\": 18446744073709551615");
         },
         "jets.json", "/jets/0/price", "out of range"},
        {"a carried number that wraps to -1", "boot",
         [](const fs::path& c) {
             replaceIn(c / "rewards.json", "\"carlockStatus\": 0",
                       "\"carlockStatus\": 18446744073709551615");
         },
         "rewards.json", "/rewardJets/0/carlockStatus", "out of range"},
        {"a negative price", "boot",
         [](const fs::path& c) { replaceIn(c / "jets.json", "\"price\": 0", "\"price\": -1"); },
         "jets.json", "/jets/0/price", "out of range"},
        {"an unknown jet member", "boot",
         [](const fs::path& c) {
             // The new member lands beside "preset", which sits in the jet's mesh object, hence
             // /jets/0/mesh/paint.
             replaceIn(c / "jets.json", "\"preset\": 0", "\"preset\": 0, \"paint\": 1");
         },
         "jets.json", "/jets/0/mesh/paint", "unknown member \"paint\""},
        {"an empty reward-jet list", "boot",
         [](const fs::path& c) { std::ofstream(c / "rewards.json") << R"({"rewardJets": []})"; },
         "rewards.json", "/rewardJets", "at least 1"},
        {"an unknown reward member", "boot",
         [](const fs::path& c) {
             replaceIn(c / "rewards.json", "\"carType\": 1", "\"carTyp\": 1");
         },
         "rewards.json", "/rewardJets/0/carTyp", "unknown member"},
        {"bad clouds before the enemies scene", "enemies",
         [](const fs::path& c) { std::ofstream(c / "clouds.json") << "{\"field\": "; },
         "clouds.json", ": /field: ", "not valid JSON"},
        {"bad clouds before the gameplay scene", "DevadiGamePlay",
         [](const fs::path& c) { replaceIn(c / "clouds.json", "\"field\"", "\"feild\""); },
         "clouds.json", ": /: ", "missing member \"field\""},
        {"clouds.json a folder", "enemies",
         [](const fs::path& c) {
             // The file has to go first, as a folder cannot be created under a name that a file
             // holds.
             fs::remove(c / "clouds.json");
             fs::create_directory(c / "clouds.json");
         },
         "clouds.json", ": /: ", "is a folder"},
        {"levels.json missing", "boot", [](const fs::path& c) { fs::remove(c / "levels.json"); },
         "levels.json", ": /: ", "cannot be read"},
        {"input.json of the content folder", "boot",
         [](const fs::path& c) {
             std::ofstream(c / "input.json") << R"({"axes": {}, "butons": {}})";
         },
         "input.json", "/butons", "unknown member \"butons\""},
        {"input.json without a control the game reads", "DevadiGamePlay",
         [](const fs::path& c) { replaceIn(c / "input.json", "\"Roll\"", "\"Rol\""); },
         "input.json", "/buttons", "missing button \"Roll\""},
        {"an unknown services member", "boot",
         [](const fs::path& c) { replaceIn(c / "services.json", "\"ads\"", "\"adverts\""); },
         "services.json", "/adverts", "unknown member"},
        {"an analytics file up and out", "boot",
         [](const fs::path& c) {
             // Seen from the data folder this leads to dir/escape, the folder whose absence is
             // checked after each run.
             replaceIn(c / "services.json", "\"analytics.jsonl\"", "\"../escape/a.jsonl\"");
         },
         "services.json", "/analyticsFile", "plain file name"},
        {"an absolute analytics file", "boot",
         [](const fs::path& c) {
             // The parent of the content folder is dir, so the absolute path aims at the same
             // dir/escape as the relative case above.
             replaceIn(c / "services.json", "\"analytics.jsonl\"",
                       "\"" + (c.parent_path() / "escape" / "a.jsonl").string() + "\"");
         },
         "services.json", "/analyticsFile", "plain file name"},
        {"an analytics file in a sub-folder", "boot",
         [](const fs::path& c) {
             replaceIn(c / "services.json", "\"analytics.jsonl\"", "\"logs/a.jsonl\"");
         },
         "services.json", "/analyticsFile", "plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the folders before each case, so that the damage of one case cannot cause the
        // exit code of the next.
        TearDown();
        SetUp();
        c.breakIt(content);
        const RunResult r = run(c.scene);
        EXPECT_EQ(r.code, 3) << kes::test::tail(r.output);
        // The message must hold the full path inside the copy, which also shows that the game read
        // this folder and no other.
        const std::string want = "kestrovane: bad content: " + (content / c.file).string();
        EXPECT_NE(r.output.find(want), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.path), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.fault), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "escape")) << "an analytics folder was made outside";
    }
}

}  // namespace
