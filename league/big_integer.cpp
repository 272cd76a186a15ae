/*
 * Signed whole numbers kept as a sign and a magnitude of 32-bit limbs, lowest first, with no zero
 * limb on top, so zero is an empty vector. The helpers below work on magnitudes alone, and each
 * ends by trimming. The operators choose the sign and pass the magnitude to the private
 * constructor, which clears the sign of a zero result. Division is binary long division built from
 * shifting, comparing and subtracting, and toString takes nine decimal digits at a time.
 */
#include "league/big_integer.h"

#include <algorithm>
#include <utility>

namespace boxtally {

namespace {

using Limbs = std::vector<std::uint32_t>;
constexpr int limbBits = 32;

// Restores the no-zero-on-top rule that compareMagnitudes, bitLength and the defaulted == rely on.
void trim(Limbs& limbs) {
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

// A longer trimmed magnitude is the larger one; at equal lengths the first differing limb from the
// top decides.
std::strong_ordering compareMagnitudes(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() <=> b.size();
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] <=> b[i];
    }
    return std::strong_ordering::equal;
}

Limbs addMagnitudes(const Limbs& a, const Limbs& b) {
    const Limbs& longer = a.size() >= b.size() ? a : b;
    const Limbs& shorter = a.size() >= b.size() ? b : a;
    // One limb more than the longer input holds the final carry; two limbs plus a carry stay below
    // 2^33, so the 64-bit carry cannot overflow.
    Limbs sum(longer.size() + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        carry += longer[i];
        if (i < shorter.size()) carry += shorter[i];
        sum[i] = static_cast<std::uint32_t>(carry);
        carry >>= limbBits;
    }
    sum.back() = static_cast<std::uint32_t>(carry);
    trim(sum);
    return sum;
}

// a - b where a >= b.
Limbs subtractMagnitudes(const Limbs& a, const Limbs& b) {
    Limbs difference(a.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t digit = static_cast<std::int64_t>(a[i]) - borrow -
                             (i < b.size() ? static_cast<std::int64_t>(b[i]) : 0);
        borrow = digit < 0 ? 1 : 0;
        // On a borrow, digit lies in [-2^32, -1], and adding 2^32 brings it back into limb range:
        // [0, 1] minus [1] gives limb 0 as -1 + 2^32 = 0xFFFFFFFF and borrows 1 from limb 1.
        difference[i] = static_cast<std::uint32_t>(digit + (borrow << limbBits));
    }
    trim(difference);
    return difference;
}

Limbs multiplyMagnitudes(const Limbs& a, const Limbs& b) {
    if (a.empty() || b.empty()) return {};
    Limbs product(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // The largest value is (2^32-1)^2 + 2(2^32-1) = 2^64 - 1, so the 64-bit sum fits.
            carry += static_cast<std::uint64_t>(a[i]) * b[j] + product[i + j];
            product[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= limbBits;
        }
        // Assigned rather than added: earlier rows reach at most position i + b.size() - 1, so
        // this slot is still zero.
        product[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(product);
    return product;
}

std::size_t bitLength(const Limbs& limbs) {
    if (limbs.empty()) return 0;
    // Each limb below the top counts 32 bits, then the top limb's significant bits are added: [0,
    // 5] gives 32 + 3 = 35.
    std::size_t bits = (limbs.size() - 1) * limbBits;
    for (std::uint32_t top = limbs.back(); top != 0; top >>= 1) ++bits;
    return bits;
}

Limbs shiftedLeft(const Limbs& limbs, std::size_t bits) {
    if (limbs.empty()) return {};
    const std::size_t whole = bits / limbBits;
    const int part = static_cast<int>(bits % limbBits);
    Limbs shifted(limbs.size() + whole + 1, 0);
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const std::uint64_t moved = static_cast<std::uint64_t>(limbs[i]) << part;
        shifted[i + whole] |= static_cast<std::uint32_t>(moved);
        shifted[i + whole + 1] |= static_cast<std::uint32_t>(moved >> limbBits);
    }
    trim(shifted);
    return shifted;
}

void shiftRightOne(Limbs& limbs) {
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        limbs[i] >>= 1;
        if (i + 1 < limbs.size()) limbs[i] |= limbs[i + 1] << (limbBits - 1);
    }
    trim(limbs);
}

// Quotient and remainder of a / b, b not 0: binary long division, as many steps as the
// quotient has bits (the rates' quotients are small).
std::pair<Limbs, Limbs> divideMagnitudes(Limbs a, const Limbs& b) {
    // A smaller dividend gives quotient 0 with itself as the remainder, which also covers a zero
    // dividend.
    if (compareMagnitudes(a, b) < 0) return {Limbs(), std::move(a)};
    // Lines b's top bit up with a's. For 13 / 3 the divisor starts at 12: subtracting it at bit 2
    // leaves 1, and neither 6 nor 3 fits after that, so the quotient is 4 and the remainder 1.
    const std::size_t shift = bitLength(a) - bitLength(b);
    Limbs divisor = shiftedLeft(b, shift);
    Limbs quotient(shift / limbBits + 1, 0);
    for (std::size_t bit = shift + 1; bit-- > 0;) {
        if (compareMagnitudes(a, divisor) >= 0) {
            a = subtractMagnitudes(a, divisor);
            quotient[bit / limbBits] |= std::uint32_t{1} << (bit % limbBits);
        }
        shiftRightOne(divisor);
    }
    trim(quotient);
    return {std::move(quotient), std::move(a)};
}

}  // namespace

