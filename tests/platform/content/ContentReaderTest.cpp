// The content reader: every fault, while parsing or while reading values, is a ContentError
// naming the file, the JSON path and what is wrong; nothing else escapes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/content/ContentReader.h"

namespace kes {
namespace {

namespace fs = std::filesystem;

// One broken document and the error it must give. A null read means the fault has to come from the
// text alone, with no value asked for. The path must match exactly, while the fault need only
// contain the given words, so messages can be reworded around them.
struct Fault {
    const char* name;
    const char* json;
    std::function<void(const ContentNode&)> read;
    const char* path;
    const char* fault;  // words the fault holds
};

TEST(ContentReader, EveryFaultNamesItsPlace) {
    // Paths are JSON pointers, where "~" is written "~0" and "/" is written "~1", so the member
    // a/b~c becomes a~1b~0c. The large numbers sit where a careless conversion would hide the
    // fault: 1e400 is beyond the double limit of about 1.8e308, 18446744073709551615 would turn
    // into -1 as a signed 64-bit value, and 4294967296 would wrap to 0 in 32 bits.
    const Fault faults[] = {
        {"a number beyond double range", R"({"a": [1, {"b": 1e400}]})", nullptr, "/a/1/b",
         "number too large"},
        {"broken syntax inside an array", R"({"a": [1, 2, {]})", nullptr, "/a/2", "not valid JSON"},
        {"an empty file", "", nullptr, "", "not valid JSON"},
        {"a member no reader asked for", R"({"a": {"b": 1, "c": 2}})",
         [](const ContentNode& r) { r["a"]["b"].integer(); }, "/a/c", "unknown member \"c\""},
        {"an unknown member in a list entry", R"({"list": [{"x": 1}, {"x": 1, "y": 2}]})",
         [](const ContentNode& r) {
             auto list = r["list"].array();
             // x is read in both entries, which leaves y of the second as the only member nobody
             // asked for.
             for (std::size_t i = 0; i < list.size(); ++i) list[i]["x"].integer();
         },
         "/list/1/y", "unknown member \"y\""},
        {"an unknown member under a skipped parent is named at the parent",
         R"({"keep": 1, "typo": {"deep": 2}})", [](const ContentNode& r) { r["keep"].integer(); },
         "/typo", "unknown member \"typo\""},
        {"a member whose name needs escaping", R"({"a/b~c": 1})", [](const ContentNode&) {},
         "/a~1b~0c", "unknown member \"a/b~c\""},
        {"the largest unsigned integer", R"({"n": 18446744073709551615})",
         [](const ContentNode& r) { r["n"].integer(); }, "/n", "out of range"},
        {"an unsigned integer above a small range", R"({"n": 4294967296})",
         [](const ContentNode& r) { r["n"].integer(0); }, "/n", "out of range"},
        {"a count below zero", R"({"n": -1})", [](const ContentNode& r) { r["n"].integer(0); },
         "/n", "out of range"},
        {"a fraction where a whole number belongs", R"({"n": 3.5})",
         [](const ContentNode& r) { r["n"].integer(); }, "/n", "whole number"},
        {"an entry past the end", R"({"v": [1, 2, 3]})",
         [](const ContentNode& r) { r["v"][std::size_t{5}].number(); }, "/v", "no entry 5"},
        {"a missing member", R"({"a": {}})", [](const ContentNode& r) { r["a"]["b"].text(); }, "/a",
         "missing member \"b\""},
        // The parser would keep the last copy and drop the first without a word.
        {"a member written twice", R"({"a": {"t": 120, "b": 1, "t": 60}})",
         [](const ContentNode& r) { r["a"]["t"].number(); }, "/a/t", "written twice"},
        {"a member written twice in a list entry", R"({"l": [{"x": 1}, {"x": 1, "x": 1}]})",
         nullptr, "/l/1/x", "written twice"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        try {
            // Unknown members can be told only once the callback has returned, since reading a
            // member is what marks it as known. The exception therefore comes out of this call and
            // not out of the reads inside it.
            readContentText(f.json, "test.json", [&](const ContentNode& root) {
                if (f.read) f.read(root);
            });
            // Reached only when nothing was thrown. This failure does not end the test, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "test.json");
            EXPECT_EQ(e.jsonPath(), f.path);
            EXPECT_NE(e.fault().find(f.fault), std::string::npos) << e.fault();
        }
    }
}

TEST(ContentReader, TheSameNameInSeparateObjectsIsNoRepeat) {
    double sum = 0;
    // Repeats are judged within one object, so x may appear again in a nested object or in each
    // list entry. The values 1 to 5 add up to 15 only if every lookup lands on its own x.
    readContentText(R"({"x": 1, "a": {"x": 2, "in": {"x": 3}}, "l": [{"x": 4}, {"x": 5}]})",
                    "test.json", [&](const ContentNode& r) {
                        sum += r["x"].number() + r["a"]["x"].number() + r["a"]["in"]["x"].number();
                        auto l = r["l"].array();
                        for (std::size_t i = 0; i < l.size(); ++i) sum += l[i]["x"].number();
                    });
    EXPECT_EQ(sum, 15);
}

TEST(ContentReader, MembersReadAsATableCountAsRead) {
    std::vector<std::string> names;
    int largest = 0;
    readContentText(R"({"axes": {"b": {"n": 2147483647}, "a": {"n": 0}}})", "test.json",
                    [&](const ContentNode& root) {
                        // Walking the members marks the names b and a as read, so neither is
                        // reported as unknown. What lies inside each node still has to be read, as
                        // n is here. The names arrive in alphabetical order although the text has
                        // b first.
                        for (const auto& [name, node] : root["axes"].members()) {
                            names.push_back(name);
                            // With only a lower bound given, the largest 32-bit int still passes.
                            largest = std::max(largest, node["n"].integer(0));
                        }
                    });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(largest, 2147483647);
}

struct ContentFileTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("kestrovane-reader-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run could otherwise bring old
        // files into this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // Most tests never make this file. The error_code form ignores that, where the plain call
        // would throw.
        fs::permissions(dir / "locked.json", fs::perms::owner_all, ec);
        fs::remove_all(dir);
    }
    // Turns the outcome into text to compare: the fault's words, or "accepted" if nothing was
    // thrown. It also checks on the way that the error names the file asked for. The callback
    // reads nothing, so a document with any member would be refused as well.
    std::string faultOf(const fs::path& file) {
        try {
            readContentFile(file, [](const ContentNode&) {});
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), file.string());
            EXPECT_EQ(e.jsonPath(), "");
            return e.fault();
        }
        return "accepted";
    }
};

