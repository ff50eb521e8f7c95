/*
 * Routes named events to one process-wide sink and turns them into JSON. The LogEvent overloads
 * build an event and pass it to dispatch(), which hands it to the sink or drops it when none is
 * set. The file sink opens its file on the first event, then appends the toJson() form plus a
 * time, one line per event.
 */
#include "platform/services/Analytics.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace kes {

namespace {

std::shared_ptr<AnalyticsSink>& currentSink() {
    static std::shared_ptr<AnalyticsSink> sink;
    return sink;
}

void dispatch(AnalyticsEvent event) {
    // The local copy of the pointer keeps the sink alive through record(), even if that call
    // replaces it with setSink().
    if (auto sink = currentSink()) sink->record(event);
}

nlohmann::json toJson(const AnalyticsEvent& event) {
    nlohmann::json params = nlohmann::json::object();
    // Values keep their held type, so the int 3 is written as 3 and the text 3 in quotes. A
    // repeated name keeps its last value.
    for (const auto& p : event.parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return {{"event", event.name}, {"parameters", params}};
}

std::string utcNow() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

void Analytics::LogEvent(const std::string& name) {
    dispatch({name, {}});
}

void Analytics::LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& value) {
    dispatch({name, {AnalyticsParameter(parameterName, value)}});
}

void Analytics::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    dispatch({name, std::move(parameters)});
}

void Analytics::setSink(std::shared_ptr<AnalyticsSink> sink) {
    currentSink() = std::move(sink);
}

std::shared_ptr<AnalyticsSink> Analytics::sink() {
    return currentSink();
}

std::string analyticsEventJson(const AnalyticsEvent& event) {
    return toJson(event).dump();
}

std::vector<std::string> MemoryAnalyticsSink::names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
}

void JsonLinesAnalyticsSink::record(const AnalyticsEvent& event) {
    if (failed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        // The error code stops an exception here; a folder that could not be made shows up as the
        // failed open below.
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        out_.open(file_, std::ios::app);
        if (!out_) {
            failed_ = true;
            Log::error("analytics: cannot write ", file_.string(), "; events are dropped");
            return;
        }
    }
    nlohmann::json line = toJson(event);
    line["time"] = utcNow();
    out_ << line.dump() << '\n';
    // Flushing after every line keeps events already logged if the process dies later.
    out_.flush();
}

}  // namespace kes
