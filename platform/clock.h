// The date and time of day for the report header. SOURCE_DATE_EPOCH (whole seconds),
// when set, stands in for the system clock and is shown in UTC: reproducible reports.
#pragma once

#include <optional>
#include <string>

namespace boxtally {

struct ClockReading {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// The clock as the header reads it.
ClockReading readClock();

// The value of SOURCE_DATE_EPOCH when it is set and a whole number of seconds;
// nullopt when unset; throws std::invalid_argument when set to anything else.
std::optional<long long> sourceDateEpoch();

// "MM-DD-YYYY" and "HH:MM:SS", the seconds rounded from the hundredths; the carry
// may reach 24:00:00 while the date stays the day the clock was read.
std::string headerDate(const ClockReading& reading);
std::string headerTime(const ClockReading& reading);

}  // namespace boxtally
