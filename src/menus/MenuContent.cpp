/*
 * Turns menu.json into a MenuContent. Both the parse and the load entry points go through
 * readMenu, so the same checks apply to a document in memory and to one on disk. menuContent keeps
 * a single loaded copy for its callers.
 */
#include "menus/MenuContent.h"

#include <memory>

#include "platform/content/ContentReader.h"
#include "platform/services/AppServices.h"

namespace kes {

namespace {

// Puts the rejected text in the message so the faulty entry can be found in the file.
std::string address(const ContentNode& n) {
    const std::string a = n.text();
    if (!isOpenableAddress(a)) n.fail("'" + a + "' is not an http or https address");
    return a;
}

MenuContent readMenu(const ContentNode& root) {
    root.object();
    MenuContent m;
    auto a = root["addresses"].object();
    m.developerPage = address(a["developerPage"]);
    m.privacyPolicy = address(a["privacyPolicy"]);
    m.gamePage = address(a["gamePage"]);
    auto s = root["share"].object();
    m.shareSubject = s["subject"].text();
    m.shareBody = s["body"].text();
    // Both lists must hold exactly three entries, which the fixed loop below and the arrays of
    // MenuContent depend on.
    auto modes = root["modes"].array(3, 3);
    auto missions = root["missions"].array(3, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        m.modeNames[i] = modes[i].text();
        m.missionNames[i] = missions[i].text();
    }
    return m;
}

}  // namespace

MenuContent parseMenuContent(const nlohmann::json& doc, const std::string& file) {
    return readContent(doc, file, readMenu);
}

MenuContent loadMenuContent(const std::filesystem::path& dir) {
    MenuContent m;
    readContentFile(dir / "menu.json", [&](const ContentNode& root) { m = readMenu(root); });
    return m;
}

const MenuContent& menuContent() {
    static std::unique_ptr<MenuContent> loaded;
    // The pointer is set only after a load succeeds, so a call that throws leaves it empty and the
    // next call reads the file again.
    if (!loaded) loaded = std::make_unique<MenuContent>(loadMenuContent(contentDir()));
    return *loaded;
}

}  // namespace kes
