// content/startup.json: the shipped file reads, and a bad one is refused by path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/ContentReader.h"
#include "startup/StartupContent.h"

namespace kes {
namespace {

TEST(StartupContent, TheShippedNoticeHasItsTextAPolicyAddressAndTimedCaptions) {
    const StartupContent c = loadStartupContent(contentDir() / "startup.json");
    // rfind with position 0 can match only at the start, so a result of 0 means the address begins
    // with the scheme.
    EXPECT_EQ(c.privacyPolicyAddress.rfind("https://", 0), 0u);
    EXPECT_GT(c.noticeText.size(), 200u) << "real text, not a placeholder";
    ASSERT_FALSE(c.captions.empty());
    // Checking the last caption is enough because the loader refuses captions whose times go
    // backwards, as the next test shows.
    EXPECT_LT(c.captions.back().at, 12.5f) << "every caption shows before the intro ends";
}

TEST(StartupContent, ABadFileIsRefusedWithItsJsonPath) {
    // The process id keeps test runs in parallel from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kestrovane-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "startup.json";
    // The valid remainder of a file, so that a case breaks one thing and the reported path can
    // only be about that.
    const std::string good =
        R"j("privacyNotice": {"title": "t", "text": "x", "link": "l", "accept": "a"},
        "intro": {"skip": "s", "captions": [{"at": 0, "text": "a"}, {"at": 2, "text": "b"}]})j";
    struct Case {
        std::string json, path;
    };
    // A field missing from the notice is reported at the notice object itself. The last case keeps
    // the valid notice by cutting `good` before "intro", then puts a caption at 1 s after one at 3
    // s; the path names the second, index 1.
    const Case cases[] = {
        {R"j({"privacyPolicyAddress": "javascript:alert(1)", )j" + good + "}",
         "/privacyPolicyAddress"},
        {R"j({"privacyPolicyAddress": "file:///etc/passwd", )j" + good + "}",
         "/privacyPolicyAddress"},
        {R"j({"privacyPolicyAddress": "https://x.org", "privacyNotice": {"title": "t"}, )j"
         R"j("intro": {"skip": "s", "captions": []}})j",
         "/privacyNotice"},
        {R"j({"privacyPolicyAddress": "https://x.org", )j" +
             good.substr(0, good.find("\"intro\"")) +
             R"j("intro": {"skip": "s", "captions": [{"at": 3, "text": "a"}, {"at": 1, "text": "b"}]}})j",
         "/intro/captions/1/at"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file.
        std::ofstream(file) << c.json;
        try {
            loadStartupContent(file);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kes
