// services.json: the analytics file is a plain file name inside the data folder.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "analytics/GameServices.h"
#include "platform/content/ContentReader.h"

namespace kes {
namespace {

ServiceSettings withAnalyticsFile(const std::string& name) {
    return parseServiceSettings(nlohmann::json{{"analyticsFile", name}}, "services.json");
}

TEST(ServiceSettings, AnAnalyticsFileOutsideTheDataFolderIsRefused) {
    for (const char* name :
         {"../analytics.jsonl", "../../etc/x", "/tmp/analytics.jsonl", "logs/analytics.jsonl",
          "logs\\analytics.jsonl", "..", ".", "", "c:analytics.jsonl"}) {
        SCOPED_TRACE(name);
        try {
            withAnalyticsFile(name);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "services.json");
            EXPECT_EQ(e.jsonPath(), "/analyticsFile");
            EXPECT_NE(e.fault().find("plain file name"), std::string::npos) << e.fault();
        }
    }
}

TEST(ServiceSettings, APlainFileNameIsKept) {
    for (const char* name : {"analytics.jsonl", "run..2.jsonl", ".hidden"})
        EXPECT_EQ(withAnalyticsFile(name).analyticsFile, name);
    EXPECT_EQ(parseServiceSettings(nlohmann::json::object(), "services.json").analyticsFile,
              "analytics.jsonl");
}

TEST(ServiceSettings, AnUnknownMemberIsRefused) {
    try {
        parseServiceSettings(nlohmann::json{{"ads", {{"rewardedSecs", 3}}}}, "services.json");
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.jsonPath(), "/ads/rewardedSecs");
    }
}

}  // namespace
}  // namespace kes
