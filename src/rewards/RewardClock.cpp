#include "rewards/RewardClock.h"

#include <cmath>

#include "platform/services/DateTime.h"

namespace kes {

namespace {
// The device clock: UTC plus the offset scripts and --clock-offset move, manual headless.
ClockTime systemNow() {
    return ClockTime(std::chrono::seconds(static_cast<long long>(std::floor(DateTime::now()))));
}
}  // namespace

ClockTime RewardClock::now() const {
    if (!start_) return systemNow() + offset_;
    // A hair of tolerance so that 60 frames of 1/60 s make exactly one second.
    const auto whole = static_cast<long long>(std::floor(elapsed_ + 1e-6));
    return *start_ + std::chrono::seconds(whole) + offset_;
}

ClockTime rewardClockNow(const Engine& engine) {
    if (const auto* clock = engine.system<RewardClock>()) return clock->now();
    return systemNow();
}

ClockTime rewardClockNow() {
    return Engine::hasCurrent() ? rewardClockNow(Engine::current()) : systemNow();
}

}  // namespace kes
