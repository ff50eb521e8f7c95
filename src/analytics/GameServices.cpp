/*
 * Turns services.json into checked settings and then sets up the run's services from them. The
 * file is read before the sink or any system is touched, so a content error leaves the engine as
 * it was. Both the parse and load entry points go through readServiceSettings and therefore apply
 * the same checks.
 */
#include "analytics/GameServices.h"

#include "analytics/RemoteConfig.h"
#include "platform/content/ContentReader.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdCardUi.h"
#include "platform/services/AdsManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppServices.h"
#include "platform/services/RemoteSettings.h"
#include "rewards/RewardManager.h"

namespace kes {

namespace {

// The analytics file is written inside the data folder, so it must name a file there and
// nothing else: no folders, no way up and out, no absolute path.
bool isPlainFileName(const std::string& name) {
    // "run.jsonl" passes, while "logs/run.jsonl", "C:run.jsonl" and ".." are refused. Backslash
    // and colon are refused on every platform, so a file is judged alike everywhere.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

ServiceSettings readServiceSettings(const ContentNode& root) {
    root.object();
    ServiceSettings s;
    s.analyticsFile = root.textOr("analyticsFile", s.analyticsFile);
    if (!isPlainFileName(s.analyticsFile))
        root["analyticsFile"].fail("must be a plain file name inside the data folder, not \"" +
                                   s.analyticsFile + "\"");
    s.remoteSettings = root.textOr("remoteSettingsFile", s.remoteSettings);
    // The older key's result serves as the fallback here, so "remoteSettings" wins when both keys
    // are present.
    s.remoteSettings = root.textOr("remoteSettings", s.remoteSettings);
    if (s.remoteSettings.empty()) root["remoteSettings"].fail("must not be empty");
    // Only text containing "://" is treated as an address, so a plain file name skips this test.
    // The prefix match is case-sensitive and must sit at the very start.
    if (s.remoteSettings.find("://") != std::string::npos &&
        s.remoteSettings.rfind("http://", 0) != 0 && s.remoteSettings.rfind("https://", 0) != 0)
        root["remoteSettings"].fail("an address must be http:// or https://");
    if (root.has("ads")) {
        auto ads = root["ads"].object();
        // These fallbacks repeat the defaults in ServiceSettings, which apply when the whole "ads"
        // block is absent; change both together.
        s.interstitialSeconds = ads.numberOr("interstitialSeconds", 2.0f, 0.0f, 60.0f);
        s.rewardedSeconds = ads.numberOr("rewardedSeconds", 5.0f, 0.0f, 60.0f);
    }
    return s;
}

}  // namespace

ServiceSettings parseServiceSettings(const nlohmann::json& doc, const std::string& file) {
    return readContent(doc, file, readServiceSettings);
}

ServiceSettings loadServiceSettings(const std::filesystem::path& contentFolder) {
    const auto file = contentFolder / "services.json";
    std::error_code ec;
    // Only a definite "not there" yields the defaults. If the lookup itself fails, ec is set and
    // control goes on to the read, so the failure does not pass for a missing file.
    if (!std::filesystem::exists(file, ec) && !ec) return ServiceSettings{};
    ServiceSettings s;
    readContentFile(file, [&](const ContentNode& root) { s = readServiceSettings(root); });
    return s;
}

bool addGameServices(Engine& engine, const std::filesystem::path& dataFolder, bool adsEnabled,
                     std::ostream& err, bool analyticsEnabled) {
    ServiceSettings s;
    try {
        s = loadServiceSettings(contentDir());
    } catch (const ContentError& e) {
        err << "kestrovane: bad content: " << e.what() << "\n";
        return false;
    }
    Analytics::setSink(analyticsEnabled
                           ? std::make_shared<JsonLinesAnalyticsSink>(dataFolder / s.analyticsFile)
                           : nullptr);
    // The application services may have been added earlier, in which case the existing system
    // stays.
    if (!engine.system<AppServices>()) engine.addSystem(std::make_unique<AppServices>());
    engine.addSystem(
        std::make_unique<RemoteSettings>(remoteSourceFor(s.remoteSettings, contentDir())));
    auto* ads = engine.addSystem(std::make_unique<AdsManager>(
        AdsManager::Settings{s.interstitialSeconds, s.rewardedSeconds}));
    // With adverts off the manager is still added and wired up; only its enabled flag differs.
    ads->setEnabled(adsEnabled);
    ads->setPresenter(std::make_unique<AdCardUi>(engine));
    payRewardedAdvertsThroughDispatcher(*ads);
    // Comes after RemoteSettings is added, because the component looks for the current service
    // when it starts and gives up if there is none.
    makeRemoteConfig(engine);
    return true;
}

}  // namespace kes
