#pragma once
// The device clock the reward timers read: whole seconds of UTC plus a settable offset.
// Every reward feature asks rewardClockNow(); nothing else in src/rewards reads a clock.
// Headless runs set a fixed starting time, so the clock advances only with the frames.
#include <chrono>
#include <optional>

#include "platform/engine/Engine.h"

namespace kes {

using ClockTime = std::chrono::sys_seconds;

class RewardClock : public System {
public:
    // A clock that starts at `start` and runs with the engine's real frame time
    // (manual in headless runs); without a start it follows the system clock.
    explicit RewardClock(std::optional<ClockTime> start = std::nullopt) : start_(start) {}

    ClockTime now() const;
    // Moves the device clock (negative: back).
    void move(std::chrono::seconds by) { offset_ += by; }

    void beginFrame(double realDt) override { elapsed_ += realDt; }

private:
    std::optional<ClockTime> start_;
    double elapsed_ = 0.0;
    std::chrono::seconds offset_{0};
};

// "Now" for every reward timer: the engine's RewardClock, or without one the device clock
// of the platform's date-time service.
ClockTime rewardClockNow(const Engine& engine);
ClockTime rewardClockNow();

}  // namespace kes