BigInteger::BigInteger(long long value) : negative_(value < 0) {
    // The magnitude through unsigned arithmetic: -2^63 has no positive long long.
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    // Two's-complement negation in unsigned arithmetic: -5 gives 2^64 - 5, whose complement plus 1
    // is 5.
    if (value < 0) magnitude = ~magnitude + 1;
    for (; magnitude != 0; magnitude >>= limbBits)
        limbs_.push_back(static_cast<std::uint32_t>(magnitude));
}

BigInteger::BigInteger(bool negative, Limbs limbs)
    : negative_(negative && !limbs.empty()), limbs_(std::move(limbs)) {}

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    if (a.negative_ == b.negative_) return {a.negative_, addMagnitudes(a.limbs_, b.limbs_)};
    // With different signs, the smaller magnitude is subtracted from the larger and the larger
    // keeps its sign: 3 + (-5) takes 5 - 3 with b's sign, giving -2.
    if (compareMagnitudes(a.limbs_, b.limbs_) >= 0)
        return {a.negative_, subtractMagnitudes(a.limbs_, b.limbs_)};
    return {b.negative_, subtractMagnitudes(b.limbs_, a.limbs_)};
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    return a + BigInteger(!b.negative_, b.limbs_);
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    return {a.negative_ != b.negative_, multiplyMagnitudes(a.limbs_, b.limbs_)};
}

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
    // With different signs the negative one is smaller: a negative and b not gives false <=> true,
    // which is less.
    if (a.negative_ != b.negative_) return b.negative_ <=> a.negative_;
    const std::strong_ordering magnitudes = compareMagnitudes(a.limbs_, b.limbs_);
    // Between two negatives, the larger magnitude is the smaller number, so the order is reversed.
    return a.negative_ ? 0 <=> magnitudes : magnitudes;
}

BigInteger roundedQuotient(const BigInteger& numerator, const BigInteger& denominator) {
    // Rounds the magnitudes and applies the sign last, so a half goes away from zero both ways: 7
    // / 2 gives 3 remainder 1, and 2 × 1 ≥ 2 makes it 4, while -7 / 2 gives -4.
    auto [quotient, remainder] = divideMagnitudes(numerator.limbs_, denominator.limbs_);
    // Away from zero when the remainder is half the divisor or more.
    if (compareMagnitudes(addMagnitudes(remainder, remainder), denominator.limbs_) >= 0)
        quotient = addMagnitudes(quotient, {1});
    return {numerator.negative_ != denominator.negative_, std::move(quotient)};
}

std::string BigInteger::toString() const {
    if (limbs_.empty()) return "0";
    std::string digits;
    Limbs rest = limbs_;
    while (!rest.empty()) {
        // Divide by 10^9 limb by limb, from the top: nine digits at a time.
        constexpr std::uint32_t chunk = 1'000'000'000;
        std::uint64_t remainder = 0;
        for (std::size_t i = rest.size(); i-- > 0;) {
            const std::uint64_t current = (remainder << limbBits) | rest[i];
            rest[i] = static_cast<std::uint32_t>(current / chunk);
            remainder = current % chunk;
        }
        trim(rest);
        // Inner chunks write all nine digits, keeping their zeros, while the top chunk stops at
        // its last nonzero digit: 1000000000 leaves [1] with remainder 0, giving nine zeros, then
        // the next pass gives 1.
        for (int place = 0; place < 9 && (!rest.empty() || remainder != 0); ++place) {
            digits.push_back(static_cast<char>('0' + remainder % 10));
            remainder /= 10;
        }
    }
    // Pushed before the reversal, so it ends up in front.
    if (negative_) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace boxtally
