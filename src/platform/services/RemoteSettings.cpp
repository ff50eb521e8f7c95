/*
 * Holds boolean switches fetched from a file or a server, over a set of defaults. Requests only
 * queue work or start a thread; beginFrame() delivers the results, so callbacks run on the thread
 * that calls it. There it runs posted calls first, then fetches that need no network, then "still
 * pending" answers, and last a finished network fetch. A successful fetch replaces the active
 * switches in complete(); a failed one leaves them as they were.
 */
#include "platform/services/RemoteSettings.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/HttpGet.h"

namespace kes {

namespace {

std::string utcNow() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

RemoteFetch parseRemoteSwitches(const std::string& text, const std::string& origin) {
    RemoteFetch out;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        out.error = origin + ": not JSON (" + e.what() + ")";
        return out;
    }
    if (!doc.is_object()) {
        out.error = origin + ": the top level must be an object of booleans";
        return out;
    }
    // One bad entry does not spoil the rest: {"a":true,"b":1} yields a and one skipped message for
    // b.
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_boolean()) {
            out.skipped.push_back(origin + ": /" + key + " is not a boolean; skipped");
            continue;
        }
        out.values[key] = value.get<bool>();
    }
    // An empty object is a success as well, and activating it clears the fetched switches so that
    // the defaults show through.
    out.status = FetchStatus::Success;
    out.reason = FetchFailureReason::None;
    return out;
}

RemoteFetch JsonFileRemoteSource::fetch() {
    std::ifstream in(file_);
    if (!in) {
        RemoteFetch out;
        out.error = "cannot read " + file_.string();
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseRemoteSwitches(text.str(), file_.string());
}

RemoteFetch HttpRemoteSource::fetch() {
    const HttpResponse r = httpGet(address_, timeout_);
    if (!r.error.empty()) {
        RemoteFetch out;
        out.error = r.error;
        return out;
    }
    // Anything but 200 is a failure, including redirects, which are not followed.
    if (r.status != 200) {
        RemoteFetch out;
        out.error = address_ + ": the server answered " + std::to_string(r.status);
        return out;
    }
    return parseRemoteSwitches(r.body, address_);
}

std::unique_ptr<RemoteSource> remoteSourceFor(const std::string& setting,
                                              const std::filesystem::path& folder) {
    if (setting.rfind("http://", 0) == 0 || setting.rfind("https://", 0) == 0)
        return std::make_unique<HttpRemoteSource>(setting);
    std::filesystem::path file = setting;
    // A relative name is looked up in the given folder; an absolute path is used as it stands.
    if (file.is_relative()) file = folder / file;
    return std::make_unique<JsonFileRemoteSource>(file);
}

RemoteSettings::RemoteSettings(std::unique_ptr<RemoteSource> source) : source_(std::move(source)) {}

// A network fetch still out runs on by itself (its thread holds the source) and its
// answer is dropped: quitting never waits for a slow server.
RemoteSettings::~RemoteSettings() = default;

RemoteSettings* RemoteSettings::current() {
    return Engine::hasCurrent() ? Engine::current().system<RemoteSettings>() : nullptr;
}

bool RemoteSettings::boolean(const std::string& key) {
    auto* settings = current();
    return settings && settings->GetBool(key);
}

// The fetched value wins, even when it is false; then the default; a key in neither reads as
// false.
bool RemoteSettings::GetBool(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    auto it = defaults_.find(key);
    return it != defaults_.end() && it->second;
}

void RemoteSettings::FetchAndActivate(Callback done) {
    // An empty callback becomes a no-op here, so the delivery code can call it without a check.
    if (!done) done = [](const Completion&) {};
    // The future stays valid until beginFrame() collects it, so a fetch that has finished but is
    // not yet delivered still counts as running.
    if (inFlight_.valid()) {
        stillPending_.push_back(std::move(done));
        return;
    }
    if (source_ && source_->waitsOnNetwork()) {
        // The task captures its own copy of the source pointer and not this, so the thread never
        // touches the object's members; its result comes back through the future.
        std::packaged_task<RemoteFetch()> task([source = source_] { return source->fetch(); });
        inFlight_ = task.get_future();
        inFlightDone_ = std::move(done);
        // A future from a packaged_task does not block when destroyed, as one from std::async may,
        // so a detached thread keeps destruction from waiting.
        std::thread(std::move(task)).detach();
        return;
    }
    // A request with no source also lands here and gets its error on a later beginFrame(), never
    // inside this call.
    pending_.push_back(std::move(done));
}

// Waits for the answer without delivering it: the callback still needs a beginFrame() afterwards.
void RemoteSettings::waitForNetworkFetch() {
    if (inFlight_.valid()) inFlight_.wait();
}

void RemoteSettings::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // The status is taken at the time of the call; the callback gets it in the next beginFrame().
    const DependencyStatus status =
        source_ ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
    posted_.push_back([done = std::move(done), status] {
        if (done) done(status);
    });
}

void RemoteSettings::SetDefaultsAsync(std::map<std::string, bool> defaults,
                                      std::function<void()> done) {
    posted_.push_back([this, defaults = std::move(defaults), done = std::move(done)] {
        // Replaces the whole set of defaults, so keys from an earlier call do not survive. Until
        // the posted call runs, GetBool() still sees the old ones.
        defaults_ = defaults;
        if (done) done();
    });
}

void RemoteSettings::complete(Callback& done, RemoteFetch fetch) {
    Completion c;
    c.fetchTime = realTime_;
    c.fetchTimeText = utcNow();
    c.fetch = std::move(fetch);
    for (const auto& why : c.fetch.skipped) Log::error("remote settings: ", why);
    if (c.fetch.status == FetchStatus::Success) {
        // Replaced, not merged: a switch missing from the new answer falls back to its default.
        active_ = c.fetch.values;
        ++activations_;
        c.activated = true;
    }
    done(c);
}

void RemoteSettings::beginFrame(double realDt) {
    realTime_ += realDt;
    // The queue is moved to a local before it runs, so a callback may post more work without
    // changing the list being walked; that work waits for the next frame. The two queues below are
    // handled the same way.
    auto posted = std::move(posted_);
    posted_.clear();
    for (auto& call : posted) call();

    auto waiting = std::move(pending_);
    pending_.clear();
    // Waiting requests are not merged: two calls in one frame read the source twice and activate
    // twice.
    for (auto& done : waiting) {
        RemoteFetch fetch;
        if (source_)
            fetch = source_->fetch();
        else
            fetch.error = "no remote-settings source";
        complete(done, std::move(fetch));
    }

    auto still = std::move(stillPending_);
    stillPending_.clear();
    for (auto& done : still) {
        RemoteFetch fetch;
        // A request that came in during a network fetch is told so and activates nothing; the
        // first caller alone receives that fetch's result.
        fetch.status = FetchStatus::Pending;
        fetch.reason = FetchFailureReason::None;
        Completion c;
        c.fetchTime = realTime_;
        c.fetchTimeText = utcNow();
        c.fetch = std::move(fetch);
        done(c);
    }

    // Waiting zero seconds just asks whether the result is there, so the frame is not held up.
    if (inFlight_.valid() &&
        inFlight_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        RemoteFetch fetch = inFlight_.get();
        // get() has made the future invalid and the callback is moved out before it runs, so it
        // can start a new fetch without its own handler being overwritten.
        auto done = std::move(inFlightDone_);
        inFlightDone_ = nullptr;
        complete(done, std::move(fetch));
    }
}

}  // namespace kes
