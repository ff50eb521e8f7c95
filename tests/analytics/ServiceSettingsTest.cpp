// content/services.json: where the remote switches come from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "analytics/GameServices.h"
#include "platform/content/ContentReader.h"

namespace kes {
namespace {

TEST(ServiceSettings, TheRemoteSwitchesComeFromAFileOrAnHttpAddress) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kestrovane-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* json;
        const char* source;  // nullptr: refused
    };
    for (const Case c :
         {Case{"{}", "remote_settings.json"},
          Case{R"({"remoteSettingsFile": "other.json"})", "other.json"},
          Case{R"({"remoteSettings": "https://x.org/s.json"})", "https://x.org/s.json"},
          Case{R"({"remoteSettings": "http://x.org/s.json"})", "http://x.org/s.json"},
          Case{R"({"remoteSettings": "ftp://x.org/s.json"})", nullptr},
          Case{R"({"remoteSettings": ""})", nullptr}}) {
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
