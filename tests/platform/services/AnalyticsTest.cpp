/*
 * Checks the path of an event from the static logging calls to whichever sink is set: a memory
 * sink that keeps events for inspection, a file sink that writes JSON lines, or none. The sink is
 * shared by the whole process, so the fixture clears it after each test. The file tests also cover
 * reopening an existing file and a path that cannot be opened.
 */
#include "platform/services/Analytics.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/store/TempFolder.h"

namespace kes {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void TearDown() override { Analytics::setSink(nullptr); }
};

TEST_F(AnalyticsTest, EventsReachTheSinkInOrderWithTypedParameters) {
    auto sink = std::make_shared<MemoryAnalyticsSink>();
    Analytics::setSink(sink);
    Analytics::LogEvent("game_start");
    Analytics::LogEvent("mode_selection", "home", "mode2");
    Analytics::LogEvent(Analytics::EventLevelUp,
                        {{Analytics::ParameterLevel, "3"}, {"mode", "1"}, {"plane", "0"}});
    // The bare 3 is kept as an integer, while the quoted "3" of the event before stays text.
    // Reading the wrong alternative with std::get below would throw.
    Analytics::LogEvent(Analytics::EventLevelStart, {{Analytics::ParameterLevel, 3}});

    ASSERT_EQ(sink->names(), (std::vector<std::string>{"game_start", "mode_selection", "level_up",
                                                       "level_start"}));
    EXPECT_TRUE(sink->events[0].parameters.empty());
    EXPECT_EQ(std::get<std::string>(sink->events[1].parameters[0].value), "mode2");
    EXPECT_EQ(std::get<std::string>(sink->events[2].parameters[0].value), "3")
        << "the level-up event carries text";
    EXPECT_EQ(std::get<int>(sink->events[3].parameters[0].value), 3)
        << "the level-start event carries an integer";
}

TEST_F(AnalyticsTest, WithoutASinkLoggingIsQuiet) {
    EXPECT_NO_THROW(Analytics::LogEvent("level_1_start"));
}

TEST_F(AnalyticsTest, TheFileSinkAppendsOneJsonObjectALine) {
    test::TempFolder dir;
    const auto file = dir.path() / "data" / Analytics::kDefaultFileName;
    {
        Analytics::setSink(std::make_shared<JsonLinesAnalyticsSink>(file));
        Analytics::LogEvent(Analytics::EventLevelEnd, {{Analytics::ParameterLevel, 7}});
        Analytics::LogEvent("level_failed_7");
        // The test keeps no pointer to the sink, so clearing it here lets the first one go before
        // the second opens the same file.
        Analytics::setSink(nullptr);
    }
    // A second run appends to what the first left.
    Analytics::setSink(std::make_shared<JsonLinesAnalyticsSink>(file));
    Analytics::LogEvent("level_no7_pause");
    Analytics::setSink(nullptr);

    std::istringstream lines(test::readBytes(file));
    std::vector<nlohmann::json> events;
    // The parser throws on a partial or joined object, so this loop also proves that each line
    // stands alone.
    for (std::string line; std::getline(lines, line);)
        events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "level_end");
    EXPECT_EQ(events[0]["parameters"]["level"], 7);
    // The JSON library compares 7 and 7.0 as equal, so the integer type needs its own check.
    EXPECT_TRUE(events[0]["parameters"]["level"].is_number_integer());
    EXPECT_EQ(events[1]["event"], "level_failed_7");
    EXPECT_EQ(events[2]["event"], "level_no7_pause");
    EXPECT_TRUE(events[2]["time"].is_string());
}

TEST_F(AnalyticsTest, AnUnwritableFileDropsEventsWithoutFailing) {
    test::TempFolder dir;
    // A folder where the file should be cannot be opened as a file.
    std::filesystem::create_directories(dir.path() / "taken");
    Analytics::setSink(std::make_shared<JsonLinesAnalyticsSink>(dir.path() / "taken"));
    EXPECT_NO_THROW(Analytics::LogEvent("game_start"));
    // Logged a second time to cover a sink whose file has already failed once.
    EXPECT_NO_THROW(Analytics::LogEvent("game_start"));
}

}  // namespace
}  // namespace kes
