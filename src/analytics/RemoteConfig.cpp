/*
 * Brings the remote settings up in a chain: start checks the dependencies, and success leads to
 * initialize and to enabling fireBaseSetup, which waits and then runs its own check. Fetching is
 * separate and happens only on request. Callbacks that touch a component hold a Ref to it and do
 * nothing if it has been destroyed by the time the answer arrives.
 */
#include "analytics/RemoteConfig.h"

#include "analytics/Events.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace kes {

RemoteConfig* RemoteConfig::instance = nullptr;

RemoteConfig::RemoteConfig() {
    instance = this;
}

RemoteConfig::~RemoteConfig() {
    if (instance == this) instance = nullptr;
}

namespace {
void logUnresolved(DependencyStatus status) {
    Log::error("Could not resolve all remote-settings dependencies: ",
               dependencyStatusName(status));
}
}  // namespace

void RemoteConfig::start() {
    auto* remote = RemoteSettings::current();
    if (!remote) {
        // Without a service the chain ends here: nothing is initialised and fireBaseSetup stays
        // disabled.
        dependencyStatus = DependencyStatus::UnavailableOther;
        logUnresolved(dependencyStatus);
        return;
    }
    Ref<RemoteConfig> self(this);
    remote->CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        RemoteConfig* me = self.get();
        if (!me) return;
        me->dependencyStatus = status;
        if (status != DependencyStatus::Available) {
            logUnresolved(status);
            return;
        }
        me->initialize();
        // Initialisation has only been requested at this point, so initialized() may still be
        // false when the setup component is enabled.
        if (auto* setup = me->engine().findObjectOfType<fireBaseSetup>()) setup->setEnabled(true);
    });
}

void RemoteConfig::initialize() {
    auto* remote = RemoteSettings::current();
    if (!remote) return;
    Ref<RemoteConfig> self(this);
    // No defaults: a switch never fetched reads false.
    remote->SetDefaultsAsync({}, [self] {
        if (RemoteConfig* me = self.get()) {
            Log::info("RemoteConfig configured and ready!");
            me->initialized_ = true;
        }
    });
}

void RemoteConfig::FetchDataAsync() {
    auto* remote = RemoteSettings::current();
    if (!remote) return;
    Log::info("Fetching data...");
    // Captures nothing, so the outcome is logged even if this component is destroyed during the
    // fetch.
    remote->FetchAndActivate([](const RemoteSettings::Completion& c) {
        const RemoteFetch& f = c.fetch;
        // Logs a one-line summary first and the detail for the status after it: a throttled fetch
        // writes "Fetch encountered an error." and then the time it is throttled until.
        // Cancellation is a flag apart from the status, so it is tested first.
        if (f.canceled)
            Log::info("Fetch canceled.");
        else if (f.status == FetchStatus::Failure)
            Log::info("Fetch encountered an error.");
        else
            Log::info("Fetch completed successfully!");
        switch (f.status) {
            case FetchStatus::Success:
                // Activated with the fetch, on this same main-loop step.
                Log::info("Remote data loaded and ready (last fetch time ", c.fetchTimeText, ").");
                break;
            case FetchStatus::Failure:
                if (f.reason == FetchFailureReason::Throttled)
                    Log::info("Fetch throttled until ", f.throttledUntil);
                else
                    Log::info("Fetch failed for unknown reason");
                break;
            case FetchStatus::Pending:
                Log::info("Latest Fetch call still pending.");
                break;
        }
    });
}

void RemoteConfig::GetCondition() {
    // Only reports the switch; no banner is shown or hidden here. Before any fetch it logs "Not
    // Show Ads".
    const bool on = RemoteSettings::boolean(switches::kShowBanner);
    Log::info(on ? "Show Ads" : "Not Show Ads");
    Log::info("show_banner: ", on ? "True" : "False");
}

void fireBaseSetup::start() {
    startSequence(checkAfterDelay());
}

Sequence fireBaseSetup::checkAfterDelay() {
    co_await seconds(1.0);
    // Looked up after the wait, so it is the service present at that moment that counts. If there
    // is none or the check fails, app stays null.
    auto* remote = RemoteSettings::current();
    if (!remote) {
        logUnresolved(DependencyStatus::UnavailableOther);
        co_return;
    }
    Ref<fireBaseSetup> self(this);
    remote->CheckAndFixDependenciesAsync([self, remote](DependencyStatus status) {
        fireBaseSetup* me = self.get();
        if (!me) return;
        if (status == DependencyStatus::Available)
            me->app = remote;
        else
            logUnresolved(status);
    });
}

RemoteConfig* makeRemoteConfig(Engine& engine) {
    auto* obj = engine.createObject("RemoteConfig");
    engine.dontDestroyOnLoad(obj);
    // Disabled at once so that its delay does not begin until RemoteConfig enables it, and added
    // first so that RemoteConfig has it to find.
    obj->addComponent<fireBaseSetup>()->setEnabled(false);
    return obj->addComponent<RemoteConfig>();
}

}  // namespace kes
