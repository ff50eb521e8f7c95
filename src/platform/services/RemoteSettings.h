#pragma once
// The remote-settings service: boolean switches by key. A fetch asks the source for
// the switch values; they take effect only when activated. Fetch-and-activate is
// requested from game code and completes at the start of the next frame, on the main
// loop, where its callback runs. A switch that was never activated reads false.
#include <filesystem>
#include <functional>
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
    std::string error;  // why a failed fetch failed
};

// Where fetched values come from.
class RemoteSource {
public:
    virtual ~RemoteSource() = default;
    // Called on the main loop when a fetch completes.
    virtual RemoteFetch fetch() = 0;
};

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
        return {FetchStatus::Success, FetchFailureReason::None, values_, {}};
    }

private:
    std::map<std::string, bool> values_;
};

class RemoteSettings : public System {
public:
    struct Completion {
        RemoteFetch fetch;
        bool activated = false;  // the fetched values replaced the active ones
        double fetchTime = 0.0;  // real time since start-up of this fetch
    };
    using Callback = std::function<void(const Completion&)>;

    // Without a source every fetch fails and every switch stays false.
    explicit RemoteSettings(std::unique_ptr<RemoteSource> source = nullptr);

    // The current engine's remote settings, or nullptr.
    static RemoteSettings* current();
    // A switch of the current engine's remote settings; false without one.
    static bool boolean(const std::string& key);

    // The activated value of a switch; false when it was never fetched.
    bool GetBool(const std::string& key) const;
    bool hasActivated() const { return activations_ > 0; }
    int activations() const { return activations_; }

    // Fetches (always asking the source, no cache) and activates on success; done
    // runs on the main loop at the start of the next frame.
    void FetchAndActivate(Callback done = {});
    bool fetchPending() const { return !pending_.empty(); }

    void setSource(std::unique_ptr<RemoteSource> source) { source_ = std::move(source); }
    void beginFrame(double realDt) override;

private:
    std::unique_ptr<RemoteSource> source_;
    std::map<std::string, bool> active_;
    std::vector<Callback> pending_;
    int activations_ = 0;
    double realTime_ = 0.0;
};

}  // namespace kes
