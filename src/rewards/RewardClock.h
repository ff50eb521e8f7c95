#pragma once
// The device clock as the reward timers read it: whole seconds of the platform's date-time
// service (UTC plus the offset scripts and --clock-offset move; a manual clock headless).
// Every reward feature asks rewardClockNow(); nothing else in src/rewards reads a clock.
#include <chrono>

namespace kes {

using ClockTime = std::chrono::sys_seconds;

// "Now" for every reward timer.
ClockTime rewardClockNow();

}  // namespace kes
