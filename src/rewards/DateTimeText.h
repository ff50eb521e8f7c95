#pragma once
// Reward times in the store: one culture-independent form, "MM/dd/yyyy HH:mm:ss" (24-hour
// clock, no zone, no fraction). Text that does not parse is treated as absent, so a
// damaged or foreign value never stops a feature.
#include <optional>
#include <string>
#include <string_view>

#include "rewards/RewardClock.h"

namespace kes {

std::string formatDateTime(DateTime t);
// The form above exactly; anything else (or an impossible date) is nullopt.
std::optional<DateTime> parseDateTime(std::string_view text);

// The stored time under `key`: nullopt when the key is missing or does not parse (the
// latter logged once per read).
std::optional<DateTime> readStoredDateTime(std::string_view key);

// The date-time utility of the daily reward.
class DateTimeExtension_New {
public:
    static void SaveDate_New(DateTime date, std::string_view key);
    // The stored time, or now when the key is missing or unreadable.
    static DateTime GetSavedDate_New(std::string_view key);
};

// The same utility, as the spin wheel uses it.
class DateTimeExtension {
public:
    static void SaveDate(DateTime date, std::string_view key);
    static DateTime GetSavedDate(std::string_view key);
};

}  // namespace kes
