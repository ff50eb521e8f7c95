/*
 * Turns reward times into fixed-width text and back, and keeps that text in the key-value store.
 * Saving goes through formatDateTime(); reading goes through readStoredDateTime() and
 * parseDateTime(), and GetSavedDate_New() puts the current time in place of a missing or
 * unreadable value. DateTimeExtension forwards to DateTimeExtension_New, so both share one format.
 */
#include "rewards/DateTimeText.h"

#include <charconv>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

namespace kes {

using namespace std::chrono;

std::string formatDateTime(ClockTime t) {
    // Rounds down to midnight, leaving the time of day as the remainder: 90061 seconds after the
    // 1970 epoch is day 1 plus 3661 seconds, written "01/02/1970 01:01:01".
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d",
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return buf;
}

namespace {
// Reads exactly `width` decimal digits at `pos`.
bool digits(std::string_view s, std::size_t pos, std::size_t width, int& out) {
    if (pos + width > s.size()) return false;
    for (std::size_t i = pos; i < pos + width; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    // The loop has already refused signs and spaces, and the callers ask for at most four digits,
    // which fit an int, so the result needs no check.
    std::from_chars(s.data() + pos, s.data() + pos + width, out);
    return true;
}
}  // namespace

std::optional<ClockTime> parseDateTime(std::string_view s) {
    // MM/dd/yyyy HH:mm:ss
    if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, sec = 0;
    if (!digits(s, 0, 2, mo) || !digits(s, 3, 2, d) || !digits(s, 6, 4, y) ||
        !digits(s, 11, 2, h) || !digits(s, 14, 2, mi) || !digits(s, 17, 2, sec))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    // ok() refuses dates such as 02/30/2024. The clock parts need their own limits, since an hour
    // of 25 would simply carry into the next day.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{mi} + std::chrono::seconds{sec};
}

std::optional<ClockTime> readStoredDateTime(std::string_view key) {
    auto& store = KeyValueStore::current();
    if (!store.hasKey(key)) return std::nullopt;
    const auto text = store.getString(key, "");
    auto parsed = parseDateTime(text);
    if (!parsed)
        Log::error("rewards: \"", key, "\" holds \"", text, "\", not a date-time; taken as absent");
    return parsed;
}

void DateTimeExtension_New::SaveDate_New(ClockTime date, std::string_view key) {
    KeyValueStore::current().setString(key, formatDateTime(date));
}

ClockTime DateTimeExtension_New::GetSavedDate_New(std::string_view key) {
    // The fallback is not stored, so a missing key gives the current time anew at each read.
    return readStoredDateTime(key).value_or(rewardClockNow());
}

void DateTimeExtension::SaveDate(ClockTime date, std::string_view key) {
    DateTimeExtension_New::SaveDate_New(date, key);
}

ClockTime DateTimeExtension::GetSavedDate(std::string_view key) {
    return DateTimeExtension_New::GetSavedDate_New(key);
}

}  // namespace kes
