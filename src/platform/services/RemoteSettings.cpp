#include "platform/services/RemoteSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace kes {

RemoteFetch JsonFileRemoteSource::fetch() {
    RemoteFetch out;
    std::ifstream in(file_);
    if (!in) {
        out.error = "cannot read " + file_.string();
        return out;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        out.error = file_.string() + ": not JSON (" + e.what() + ")";
        return out;
    }
    if (!doc.is_object()) {
        out.error = file_.string() + ": the top level must be an object of booleans";
        return out;
    }
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_boolean()) {
            Log::error("remote settings: ", file_.string(), ": /", key,
                       " is not a boolean; skipped");
            continue;
        }
        out.values[key] = value.get<bool>();
    }
    out.status = FetchStatus::Success;
    out.reason = FetchFailureReason::None;
    return out;
}

RemoteSettings::RemoteSettings(std::unique_ptr<RemoteSource> source) : source_(std::move(source)) {}

RemoteSettings* RemoteSettings::current() {
    return Engine::hasCurrent() ? Engine::current().system<RemoteSettings>() : nullptr;
}

bool RemoteSettings::boolean(const std::string& key) {
    auto* settings = current();
    return settings && settings->GetBool(key);
}

bool RemoteSettings::GetBool(const std::string& key) const {
    auto it = active_.find(key);
    return it != active_.end() && it->second;
}

void RemoteSettings::FetchAndActivate(Callback done) {
    pending_.push_back(done ? std::move(done) : Callback([](const Completion&) {}));
}

void RemoteSettings::beginFrame(double realDt) {
    realTime_ += realDt;
    if (pending_.empty()) return;
    auto waiting = std::move(pending_);
    pending_.clear();
    for (auto& done : waiting) {
        Completion c;
        c.fetchTime = realTime_;
        if (source_)
            c.fetch = source_->fetch();
        else
            c.fetch.error = "no remote-settings source";
        if (c.fetch.status == FetchStatus::Success) {
            active_ = c.fetch.values;
            ++activations_;
            c.activated = true;
        }
        done(c);
    }
}

}  // namespace kes
