#include "reports/exports/exact_rate.h"

#include <cstdint>
#include <utility>

namespace boxtally {

namespace {

__extension__ using WideUnsigned = unsigned __int128;

WideUnsigned magnitude(WideInt value) {
    return value < 0 ? WideUnsigned(0) - static_cast<WideUnsigned>(value)
                     : static_cast<WideUnsigned>(value);
}

WideInt powerOfTen(int decimals) {
    WideInt power = 1;
    for (int i = 0; i < decimals; ++i) power *= 10;
    return power;
}

std::string unsignedText(WideUnsigned value) {
    char digits[40];
    char* end = digits + sizeof digits;
    char* at = end;
    do {
        *--at = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    return std::string(at, end);
}

// "0.088" from the rounded magnitude 88 and 3 decimals.
std::string decimalText(bool negative, WideUnsigned scaled, int decimals) {
    const auto power = static_cast<WideUnsigned>(powerOfTen(decimals));
    std::string fraction = unsignedText(scaled % power);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return (negative ? "-" : "") + unsignedText(scaled / power) + "." + fraction;
}

// The sign of p/q - r/s for p, r >= 0 and q, s > 0, by their continued fractions: only
// quotients and remainders of the numbers themselves, so nothing overflows.
int compareFractions(WideUnsigned p, WideUnsigned q, WideUnsigned r, WideUnsigned s) {
    for (int sign = 1;; sign = -sign) {
        const WideUnsigned a = p / q, c = r / s;
        if (a != c) return a < c ? -sign : sign;
        p -= a * q;
        r -= c * s;
        if (p == 0 || r == 0) return p == r ? 0 : (p == 0 ? -sign : sign);
        // Both in (0, 1): p/q < r/s exactly when q/p > s/r.
        std::swap(p, q);
        std::swap(r, s);
    }
}

// A fraction with a positive denominator, split as whole + remainder / denominator with
// 0 <= remainder < denominator.
struct Split {
    WideInt whole;
    WideUnsigned remainder, denominator;
};

Split floorSplit(WideInt numerator, WideInt denominator) {
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    WideInt whole = numerator / denominator;
    WideInt remainder = numerator % denominator;
    if (remainder < 0) remainder += denominator, whole -= 1;
    return {whole, static_cast<WideUnsigned>(remainder), static_cast<WideUnsigned>(denominator)};
}

// The sign of x/b + y/d - m/2 for 0 <= x < b and 0 <= y < d: x/b against (m d - 2 y)/(2 d).
int compareWithHalves(const Split& first, const Split& second, int m) {
    const WideUnsigned right = static_cast<WideUnsigned>(m) * second.denominator;
    const WideUnsigned twiceY = 2 * second.remainder;
    if (right <= twiceY) return first.remainder == 0 && right == twiceY ? 0 : 1;
    return compareFractions(first.remainder, first.denominator, right - twiceY,
                            2 * second.denominator);
}

// The rounded quotient of a fraction whose scaled numerator and denominator fit 64 bits:
// the usual case, one division.
std::string smallRate(WideInt scaledNumerator, WideInt denominator, int decimals) {
    const bool negative = (scaledNumerator < 0) != (denominator < 0) && scaledNumerator != 0;
    const auto n = static_cast<std::uint64_t>(magnitude(scaledNumerator));
    const auto d = static_cast<std::uint64_t>(magnitude(denominator));
    std::uint64_t quotient = n / d;
    const std::uint64_t remainder = n % d;
    if (remainder >= d - remainder) ++quotient;  // half or more: away from zero
    return decimalText(negative, quotient, decimals);
}

bool fitsSmall(WideInt value) {
    return magnitude(value) < (WideUnsigned(1) << 62);
}

}  // namespace

std::optional<std::string> exactRateSum(WideInt n1, WideInt d1, WideInt n2, WideInt d2,
                                        int decimals) {
    if (d1 == 0 || d2 == 0) return std::nullopt;
    const WideInt scale = powerOfTen(decimals);
    // Sums of a real season: one fraction, in 64 bits.
    constexpr WideInt small = WideInt(1) << 26;
    const auto isSmall = [&](WideInt v) { return magnitude(v) < static_cast<WideUnsigned>(small); };
    if (isSmall(n1) && isSmall(d1) && isSmall(n2) && isSmall(d2))
        return smallRate((n1 * d2 + n2 * d1) * scale, d1 * d2, decimals);
    // Any sums: the whole part of each scaled fraction, then where the two remainders
    // together stand against the halves.
    const Split first = floorSplit(n1 * scale, d1);
    const Split second = floorSplit(n2 * scale, d2);
    WideInt rounded = first.whole + second.whole;
    const bool negative =
        rounded < -1 || (rounded == -1 && compareWithHalves(first, second, 2) < 0);
    for (int m : {1, 3}) {
        const int side = compareWithHalves(first, second, m);
        if (side > 0 || (side == 0 && !negative)) ++rounded;
    }
    return decimalText(negative, magnitude(rounded), decimals);
}

std::optional<std::string> exactRate(WideInt numerator, WideInt denominator, int decimals) {
    if (denominator == 0) return std::nullopt;
    const WideInt scaled = numerator * powerOfTen(decimals);
    if (fitsSmall(scaled) && fitsSmall(denominator))
        return smallRate(scaled, denominator, decimals);
    return exactRateSum(numerator, denominator, 0, 1, decimals);
}

std::string wideText(WideInt value) {
    return (value < 0 ? "-" : "") + unsignedText(magnitude(value));
}

}  // namespace boxtally
