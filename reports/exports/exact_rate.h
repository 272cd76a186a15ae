// The exports' rates computed exactly from the integer sums: the quotient rounded once to
// a number of decimals, an exact half away from zero (8.325 is 8.33, -0.0875 is -0.088),
// for any sums the 64-bit totals can hold and any sum of two such rates (on-base plus
// slugging), in 128-bit arithmetic where 64 bits do not suffice.
#pragma once

#include <optional>
#include <string>

namespace boxtally {

// Wide enough for any product of a 64-bit total with a small factor, and for the
// numerator of a rate scaled by its decimals.
__extension__ using WideInt = __int128;

// numerator / denominator with 1 to 9 decimals and a 0 before the point ("0.088",
// "-1.500"); nothing when the denominator is 0. A negative quotient keeps its sign
// even when it rounds to zero ("-0.000"), as a report field writes it.
std::optional<std::string> exactRate(WideInt numerator, WideInt denominator, int decimals);

// n1 / d1 + n2 / d2, rounded once; nothing when either denominator is 0.
std::optional<std::string> exactRateSum(WideInt n1, WideInt d1, WideInt n2, WideInt d2,
                                        int decimals);

// A whole number in decimal: "-170141183460469231731687303715884105728".
std::string wideText(WideInt value);

}  // namespace boxtally
