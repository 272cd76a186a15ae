// Whole numbers of any size, for the rates that set a player's sums against league
// averages: OPS+ multiplies four sums (about 250 bits), and a career's league average,
// weighted over his seasons, has a denominator with a factor for every season. Only
// what those rates need: sums, differences, products, comparison, and a quotient
// rounded to a whole number.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace boxtally {

class BigInteger {
public:
    BigInteger() = default;
    BigInteger(long long value);  // NOLINT(google-explicit-constructor): a number is one

    bool isZero() const { return limbs_.empty(); }
    bool isNegative() const { return negative_; }

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b);
    friend bool operator==(const BigInteger& a, const BigInteger& b) = default;

    // numerator / denominator to the nearest whole number, an exact half away from zero.
    // The denominator is not 0.
    friend BigInteger roundedQuotient(const BigInteger& numerator, const BigInteger& denominator);

    // Decimal digits, "-" in front of a negative number.
    std::string toString() const;

private:
    using Limbs = std::vector<std::uint32_t>;  // the magnitude, lowest limb first, no zero on top
    BigInteger(bool negative, Limbs limbs);

    bool negative_ = false;
    Limbs limbs_;
};

BigInteger roundedQuotient(const BigInteger& numerator, const BigInteger& denominator);

}  // namespace boxtally
