// The remote-settings component: readiness, each outcome of a fetch as it is logged, and
// switches that were never fetched.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "analytics/Events.h"
#include "analytics/RemoteConfig.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/RemoteSettings.h"

namespace kes {
namespace {

// Answers each fetch with the next scripted result.
class ScriptedSource : public RemoteSource {
public:
    explicit ScriptedSource(RemoteFetch result) : result_(std::move(result)) {}
    // Hands back a copy of the one stored result on each call, so a test may fetch repeatedly and
    // meet the same outcome each time.
    RemoteFetch fetch() override { return result_; }

private:
    RemoteFetch result_;
};

// A network source that answers only when the test lets it.
class GatedSource : public RemoteSource {
public:
    RemoteFetch fetch() override {
        // A unique_lock is needed here because the wait releases the mutex while it sleeps, which
        // lets letThrough take it to set the flag.
        std::unique_lock lock(m_);
        // The predicate covers a gate opened before the fetch began, where the wait returns at
        // once, and spurious wake-ups, where it goes back to sleep.
        cv_.wait(lock, [this] { return open_; });
        RemoteFetch out;
        out.status = FetchStatus::Success;
        out.reason = FetchFailureReason::None;
        out.values = {{switches::kExit, true}};
        return out;
    }
    bool waitsOnNetwork() const override { return true; }
    // Opens the gate for good: open_ is never set back, so later fetches pass straight through.
    void letThrough() {
        {
            std::lock_guard lock(m_);
            open_ = true;
        }
        // Notified after the lock is released, so that the woken thread can take the mutex at
        // once.
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() : backend(engine) {
        Log::setEnabled(true);
        // Errors get an "error: " prefix, so comparing text also compares the level. The sink is
        // set in the constructor body, when lines already exists.
        Log::setSink([this](LogLevel level, const std::string& line) {
            lines.push_back((level == LogLevel::Error ? "error: " : "") + line);
        });
    }
    // The sink captures this fixture, so it is replaced before the members go; a line logged while
    // the engine is torn down would otherwise be pushed into a destroyed vector.
    ~RemoteConfigTest() override { Log::setSink({}); }

    // Puts the service into the engine before the component looks for it, runs three frames so
    // that start-up is over, then drops the start-up lines. The source is handed over for good,
    // and remote stays behind as a plain pointer to the added system.
    RemoteConfig* ready(std::unique_ptr<RemoteSource> source) {
        remote = engine.addSystem(std::make_unique<RemoteSettings>(std::move(source)));
        auto* config = makeRemoteConfig(engine);
        backend.run(3);
        lines.clear();
        return config;
    }
    // The lines logged from here on.
    std::vector<std::string> fetchOnce(RemoteConfig& config) {
        lines.clear();
        config.FetchDataAsync();
        // The outcome is logged during a frame, not inside FetchDataAsync, so one step is needed
        // before the lines are complete.
        backend.step();
        return lines;
    }

    // Declared before backend, which is constructed from it; members are destroyed in reverse
    // order, so the backend also goes first.
    Engine engine;
    HeadlessBackend backend;
    RemoteSettings* remote = nullptr;
    std::vector<std::string> lines;
};

RemoteFetch failure(FetchFailureReason reason) {
    RemoteFetch f;
    f.status = FetchStatus::Failure;
    f.reason = reason;
    // Only a throttled result carries a time, and the throttled case below expects this very text
    // in its log line.
    if (reason == FetchFailureReason::Throttled) f.throttledUntil = "2026-12-24 09:00:00 UTC";
    return f;
}

TEST_F(RemoteConfigTest, StartsReadyWithNoDefaultsAndEnablesTheServiceSetup) {
    remote = engine.addSystem(std::make_unique<RemoteSettings>(
        std::make_unique<ScriptedSource>(failure(FetchFailureReason::Error))));
    auto* config = makeRemoteConfig(engine);
    auto* setup = config->getComponent<fireBaseSetup>();
    EXPECT_FALSE(setup->enabled()) << "enabled once the service is initialised";
    backend.run(3);
    EXPECT_EQ(config->dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(config->initialized());
    EXPECT_EQ(lines, std::vector<std::string>{"RemoteConfig configured and ready!"});
    EXPECT_TRUE(setup->enabled());
    EXPECT_EQ(setup->app, nullptr);
    backend.run(65);  // its own check, 1 s after it starts
    EXPECT_EQ(setup->app, remote);
    // The component survives scene loads.
    engine.scenes().registerScene("Other", [](Engine&) {});
    engine.scenes().loadScene("Other");
    backend.step();
    EXPECT_EQ(RemoteConfig::instance, config);
}

TEST_F(RemoteConfigTest, WithoutTheServiceItSaysTheDependenciesCouldNotBeResolved) {
    // No RemoteSettings system is added here, which is what makes the dependency check fail.
    auto* config = makeRemoteConfig(engine);
    backend.run(3);
    EXPECT_FALSE(config->initialized());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "error: Could not resolve all remote-settings dependencies: UnavailableOther");
    config->FetchDataAsync();  // nothing to ask: quietly skipped
    backend.step();
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(RemoteConfigTest, EachOutcomeOfAFetchIsLoggedAsItHappened) {
    RemoteFetch success;
    success.status = FetchStatus::Success;
    success.reason = FetchFailureReason::None;
    success.values = {{switches::kPauseHome, true}};
    // Stays a Failure with reason Error and only adds the flag: the log must then say "Fetch
    // canceled." in place of the error line, yet still give the reason line.
    RemoteFetch canceled = failure(FetchFailureReason::Error);
    canceled.canceled = true;
    struct Case {
        const char* what;
        RemoteFetch result;
        // Expected beginnings of the logged lines, not whole lines.
        std::vector<std::string> lines;
        bool pauseHomeOn;
    };
    const std::vector<Case> cases = {
        {"success",
         success,
         {"Fetching data...", "Fetch completed successfully!",
          "Remote data loaded and ready (last fetch time "},
         true},
        {"error",
         failure(FetchFailureReason::Error),
         {"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"},
         false},
        {"throttled",
         failure(FetchFailureReason::Throttled),
         {"Fetching data...", "Fetch encountered an error.",
          "Fetch throttled until 2026-12-24 09:00:00 UTC"},
         false},
        {"canceled",
         canceled,
         {"Fetching data...", "Fetch canceled.", "Fetch failed for unknown reason"},
         false},
    };
    for (const auto& c : cases) {
        // Each case gets its own engine, or the switch turned on by the success case could still
        // be on in the failures after it. The fixture's sink still collects the lines, because it
        // is set on Log and not on an engine.
        Engine fresh;
        HeadlessBackend step(fresh);
        auto* settings = fresh.addSystem(
            std::make_unique<RemoteSettings>(std::make_unique<ScriptedSource>(c.result)));
        auto* config = makeRemoteConfig(fresh);
        step.run(3);
        lines.clear();
        config->FetchDataAsync();
        // Before any frame runs only the request itself is logged; the outcome must wait for the
        // step below.
        EXPECT_EQ(lines, std::vector<std::string>{"Fetching data..."}) << c.what;
        step.step();
        // Stops the test on a mismatch, since the loop indexes both lists by the same i.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
        // Each line is cut to the length of the expected text before comparing, because the
        // success line goes on with a fetch time that differs from run to run.
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].substr(0, c.lines[i].size()), c.lines[i]) << c.what;
        EXPECT_EQ(settings->GetBool(switches::kPauseHome), c.pauseHomeOn) << c.what;
    }
}

TEST_F(RemoteConfigTest, AFetchAskedWhileANetworkFetchIsOutIsStillPending) {
    auto gated = std::make_unique<GatedSource>();
    // Taken before the move, as the test must still reach the gate once the service owns the
    // source.
    GatedSource* gate = gated.get();
    auto* config = ready(std::move(gated));
    config->FetchDataAsync();
    backend.step();
    EXPECT_EQ(lines, std::vector<std::string>{"Fetching data..."}) << "the frame does not wait";
    // The second request ends within its own frame: it counts as completed, with a note that the
    // earlier one is still pending, and no value has arrived.
    const auto second = fetchOnce(*config);
    EXPECT_EQ(second, (std::vector<std::string>{"Fetching data...", "Fetch completed successfully!",
                                                "Latest Fetch call still pending."}));
    EXPECT_FALSE(RemoteSettings::boolean(switches::kExit));
    // The gate must open before the wait below, or the fetch would sleep on open_ and the wait
    // would never end.
    gate->letThrough();
    remote->waitForNetworkFetch();
    lines.clear();
    // The finished fetch is reported on the next frame, which is also when its values are checked.
    backend.step();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Fetch completed successfully!");
    EXPECT_TRUE(RemoteSettings::boolean(switches::kExit));
}

TEST_F(RemoteConfigTest, ASwitchNeverFetchedReadsFalseAndGetConditionSaysSo) {
    auto* config = ready(std::make_unique<ScriptedSource>(failure(FetchFailureReason::Error)));
    for (const char* key : switches::kAll) EXPECT_FALSE(RemoteSettings::boolean(key)) << key;
    fetchOnce(*config);  // a failed fetch, as on a first run offline
    for (const char* key : switches::kAll) EXPECT_FALSE(RemoteSettings::boolean(key)) << key;
    lines.clear();
    config->GetCondition();
    EXPECT_EQ(lines, (std::vector<std::string>{"Not Show Ads", "show_banner: False"}));
}

TEST_F(RemoteConfigTest, GetConditionReadsTheBannerSwitch) {
    RemoteFetch on;
    on.status = FetchStatus::Success;
    on.reason = FetchFailureReason::None;
    on.values = {{switches::kShowBanner, true}};
    auto* config = ready(std::make_unique<ScriptedSource>(on));
    // Without this fetch the scripted value would never be loaded, and the switch would read false
    // as in the test above.
    fetchOnce(*config);
    lines.clear();
    config->GetCondition();
    EXPECT_EQ(lines, (std::vector<std::string>{"Show Ads", "show_banner: True"}));
}

}  // namespace
}  // namespace kes
