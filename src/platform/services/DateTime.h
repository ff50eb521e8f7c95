#pragma once
// The device's date and time, as the daily reward and the spin wheel read it: "now" is
// UTC plus an offset that scripts and the command line move. Headless runs use a manual
// clock that only moves when told to, so that a test sees exact times.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

namespace kes {

class DateTime {
public:
    // Seconds since 1970-01-01T00:00:00Z, offset included.
    static double now();
    // "2026-12-24T06:47:04Z" for now() (whole seconds).
    static std::string nowIso();
    static std::string iso(double secondsSinceEpoch);

    // The offset added to the clock; 0 at start.
    static double offset();
    static void setOffset(double seconds);
    static void moveBy(double seconds) { setOffset(offset() + seconds); }

    // From here on the clock stands at `secondsSinceEpoch` until advanced (headless runs).
    static void useManualClock(double secondsSinceEpoch);
    // Moves the manual clock on; nothing with the system clock.
    static void advance(double seconds);
    // Back to the system clock, offset 0.
    static void useSystemClock();
    static bool manual();
};

// Runs the manual clock on by each frame's real time, so a headless run's device clock
// moves with its frames and is the same on any machine.
class ManualClockTicker : public System {
public:
    void beginFrame(double realDt) override { DateTime::advance(realDt); }
};

}  // namespace kes
