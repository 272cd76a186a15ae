// The report header's date and time from a clock reading: the seconds rounded from the
// hundredths, the carry through the minutes and the hours up to 24:00:00, and the date
// left on the day the clock was read.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace boxtally {
namespace {

TEST(HeaderClock, SecondsRoundFromTheHundredthsAndTheCarryMayReach24) {
    struct Case {
        ClockReading reading;  // year, month, day, hour, minute, second, hundredths
        std::string date, time;
    };
    const Case cases[] = {
        {{2001, 9, 9, 1, 46, 40, 0}, "09-09-2001", "01:46:40"},
        {{2001, 9, 9, 1, 46, 40, 49}, "09-09-2001", "01:46:40"},  // below half: down
        {{2001, 9, 9, 1, 46, 40, 50}, "09-09-2001", "01:46:41"},  // half: up
        {{2001, 9, 9, 1, 46, 40, 99}, "09-09-2001", "01:46:41"},
        {{1999, 12, 31, 13, 5, 59, 50}, "12-31-1999", "13:06:00"},   // into the minutes
        {{1999, 12, 31, 13, 59, 59, 50}, "12-31-1999", "14:00:00"},  // and the hours
        {{1999, 12, 31, 23, 59, 59, 49}, "12-31-1999", "23:59:59"},
        // The last half second of the day: 24:00:00 on the same date.
        {{1999, 12, 31, 23, 59, 59, 50}, "12-31-1999", "24:00:00"},
        {{2000, 2, 29, 0, 0, 0, 0}, "02-29-2000", "00:00:00"},
        {{9999, 12, 31, 23, 59, 59, 0}, "12-31-9999", "23:59:59"},
    };
    for (const Case& c : cases) {
        const ClockReading& r = c.reading;
        const std::string reading = std::to_string(r.hour) + ":" + std::to_string(r.minute) + ":" +
                                    std::to_string(r.second) + "." + std::to_string(r.hundredths);
        EXPECT_EQ(headerDate(r), c.date) << reading;
        EXPECT_EQ(headerTime(r), c.time) << reading;
    }
}

}  // namespace
}  // namespace boxtally
