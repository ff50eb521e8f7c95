#include "platform/services/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace kes {

namespace {

struct ClockState {
    bool manual = false;
    // The manual clock's start and the time run since, apart: frame steps of 1/60 s then
    // add up to whole seconds exactly, which they would not beside a 1.7e9 s start.
    double manualStart = 0.0;
    double manualElapsed = 0.0;
    double offset = 0.0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

double DateTime::now() {
    const ClockState& s = state();
    return (s.manual ? s.manualStart + s.manualElapsed : systemNow()) + s.offset;
}

std::string DateTime::nowIso() {
    return iso(now());
}

std::string DateTime::iso(double secondsSinceEpoch) {
    const auto t = static_cast<std::time_t>(std::floor(secondsSinceEpoch));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

double DateTime::offset() {
    return state().offset;
}

void DateTime::setOffset(double seconds) {
    if (std::isfinite(seconds)) state().offset = seconds;
}

void DateTime::useManualClock(double secondsSinceEpoch) {
    state().manual = true;
    state().manualStart = secondsSinceEpoch;
    state().manualElapsed = 0.0;
}

void DateTime::advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) state().manualElapsed += seconds;
}

void DateTime::useSystemClock() {
    state() = ClockState{};
}

bool DateTime::manual() {
    return state().manual;
}

}  // namespace kes
