#include "rewards/RewardClock.h"

#include <cmath>

namespace kes {

namespace {
DateTime systemNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}
}  // namespace

DateTime RewardClock::now() const {
    if (!start_) return systemNow() + offset_;
    // A hair of tolerance so that 60 frames of 1/60 s make exactly one second.
    const auto whole = static_cast<long long>(std::floor(elapsed_ + 1e-6));
    return *start_ + std::chrono::seconds(whole) + offset_;
}

DateTime rewardClockNow(const Engine& engine) {
    if (const auto* clock = engine.system<RewardClock>()) return clock->now();
    return systemNow();
}

DateTime rewardClockNow() {
    return Engine::hasCurrent() ? rewardClockNow(Engine::current()) : systemNow();
}

}  // namespace kes
