// The 28-byte player key (team name, then player name) as the sort holds it: as words,
// so that it is hashed, compared for equality and ordered without a byte loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace boxtally {

inline constexpr std::size_t sortKeyLength = 28;

// The key's bytes in the machine's order: only equal keys are equal words.
struct KeyWords {
    std::uint64_t w0, w1, w2;
    std::uint32_t w3;

    static KeyWords from(const std::uint8_t* bytes) {
        KeyWords key;
        std::memcpy(&key.w0, bytes, 8);
        std::memcpy(&key.w1, bytes + 8, 8);
        std::memcpy(&key.w2, bytes + 16, 8);
        std::memcpy(&key.w3, bytes + 24, 4);
        return key;
    }
    void copyTo(std::uint8_t* bytes) const {
        std::memcpy(bytes, &w0, 8);
        std::memcpy(bytes + 8, &w1, 8);
        std::memcpy(bytes + 16, &w2, 8);
        std::memcpy(bytes + 24, &w3, 4);
    }
    bool operator==(const KeyWords& other) const {
        return ((w0 ^ other.w0) | (w1 ^ other.w1) | (w2 ^ other.w2) | (w3 ^ other.w3)) == 0;
    }
    // Each word multiplied by an odd constant spreads its bytes into the high bits; the
    // sum's high half is the hash, its top byte folded into the low bits the table's
    // slots are chosen by. Four multiplies: cheaper than wider mixes, as good for keys.
    std::uint32_t hash() const {
        const std::uint64_t h = w0 * 0x9e3779b97f4a7c15ull + w1 * 0xc2b2ae3d27d4eb4full +
                                w2 * 0x165667b19e3779f9ull + w3 * 0x85ebca77c2b2ae63ull;
        return static_cast<std::uint32_t>((h >> 32) ^ (h >> 56));
    }
};

// The key as big-endian words: orders as the key's bytes do (unsigned, the first byte
// that differs decides), each comparison a few number comparisons.
struct KeyOrder {
    std::uint64_t high, middle, low;
    std::uint32_t last;

    static KeyOrder of(const std::uint8_t* bytes) {
        return {bigEndian(bytes, 8), bigEndian(bytes + 8, 8), bigEndian(bytes + 16, 8),
                static_cast<std::uint32_t>(bigEndian(bytes + 24, 4))};
    }
    static KeyOrder of(const KeyWords& key) {
        std::uint8_t bytes[sortKeyLength];
        key.copyTo(bytes);
        return of(bytes);
    }
    bool operator<(const KeyOrder& other) const {
        if (high != other.high) return high < other.high;
        if (middle != other.middle) return middle < other.middle;
        if (low != other.low) return low < other.low;
        return last < other.last;
    }
    bool operator==(const KeyOrder& other) const = default;

private:
    static std::uint64_t bigEndian(const std::uint8_t* bytes, int length) {
        std::uint64_t value = 0;
        for (int i = 0; i < length; ++i) value = value << 8 | bytes[i];
        return value;
    }
};

}  // namespace boxtally
