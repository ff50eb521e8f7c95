#include "rewards/RewardClock.h"

#include <cmath>

#include "platform/services/DateTime.h"

namespace kes {

ClockTime rewardClockNow() {
    // A hair of tolerance so that 60 frames of 1/60 s make exactly one second.
    const double now = std::floor(DateTime::now() + 1e-6);
    return ClockTime(std::chrono::seconds(static_cast<long long>(now)));
}

}  // namespace kes
