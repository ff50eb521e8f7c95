#pragma once
// The menu's own content (content/menu.json): the three outbound addresses, the share
// texts, the mode titles (in modeName order: offset 0, offset 16, offset 8) and the mission
// card names. Addresses must be http or https; a fault is a ContentError.
#include <array>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kes {

struct MenuContent {
    std::string developerPage, privacyPolicy, gamePage;
    std::string shareSubject, shareBody;
    std::array<std::string, 3> modeNames;
    std::array<std::string, 3> missionNames;
};

MenuContent parseMenuContent(const nlohmann::json& doc, const std::string& file);
// menu.json of a folder.
MenuContent loadMenuContent(const std::filesystem::path& dir);
// The content folder's menu.json, read once; throws ContentError on the first call when bad.
const MenuContent& menuContent();

}  // namespace kes
