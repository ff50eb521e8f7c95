#include "analytics/RemoteConfig.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/RemoteSettings.h"

namespace kes {

RemoteConfig* RemoteConfig::instance = nullptr;

RemoteConfig::RemoteConfig() {
    instance = this;
}

RemoteConfig::~RemoteConfig() {
    if (instance == this) instance = nullptr;
}

void RemoteConfig::start() {
    if (!RemoteSettings::current()) {
        dependencyStatus = DependencyStatus::Unavailable;
        Log::error("Could not resolve all remote-settings dependencies: Unavailable");
        return;
    }
    dependencyStatus = DependencyStatus::Available;
    // No defaults are installed: a switch never fetched reads false.
    initialized_ = true;
    Log::info("RemoteConfig configured and ready!");
}

void RemoteConfig::FetchDataAsync() {
    auto* remote = RemoteSettings::current();
    if (!remote) return;
    Log::info("Fetching data...");
    remote->FetchAndActivate([](const RemoteSettings::Completion& c) {
        if (c.fetch.status == FetchStatus::Success) {
            Log::info("Fetch completed successfully!");
            char when[32];
            std::snprintf(when, sizeof when, "%.1f s", c.fetchTime);
            Log::info("Remote data loaded and ready (last fetch time ", when, ").");
        } else if (c.fetch.status == FetchStatus::Pending) {
            Log::info("Latest Fetch call still pending.");
        } else {
            Log::info("Fetch encountered an error.");
            if (c.fetch.reason == FetchFailureReason::Throttled)
                Log::info("Fetch throttled until later");
            else
                Log::info("Fetch failed for unknown reason");
        }
    });
}

void RemoteConfig::GetCondition() {
    const bool on = RemoteSettings::boolean("show_banner");
    Log::info(on ? "Show Ads" : "Not Show Ads");
    Log::info("show_banner: ", on ? "True" : "False");
}

RemoteConfig* makeRemoteConfig(Engine& engine) {
    auto* obj = engine.createObject("RemoteConfig");
    engine.dontDestroyOnLoad(obj);
    return obj->addComponent<RemoteConfig>();
}

}  // namespace kes
