#pragma once
// The remote-settings component of the run: it survives scene loads, readies the
// service when it starts, and fetches and activates the switches when the menu asks.
#include "platform/engine/Component.h"
#include "platform/services/RemoteSettings.h"

namespace kes {

class Engine;

class RemoteConfig : public Component {
public:
    static RemoteConfig* instance;
    // Status of the last dependency check.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool initialized() const { return initialized_; }

    RemoteConfig();
    ~RemoteConfig() override;
    void start() override;
    // Fetches (no cache) and activates; the outcome is logged on the main loop.
    void FetchDataAsync();
    // Reads "show_banner" and logs it.
    void GetCondition();

private:
    void initialize();
    bool initialized_ = false;
};

// Checks the service's dependencies 1 s after it starts and keeps the service in `app`.
// RemoteConfig enables it once the service is initialised.
class fireBaseSetup : public Component {
public:
    RemoteSettings* app = nullptr;
    void start() override;

private:
    Sequence checkAfterDelay();
};

// A kept object carrying the run's RemoteConfig and its (disabled) fireBaseSetup.
RemoteConfig* makeRemoteConfig(Engine& engine);

}  // namespace kes
