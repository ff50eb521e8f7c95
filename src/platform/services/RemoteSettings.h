#pragma once
// The remote-settings service: boolean switches by key. A fetch asks the source for
// the switch values; they take effect only when activated. Fetch-and-activate is
// requested from game code; a file is read at the start of the next frame, a network
// address on a worker thread (the frame never waits for it). Either way the callback runs
// on the main loop at the start of a frame. A switch that was never activated reads false.
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace kes {

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };

struct RemoteFetch {
    FetchStatus status = FetchStatus::Failure;
    FetchFailureReason reason = FetchFailureReason::Error;
    std::map<std::string, bool> values;
    std::string error;           // why a failed fetch failed
    bool canceled = false;       // the request was dropped before it finished
    std::string throttledUntil;  // throttled: when the source takes requests again
    // Entries skipped as not boolean; logged on the main loop (a fetch may run elsewhere).
    std::vector<std::string> skipped;
};

// The result of the service's dependency check.
enum class DependencyStatus { Available, UnavailableOther };
const char* dependencyStatusName(DependencyStatus status);

// Switch values from JSON text: an object of booleans. Anything else is a failed fetch;
// an entry that is not a boolean is skipped and noted in `skipped`. `origin` names the text.
RemoteFetch parseRemoteSwitches(const std::string& text, const std::string& origin);

// Where fetched values come from.
class RemoteSource {
public:
    virtual ~RemoteSource() = default;
    // Called on the main loop, or on a worker thread when it waits on the network.
    virtual RemoteFetch fetch() = 0;
    // True when fetch() may block (a network request): it then runs off the frame thread.
    virtual bool waitsOnNetwork() const { return false; }
};

// Fetches the switches from an http address with a time limit on connecting and reading.
// https needs a TLS library this build does not carry: such a fetch fails with a clear
// error, as any unreachable server would, and every switch stays as it was.
class HttpRemoteSource : public RemoteSource {
public:
    explicit HttpRemoteSource(std::string address,
                              std::chrono::milliseconds timeout = std::chrono::seconds(5))
        : address_(std::move(address)), timeout_(timeout) {}
    RemoteFetch fetch() override;
    bool waitsOnNetwork() const override { return true; }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    std::chrono::milliseconds timeout_;
};

// A source for a setting: an http(s) address, else a file (relative to `folder`).
std::unique_ptr<RemoteSource> remoteSourceFor(const std::string& setting,
                                              const std::filesystem::path& folder);

// Reads a JSON object of booleans: {"show_banner": false, ...}. A missing or broken file
// is a failed fetch; an entry that is not a boolean is skipped and reported.
class JsonFileRemoteSource : public RemoteSource {
public:
    explicit JsonFileRemoteSource(std::filesystem::path file) : file_(std::move(file)) {}
    RemoteFetch fetch() override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// Hands out fixed values (tests).
class FixedRemoteSource : public RemoteSource {
public:
    explicit FixedRemoteSource(std::map<std::string, bool> values) : values_(std::move(values)) {}
    RemoteFetch fetch() override {
        RemoteFetch out;
        out.status = FetchStatus::Success;
        out.reason = FetchFailureReason::None;
        out.values = values_;
        return out;
    }

private:
    std::map<std::string, bool> values_;
};

class RemoteSettings : public System {
public:
    struct Completion {
        RemoteFetch fetch;
        bool activated = false;     // the fetched values replaced the active ones
        double fetchTime = 0.0;     // real time since start-up of this fetch
        std::string fetchTimeText;  // the same moment as a UTC date and time
    };
    using Callback = std::function<void(const Completion&)>;

    // Without a source every fetch fails and every switch stays false.
    explicit RemoteSettings(std::unique_ptr<RemoteSource> source = nullptr);
    ~RemoteSettings() override;

    // The current engine's remote settings, or nullptr.
    static RemoteSettings* current();
    // A switch of the current engine's remote settings; false without one.
    static bool boolean(const std::string& key);

    // The activated value of a switch; false when it was never fetched.
    bool GetBool(const std::string& key) const;
    bool hasActivated() const { return activations_ > 0; }
    int activations() const { return activations_; }

    // Fetches (always asking the source, no cache) and activates on success; done
    // runs on the main loop at the start of a later frame. Asked while a network fetch
    // is still out, it completes at the next frame with FetchStatus::Pending.
    void FetchAndActivate(Callback done = {});
    bool fetchPending() const { return !pending_.empty() || inFlight_.valid(); }
    // Blocks until a network fetch that is out has returned (tests' handshake).
    void waitForNetworkFetch();

    // Checks that the service can run (it has a source); done runs on the main loop at
    // the start of the next frame.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Installs defaults for switches never fetched; done runs at the next frame.
    void SetDefaultsAsync(std::map<std::string, bool> defaults, std::function<void()> done);

    void setSource(std::unique_ptr<RemoteSource> source) { source_ = std::move(source); }
    void beginFrame(double realDt) override;

private:
    void complete(Callback& done, RemoteFetch fetch);

    std::shared_ptr<RemoteSource> source_;
    std::map<std::string, bool> active_, defaults_;
    std::vector<Callback> pending_;       // file fetches, read at the next frame
    std::vector<Callback> stillPending_;  // asked while a network fetch was out
    std::future<RemoteFetch> inFlight_;
    Callback inFlightDone_;
    std::vector<std::function<void()>> posted_;
    int activations_ = 0;
    double realTime_ = 0.0;
};

}  // namespace kes
