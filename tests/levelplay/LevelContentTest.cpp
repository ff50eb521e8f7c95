/*
 * Loads the game's content files and checks both sides of the loader: the shipped data is accepted
 * and consistent, and damaged data is refused with an error that tells where the fault lies. The
 * damaged files are made by parsing the shipped ones, changing one thing and writing all three
 * into a temporary folder, so each case differs from good content in a single respect. Every
 * refusal is expected as a ContentError carrying the file, the JSON path and the fault.
 */
#include "levelplay/LevelContent.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/store/TempFolder.h"

namespace kes {
namespace {

TEST(LevelContent, TheShippedContentLoads) {
    const GameContent content = loadGameContent(contentDir());
    // These counts stop the test when they fail, since the code below reads the last level and
    // jets 0 to 11 directly.
    ASSERT_EQ(content.levels.levels.size(), 24u);
    ASSERT_EQ(content.jets.size(), 12u);
    EXPECT_FALSE(content.rewardJets.empty());
    int previousUnits = 0;
    for (const auto& level : content.levels.levels) {
        const int placed =
            static_cast<int>(level.firstWave.units.size() + level.secondWave.units.size());
        // The kill target has to equal the units of both waves together: fewer would end the level
        // with enemies left, more could not be reached.
        EXPECT_EQ(level.killTarget, placed) << "level " << level.number;
        EXPECT_GE(placed, previousUnits) << "difficulty never drops, level " << level.number;
        previousUnits = placed;
        EXPECT_FALSE(level.objective.empty());
        // Either both are present or neither is: a second wave always comes with its own objective
        // text, and no such text stands without a wave.
        EXPECT_EQ(level.hasSecondWave, !level.secondaryObjective.empty());
    }
    EXPECT_TRUE(content.levels.levels.back().hasSecondWave) << "later levels bring a second wave";
    // A jet's index must match its place in the list, so looking a jet up by index and by position
    // gives the same one.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(content.jets[i].index, i);
}

// Each case breaks one thing in a copy of the shipped content.
struct BadCase {
    const char* what;
    const char* file;
    // Changes the parsed document in place before it is written out.
    std::function<void(nlohmann::json&)> breakIt;
    // The exact path expected in the error. For a missing member it names the object that lacks
    // it, as in /levels/7; for an unknown member it names the member itself.
    const char* path;
    // Only a piece of the fault text is compared, so the wording around it may change without
    // breaking the case.
    const char* faultPart;
};

// The parameter is an index into badCases(), so a failing test shows up by number; the text in
// what tells which case it was.
class BadContent : public ::testing::TestWithParam<int> {};

// Built on the first call and shared afterwards, so the size used to create the tests and the
// lookups inside them refer to the same list. The UINT64_MAX cases fit no signed integer: a loader
// that narrowed the value before checking it could turn it into -1 and report the wrong number.
const std::vector<BadCase>& badCases() {
    static const std::vector<BadCase> cases = {
        {"kill target off", "levels.json",
         [](nlohmann::json& j) { j["levels"][2]["killTarget"] = 99; }, "/levels/2/killTarget",
         "differs from the"},
        {"unknown unit", "levels.json",
         [](nlohmann::json& j) { j["levels"][0]["enemies"][1]["type"] = "zeppelin"; },
         "/levels/0/enemies/1/type", "unknown unit type \"zeppelin\""},
        {"environment out of range", "levels.json",
         [](nlohmann::json& j) { j["levels"][5]["environment"] = 3; }, "/levels/5/environment",
         "out of range 0..2"},
        {"missing objective", "levels.json",
         [](nlohmann::json& j) { j["levels"][7].erase("objective"); }, "/levels/7",
         "missing member \"objective\""},
        {"level out of order", "levels.json",
         [](nlohmann::json& j) { j["levels"][3]["number"] = 5; }, "/levels/3/number",
         "stands where level 4 belongs"},
        {"too few levels", "levels.json", [](nlohmann::json& j) { j["levels"].erase(23); },
         "/levels", "exactly 24"},
        {"position not a vector", "levels.json",
         [](nlohmann::json& j) {
             // Two plain numbers in braces become a JSON array of length two, one short of a
             // position.
             j["levels"][1]["spawnPoint"]["position"] = {1, 2};
         },
         "/levels/1/spawnPoint/position", "exactly 3"},
        {"jet price text", "jets.json", [](nlohmann::json& j) { j["jets"][4]["price"] = "cheap"; },
         "/jets/4/price", "whole number"},
        {"eleven jets", "jets.json", [](nlohmann::json& j) { j["jets"].erase(11); }, "/jets",
         "exactly 12"},
        {"misspelt time limit", "levels.json",
         [](nlohmann::json& j) {
             // The right name is removed and a misspelt one put in its place; the error must point
             // at the misspelt member, which is what an editor of the file has to find.
             j["levels"][0].erase("timeLimit");
             j["levels"][0]["timeLimt"] = 60;
         },
         "/levels/0/timeLimt", "unknown member \"timeLimt\""},
        {"unknown tutorial member", "levels.json",
         [](nlohmann::json& j) { j["tutorial"]["jets"] = 1; }, "/tutorial/jets", "unknown member"},
        {"unknown unit member", "levels.json",
         [](nlohmann::json& j) { j["levels"][4]["enemies"][0]["heatlh"] = 10; },
         "/levels/4/enemies/0/heatlh", "unknown member"},
        {"negative kill target", "levels.json",
         [](nlohmann::json& j) { j["levels"][2]["killTarget"] = -3; }, "/levels/2/killTarget",
         "out of range"},
        {"jet price beyond every integer", "jets.json",
         [](nlohmann::json& j) { j["jets"][4]["price"] = UINT64_MAX; }, "/jets/4/price",
         "18446744073709551615 is out of range"},
        {"unknown jet member", "jets.json",
         [](nlohmann::json& j) { j["jets"][3]["flight"]["topSpeed"] = 300; },
         "/jets/3/flight/topSpeed", "unknown member"},
        {"no reward jets", "rewards.json",
         [](nlohmann::json& j) { j["rewardJets"] = nlohmann::json::array(); }, "/rewardJets",
         "at least 1"},
        {"carried reward number beyond every integer", "rewards.json",
         [](nlohmann::json& j) { j["rewardJets"][1]["carType"] = UINT64_MAX; },
         "/rewardJets/1/carType", "out of range"},
        {"jet without weapons", "jets.json",
         [](nlohmann::json& j) { j["jets"][3].erase("weapons"); }, "/jets/3",
         "missing member \"weapons\""},
        {"negative gun rounds", "jets.json",
         [](nlohmann::json& j) { j["jets"][6]["weapons"]["gunRounds"] = -1; },
         "/jets/6/weapons/gunRounds", "out of range 0..100000"},
        {"cockpit far off the jet", "jets.json",
         [](nlohmann::json& j) { j["jets"][2]["cockpitOffset"][1] = 300; },
         "/jets/2/cockpitOffset/1", "more than 20 units"},
        {"reward jet not in the hangar", "rewards.json",
         [](nlohmann::json& j) { j["rewardJets"][0]["Carindex"] = 12; }, "/rewardJets/0/Carindex",
         "out of range 0..11"},
    };
    return cases;
}

TEST_P(BadContent, NamesTheFileThePathAndTheFault) {
    const BadCase& c = badCases()[static_cast<std::size_t>(GetParam())];
    test::TempFolder dir;
    for (const char* name : {"levels.json", "jets.json", "rewards.json"}) {
        auto doc = ContentNode::parseFile(contentDir() / name);
        // Only the file named by the case is changed; the other two are written as shipped, so a
        // fault reported in one of them fails the test.
        if (std::string(name) == c.file) c.breakIt(doc);
        test::writeBytes(dir / name, doc.dump(1));
    }
    try {
        loadGameContent(dir.path());
        // Reached only if loading succeeded. FAIL returns from the test and throws nothing, so the
        // handler below cannot hide it.
        FAIL() << c.what << ": no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), (dir / c.file).string()) << c.what;
        EXPECT_EQ(e.jsonPath(), c.path) << c.what;
        EXPECT_NE(e.fault().find(c.faultPart), std::string::npos) << c.what << ": " << e.what();
        // The path must also appear in the full message, because that may be all that a log shows.
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
    }
}

// The end of the range is exclusive, giving indices 0 to size - 1; a case added to the list
// becomes a test without any change here.
INSTANTIATE_TEST_SUITE_P(LevelContent, BadContent,
                         ::testing::Range(0, static_cast<int>(badCases().size())));

// The folder starts empty, so all three files are absent, and the error must name levels.json.
TEST(LevelContent, AMissingOrBrokenFileIsNamed) {
    test::TempFolder dir;
    try {
        loadGameContent(dir.path());
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), (dir / "levels.json").string());
        EXPECT_EQ(e.fault(), "cannot be read");
    }
    // A document cut off in the middle of an array. The other two files are still absent, so the
    // broken JSON has to be reported ahead of them.
    test::writeBytes(dir / "levels.json", "{\"levels\": [");
    try {
        loadGameContent(dir.path());
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(e.fault().find("not valid JSON"), std::string::npos);
    }
}

}  // namespace
}  // namespace kes