TEST_F(ContentFileTest, AFileThatCannotBeReadIsAContentError) {
    fs::create_directory(dir / "folder.json");
    EXPECT_EQ(faultOf(dir / "folder.json"), "is a folder");
    EXPECT_EQ(faultOf(dir / "missing.json"), "cannot be read");
    std::ofstream(dir / "empty.json").close();
    EXPECT_NE(faultOf(dir / "empty.json").find("not valid JSON"), std::string::npos);
}

TEST_F(ContentFileTest, AFileWithoutReadPermissionIsAContentError) {
    // The superuser can open a file whatever its mode, so the expected failure would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    // The text is valid and has no members, so the missing permission is the only thing left to
    // fail on. The temporary stream closes at the end of this statement, before the mode changes.
    std::ofstream(dir / "locked.json") << "{}";
    fs::permissions(dir / "locked.json", fs::perms::none);
    EXPECT_EQ(faultOf(dir / "locked.json"), "cannot be read");
}

TEST_F(ContentFileTest, AGoodFileReadsItsValues) {
    std::ofstream(dir / "good.json") << R"({"name": "Kestrel", "price": 0, "spot": [1, 2, 3]})";
    std::string name;
    // Starts at -1 so that the 0 read from the file can be told from a value never set. That 0
    // also shows the lower bound of integer(0) is inclusive.
    int price = -1;
    glm::vec3 spot{0.0f};
    // Every member has to be read here, or the reader would reject the leftover one as unknown.
    readContentFile(dir / "good.json", [&](const ContentNode& root) {
        name = root["name"].text();
        price = root["price"].integer(0);
        spot = root["spot"].vec3();
    });
    EXPECT_EQ(name, "Kestrel");
    EXPECT_EQ(price, 0);
    EXPECT_EQ(spot, glm::vec3(1, 2, 3));
}

// The content folder is found beside the binary, in its prefix's share folder, in the
// source tree or where the build installed it; the environment overrides them all.
TEST(ContentFolder, IsFoundBesideTheBinaryInTheShareFolderOrWhereTheEnvironmentSays) {
    const fs::path root = fs::temp_directory_path() / ("kes-content-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Makes a folder count as a content folder by putting levels.json in it. Until that is done to
    // a candidate, the search must pass it over.
    auto holding = [&](const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / "levels.json") << "{}";
        return dir;
    };
    const fs::path unpacked = root / "game";
    const fs::path prefix = root / "prefix";
    const fs::path installed = holding(root / "elsewhere" / "share" / "kestrovane" / "content");
    const fs::path source = root / "source" / "content";
    fs::create_directories(unpacked);
    fs::create_directories(prefix / "bin");
    // The environment's folder is returned as given: this test never creates it, and the installed
    // folder already qualifies.
    EXPECT_EQ(findContentDir("/from/env", unpacked, installed, source), "/from/env");
    EXPECT_EQ(findContentDir("", prefix / "bin", installed, source), installed)
        << "nothing nearer: the installed folder";
    holding(source);
    EXPECT_EQ(findContentDir(nullptr, prefix / "bin", installed, source), source)
        << "a build reads the source tree before an older installed copy";
    // The binary's folder is prefix/bin, so this one is reached by going up to the prefix and down
    // into share. It wins over both the source tree and the installed copy, which qualify by now.
    holding(prefix / "share" / "kestrovane" / "content");
    EXPECT_EQ(findContentDir(nullptr, prefix / "bin", installed, source),
              prefix / "share" / "kestrovane" / "content");
    // The remaining case, a game unpacked into one folder with its content right next to the
    // binary.
    holding(unpacked / "content");
    EXPECT_EQ(findContentDir(nullptr, unpacked, installed, source), unpacked / "content");
    fs::remove_all(root);
}

}  // namespace
}  // namespace kes
