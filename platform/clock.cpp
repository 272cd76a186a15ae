/*
 * Reads the date and time for the report header and formats them as fixed-width text. The reading
 * comes from SOURCE_DATE_EPOCH when it is valid, and otherwise from the system clock. A fixed time
 * is shown in UTC with zero hundredths. The system clock is shown in local time with its
 * hundredths, which headerTime rounds into the seconds.
 */
#include "platform/clock.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace boxtally {

namespace {

// The thread-safe forms of gmtime and localtime: POSIX's, or the Windows C runtime's.
void toUtcParts(std::time_t seconds, std::tm& parts) {
#ifdef _WIN32
    gmtime_s(&parts, &seconds);
#else
    gmtime_r(&seconds, &parts);
#endif
}

void toLocalParts(std::time_t seconds, std::tm& parts) {
#ifdef _WIN32
    localtime_s(&parts, &seconds);
#else
    localtime_r(&seconds, &parts);
#endif
}

}  // namespace

std::optional<long long> sourceDateEpoch() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    // An empty value counts as unset, not as an error.
    if (text == nullptr || *text == '\0') return std::nullopt;
    // The header's date has four year digits: the last second it can show ends 9999.
    constexpr long long lastSecond = 253402300799;
    const char* end = text + std::strlen(text);
    long long seconds = -1;
    // A leading plus, a space or trailing text leaves stop short of end, and a minus gives a
    // negative value; both are rejected, as is a value too large for the type.
    auto [stop, error] = std::from_chars(text, end, seconds);
    if (error != std::errc() || stop != end || seconds < 0 || seconds > lastSecond)
        throw std::invalid_argument(
            "SOURCE_DATE_EPOCH is not a whole number of seconds up to the year 9999");
    return seconds;
}

ClockReading readClock() {
    std::tm parts{};
    int hundredths = 0;
    std::optional<long long> fixed;
    try {
        fixed = sourceDateEpoch();
    } catch (const std::invalid_argument&) {
        fixed.reset();  // the command line rejects it up front; here the system clock serves
    }
    // A fixed time comes out the same on every machine, and its hundredths stay 0 so headerTime
    // never rounds it up.
    if (fixed) {
        std::time_t seconds = static_cast<std::time_t>(*fixed);
        toUtcParts(seconds, parts);
    } else {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        toLocalParts(now.tv_sec, parts);
        // Nanoseconds become hundredths by truncation: 987654321 ns gives 98.
        hundredths = static_cast<int>(now.tv_nsec / 10000000);
    }
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
            parts.tm_min,         parts.tm_sec,     hundredths};
}

std::string headerDate(const ClockReading& reading) {
    char text[32];
    // Each field is cut to its width with %, so the text always fits the ten characters.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", reading.month % 100, reading.day % 100,
                  reading.year % 10000);
    return text;
}

std::string headerTime(const ClockReading& reading) {
    int hour = reading.hour, minute = reading.minute, second = reading.second;
    // Rounds to the nearest second: 12:59:59 with 50 hundredths becomes 13:00:00, and below 50
    // hundredths the seconds stand.
    if (reading.hundredths >= 50 && ++second == 60) {
        second = 0;
        if (++minute == 60) {
            minute = 0;
            ++hour;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 100, minute, second);
    return text;
}

}  // namespace boxtally
