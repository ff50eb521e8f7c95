#pragma once
// Reward times in the store: one culture-independent form, "MM/dd/yyyy HH:mm:ss" (24-hour
// clock, no zone, no fraction). Text that does not parse is treated as absent, so a
// damaged or foreign value never stops a feature.
#include <optional>
#include <string>
#include <string_view>

#include "rewards/RewardClock.h"

namespace kes {

std::string formatDateTime(ClockTime t);
// The form above exactly; anything else (or an impossible date) is nullopt.
std::optional<ClockTime> parseDateTime(std::string_view text);

// The stored time under `key`: nullopt when the key is missing or does not parse (the
// latter logged once per read).
std::optional<ClockTime> readStoredDateTime(std::string_view key);

// The date-time utility of the daily reward.
class DateTimeExtension_New {
public:
    static void SaveDate_New(ClockTime date, std::string_view key);
    // The stored time, or now when the key is missing or unreadable.
    static ClockTime GetSavedDate_New(std::string_view key);
};

// The same utility, as the spin wheel uses it.
class DateTimeExtension {
public:
    static void SaveDate(ClockTime date, std::string_view key);
    static ClockTime GetSavedDate(std::string_view key);
};

}  // namespace kes
