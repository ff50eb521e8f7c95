/*
 * Turns the startup JSON into a plain struct, checking the address and the caption order on the
 * way, and looks up captions by time. captionAt relies on the order that readStartup enforces.
 */
#include "startup/StartupContent.h"

#include "platform/content/ContentReader.h"
#include "platform/services/AppServices.h"

namespace kes {

namespace {

StartupContent readStartup(const ContentNode& root) {
    root.object();
    StartupContent c;
    c.privacyPolicyAddress = root["privacyPolicyAddress"].text();
    std::string why;
    if (!isOpenableAddress(c.privacyPolicyAddress, &why)) root["privacyPolicyAddress"].fail(why);
    auto notice = root["privacyNotice"].object();
    c.noticeTitle = notice["title"].text();
    c.noticeText = notice["text"].text();
    c.noticeLink = notice["link"].text();
    c.noticeAccept = notice["accept"].text();
    auto intro = root["intro"].object();
    c.skipText = intro["skip"].text();
    auto captions = intro["captions"].array(1, 64);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto entry = captions[i].object();
        IntroCaption cap{entry["at"].number(0.0f, 600.0f), entry["text"].text(true)};
        // Equal times pass: 2.0 after 2.0 is accepted, 1.5 after 2.0 fails.
        if (!c.captions.empty() && cap.at < c.captions.back().at)
            entry["at"].fail("captions must be in time order");
        c.captions.push_back(std::move(cap));
    }
    return c;
}

}  // namespace

StartupContent loadStartupContent(const std::filesystem::path& file) {
    StartupContent c;
    readContentFile(file, [&](const ContentNode& root) { c = readStartup(root); });
    return c;
}

const StartupContent& startupContent() {
    // Loaded on the first call; if that load throws, the static stays unset and the next call
    // tries again.
    static const StartupContent content = loadStartupContent(contentDir() / "startup.json");
    return content;
}

std::string captionAt(const std::vector<IntroCaption>& captions, double seconds) {
    std::string shown;
    // The last caption already due wins, so of two with equal times the later entry shows. The
    // small tolerance lets a clock a hair short of the mark count as having reached it.
    for (const auto& c : captions)
        if (seconds + 1e-6 >= c.at) shown = c.text;
    return shown;
}

}  // namespace kes
