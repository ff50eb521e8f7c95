/*
 * Runs the store command inside the test process, on a save.db in a temporary folder, and checks
 * its exit code, both output streams and the file it leaves. The fixture's run() gives each call
 * fresh streams, while the folder stays the same for the whole test, so a value set by one call is
 * read by the next through the file. Some tests also open the file directly, to prepare it or to
 * check what was written. The exit code is 0 for success, 1 for a key that is not stored and 2 for
 * wrong arguments.
 */
#include "app/StoreCommand.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/TempFolder.h"

namespace kes {
namespace {

struct CommandResult {
    int code;
    std::string out, err;
};

class StoreCommand : public ::testing::Test {
protected:
    StoreCommand() {
        // The sink is set for the whole process, so the destructor clears it again. Log messages
        // are dropped meanwhile; the tests look only at the two streams given to the command.
        Log::setSink([](LogLevel, const std::string&) {});
    }
    ~StoreCommand() override { Log::setSink({}); }

    CommandResult run(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int code = runStoreCommand(args, folder.path(), out, err);
        return {code, out.str(), err.str()};
    }
    std::filesystem::path file() const { return folder / "save.db"; }

    test::TempFolder folder;
};

TEST_F(StoreCommand, SetInfersTheTypeUnlessOneIsGiven) {
    struct Case {
        std::vector<std::string> args;  // after "set KEY"
        const char* type;
        std::string printed;
    };
    // Text that is wholly a number becomes an int if it fits 32 bits and a float otherwise.
    // 2147483648 is one above the largest int, and as a power of two a float holds it exactly.
    // "+7" comes back as "7", so the value is kept and not its spelling. "nan" and "12abc" stay
    // text, and a type given after the value overrides the guess.
    const Case cases[] = {
        {{"42"}, "int", "42"},
        {{"-2147483648"}, "int", "-2147483648"},
        {{"+7"}, "int", "7"},
        {{"2147483648"}, "float", "2147483648"},
        {{"0.1"}, "float", "0.1"},
        {{"1e3"}, "float", "1000"},
        {{"true"}, "text", "true"},
        {{"nan"}, "text", "nan"},
        {{"12abc"}, "text", "12abc"},
        {{""}, "text", ""},
        {{"5/14/2024 3:07:09 PM"}, "text", "5/14/2024 3:07:09 PM"},
        {{"42", "text"}, "text", "42"},
        {{"42", "float"}, "float", "42"},
        {{"-3", "int"}, "int", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // The same key serves each case, so a set must replace the type of the earlier value as
        // well as the value.
        std::vector<std::string> args = {"set", "k"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandResult set = run(args);
        ASSERT_EQ(set.code, 0) << set.err;
        EXPECT_EQ(set.out, "");

        const CommandResult get = run({"get", "k"});
        EXPECT_EQ(get.code, 0);
        EXPECT_EQ(get.out, c.printed + "\n");
        // get prints the bare value, which looks the same for 42 as int, float or text. Only dump
        // tells the type.
        const auto dumped = nlohmann::json::parse(run({"dump"}).out);
        EXPECT_EQ(dumped["k"]["type"], c.type);
    }
}

TEST_F(StoreCommand, SetWritesThroughToTheStoreFile) {
    ASSERT_EQ(run({"set", "score", "1500"}).code, 0);
    ASSERT_EQ(run({"set", "VolumnValue", "0.5"}).code, 0);
    auto store = KeyValueStore::open(file());
    EXPECT_EQ(store->getInt("score"), 1500);
    // 0.5 has an exact binary form, so plain equality is sound here.
    EXPECT_EQ(store->getFloat("VolumnValue"), 0.5f);
}

TEST_F(StoreCommand, DumpPrintsOneObjectOfTypedValues) {
    {
        // The inner block closes this store before the command opens the same file.
        auto store = KeyValueStore::open(file());
        store->setInt("score", 1500);
        store->setFloat("MusiceValue", 0.1f);
        store->setString("Customized1", "true");
        // These bytes are not valid UTF-8. The dump must still parse as JSON, so below only the
        // type of this entry is checked and not its text.
        store->setString("odd", "\xff\xfe");
    }
    const CommandResult r = run({"dump"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto dumped = nlohmann::json::parse(r.out);
    EXPECT_EQ(dumped.size(), 4u);
    EXPECT_EQ(dumped["score"], (nlohmann::json{{"type", "int"}, {"value", 1500}}));
    // The stored value is the float nearest to 0.1. Widened to a double as it stands it would be
    // about 0.1000000015 and differ from 0.1, so the dump has to print the short form.
    EXPECT_EQ(dumped["MusiceValue"], (nlohmann::json{{"type", "float"}, {"value", 0.1}}));
    EXPECT_EQ(dumped["Customized1"], (nlohmann::json{{"type", "text"}, {"value", "true"}}));
    EXPECT_EQ(dumped["odd"]["type"], "text");
}

TEST_F(StoreCommand, ReadingANewFolderPrintsNothingStoredAndCreatesNothing) {
    const CommandResult dump = run({"dump"});
    EXPECT_EQ(dump.code, 0);
    EXPECT_EQ(nlohmann::json::parse(dump.out), nlohmann::json::object());
    const CommandResult get = run({"get", "score"});
    // A missing key has a code of its own, so a calling script can tell it from wrong usage, which
    // gives 2.
    EXPECT_EQ(get.code, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_NE(get.err.find("score"), std::string::npos);
    // Opening a store for writing would create the file, so both reading commands must manage
    // without it.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(StoreCommand, WrongArgumentsPrintUsage) {
    // The last four have the right number of arguments and a known type but a value that does not
    // suit it: a fraction, a number beyond 32 bits, a word and an infinity. With a type given, the
    // command refuses such a value and does not fall back to text.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"list"},
        {"dump", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"set", "k"},
        {"set", "k", "1", "int", "more"},
        {"set", "k", "1", "bool"},
        {"set", "k", "1.5", "int"},
        {"set", "k", "99999999999", "int"},
        {"set", "k", "abc", "float"},
        {"set", "k", "inf", "float"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.empty() ? "(none)" : args[0] + " ...");
        const CommandResult r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: kestrovane store"), std::string::npos) << r.err;
    }
    // The refused set commands must not have created a store either.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(StoreCommand, ADamagedFileIsReportedAndKept) {
    // 5000 equal bytes are no database, so the store cannot be opened as it stands.
    test::writeBytes(file(), std::string(5000, '#'));
    const CommandResult r = run({"set", "score", "10"});
    // The set still succeeds: the damaged file is moved aside, a new one takes its place, and the
    // error stream tells of it.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename().string().starts_with("save.db.damaged-")) {
            ++asideCount;
            // The file set aside must hold the old bytes unchanged, so that its owner can still
            // try to recover something from it.
            EXPECT_EQ(test::readBytes(entry.path()), std::string(5000, '#'));
        }
    }
    EXPECT_EQ(asideCount, 1);
    EXPECT_EQ(run({"get", "score"}).out, "10\n");
}

}  // namespace
}  // namespace kes
