// services.json: the analytics file is a plain file name inside the data folder, and the
// remote switches come from a file or an http address.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/GameServices.h"
#include "platform/content/ContentReader.h"

namespace kes {
namespace {

ServiceSettings withAnalyticsFile(const std::string& name) {
    // The document holds this one member, so nothing else can be the cause of a refusal. The
    // second argument is the name the error must report as its file.
    return parseServiceSettings(nlohmann::json{{"analyticsFile", name}}, "services.json");
}

TEST(ServiceSettings, AnAnalyticsFileOutsideTheDataFolderIsRefused) {
    // Covers steps upwards, absolute paths, sub-folders with either kind of slash, bare dot names
    // and a drive-like prefix.
    for (const char* name :
         {"../analytics.jsonl", "../../etc/x", "/tmp/analytics.jsonl", "logs/analytics.jsonl",
          "logs\\analytics.jsonl", "..", ".", "", "c:analytics.jsonl"}) {
        SCOPED_TRACE(name);
        try {
            withAnalyticsFile(name);
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // names are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "services.json");
            EXPECT_EQ(e.jsonPath(), "/analyticsFile");
            EXPECT_NE(e.fault().find("plain file name"), std::string::npos) << e.fault();
        }
    }
}

TEST(ServiceSettings, APlainFileNameIsKept) {
    // Dots alone are no ground for refusal: "run..2.jsonl" holds two in a row and ".hidden" starts
    // with one, while the whole names "." and ".." are refused above.
    for (const char* name : {"analytics.jsonl", "run..2.jsonl", ".hidden"})
        EXPECT_EQ(withAnalyticsFile(name).analyticsFile, name);
    EXPECT_EQ(parseServiceSettings(nlohmann::json::object(), "services.json").analyticsFile,
              "analytics.jsonl");
}

TEST(ServiceSettings, AnUnknownMemberIsRefused) {
    try {
        // The nested braces build {"ads": {"rewardedSecs": 3}}, so the check has to reach inside
        // members and report the full path.
        parseServiceSettings(nlohmann::json{{"ads", {{"rewardedSecs", 3}}}}, "services.json");
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.jsonPath(), "/ads/rewardedSecs");
    }
}

TEST(ServiceSettings, TheRemoteSwitchesComeFromAFileOrAnHttpAddress) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kestrovane-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* json;
        const char* source;  // nullptr: refused
    };
    // Both members end up in the one remoteSettings field, and an empty document yields the
    // default file name.
    for (const Case c :
         {Case{"{}", "remote_settings.json"},
          Case{R"({"remoteSettingsFile": "other.json"})", "other.json"},
          Case{R"({"remoteSettings": "https://x.org/s.json"})", "https://x.org/s.json"},
          Case{R"({"remoteSettings": "http://x.org/s.json"})", "http://x.org/s.json"},
          Case{R"({"remoteSettings": "ftp://x.org/s.json"})", nullptr},
          Case{R"({"remoteSettings": ""})", nullptr}}) {
        // The temporary stream truncates the previous case's file and closes at the end of this
        // statement, so the text is on disk before it is loaded.
        std::ofstream(dir / "services.json") << c.json;
        if (c.source) {
            EXPECT_EQ(loadServiceSettings(dir).remoteSettings, c.source) << c.json;
        } else {
            try {
                loadServiceSettings(dir);
                ADD_FAILURE() << "accepted " << c.json;
            } catch (const ContentError& e) {
                EXPECT_EQ(e.jsonPath(), "/remoteSettings") << e.what();
            }
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kes
