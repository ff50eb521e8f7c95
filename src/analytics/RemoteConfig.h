#pragma once
// The remote-settings component of the run: it survives scene loads, readies the
// service when it starts, and fetches and activates the switches when the menu asks.
#include "platform/engine/Component.h"

namespace kes {

class Engine;

class RemoteConfig : public Component {
public:
    static RemoteConfig* instance;
    // Status of the last dependency check (the service is always available here).
    enum class DependencyStatus {
        Available,
        Unavailable
    } dependencyStatus = DependencyStatus::Unavailable;
    bool initialized() const { return initialized_; }

    RemoteConfig();
    ~RemoteConfig() override;
    void start() override;
    // Fetches (no cache) and activates; the outcome is logged on the main loop.
    void FetchDataAsync();
    // Reads "show_banner" and logs it.
    void GetCondition();

private:
    bool initialized_ = false;
};

// A kept object carrying the run's RemoteConfig.
RemoteConfig* makeRemoteConfig(Engine& engine);

}  // namespace kes
