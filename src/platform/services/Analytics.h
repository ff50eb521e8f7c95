#pragma once
// The analytics service: named events with typed parameters. Logging never waits and
// never fails visibly; where the events go is the sink's business.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kes {

using AnalyticsValue = std::variant<int, double, std::string>;

struct AnalyticsParameter {
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    std::string name;
    AnalyticsValue value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// Where logged events go.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // Called once per event, on the main loop, in logging order.
    virtual void record(const AnalyticsEvent& event) = 0;
};

// Appends one JSON object a line to a file:
//   {"time":"2024-05-01T12:00:00Z","event":"level_start","parameters":{"level":3}}
// The file and its folder are created on the first event. A file that cannot be
// written is reported once in the error log; the events are then dropped.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonLinesAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}
    void record(const AnalyticsEvent& event) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::ofstream out_;
    bool failed_ = false;
};

// Keeps every event in memory (tests, tools).
class MemoryAnalyticsSink : public AnalyticsSink {
public:
    void record(const AnalyticsEvent& event) override { events.push_back(event); }
    // The names only, in order.
    std::vector<std::string> names() const;
    std::vector<AnalyticsEvent> events;
};

// Keeps every event in memory and passes it on to another sink (or none): what scripts
// read as "the events logged since the run started".
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    explicit RecordingAnalyticsSink(std::shared_ptr<AnalyticsSink> next = nullptr)
        : next_(std::move(next)) {}
    void record(const AnalyticsEvent& event) override {
        events.push_back(event);
        if (next_) next_->record(event);
    }
    const std::shared_ptr<AnalyticsSink>& next() const { return next_; }
    std::vector<AnalyticsEvent> events;

private:
    std::shared_ptr<AnalyticsSink> next_;
};

class Analytics {
public:
    // The service's predefined level events and their level parameter.
    static constexpr const char* EventLevelStart = "level_start";
    static constexpr const char* EventLevelUp = "level_up";
    static constexpr const char* EventLevelEnd = "level_end";
    static constexpr const char* ParameterLevel = "level";
    // File name of the default sink inside the data folder.
    static constexpr const char* kDefaultFileName = "analytics.jsonl";

    // An event without parameters.
    static void LogEvent(const std::string& name);
    // An event with one text parameter.
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& value);
    // An event with several typed parameters.
    static void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);

    // Replaces the sink; nullptr drops every event (the state before any is set).
    static void setSink(std::shared_ptr<AnalyticsSink> sink);
    static std::shared_ptr<AnalyticsSink> sink();
};

// The JSON text of one event, without the time (the form a sink line carries).
std::string analyticsEventJson(const AnalyticsEvent& event);

}  // namespace kes
