#pragma once
// The platform services a run of the game has: analytics into the data folder, remote
// settings from the file named in content/services.json, and the advert manager (with
// its placeholder cards), switched off by --ads off.
#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kes {

class Engine;

struct ServiceSettings {
    std::string analyticsFile = "analytics.jsonl";  // inside the data folder
    // Remote switches: a file (a relative name is looked up in the content folder) or an
    // http(s) address ("remoteSettings", or the older "remoteSettingsFile").
    std::string remoteSettings = "remote_settings.json";
    double interstitialSeconds = 2.0;
    double rewardedSeconds = 5.0;
};

// One parsed services file; a fault throws ContentError with the file, JSON path and fault.
ServiceSettings parseServiceSettings(const nlohmann::json& doc, const std::string& file);
// services.json of a folder; a missing file gives the defaults, a bad one a ContentError.
ServiceSettings loadServiceSettings(const std::filesystem::path& contentFolder);

// Adds the application services, remote settings and advert manager systems and installs
// the analytics sink (none when analytics is off: nothing is written). A bad services.json
// is reported on `err` (file, JSON path, fault) and nothing is added: false.
bool addGameServices(Engine& engine, const std::filesystem::path& dataFolder, bool adsEnabled,
                     std::ostream& err, bool analyticsEnabled = true);

}  // namespace kes
