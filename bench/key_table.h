// The distinct 28-byte player keys of a statistics file, each given a number 0, 1, 2, ...
// in the order in which it first comes: an open-addressing hash table (power-of-two
// slots, linear probing, doubled at half load) over a dense array of the keys. The
// tuned tally finds each record's player with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace boxtally {

// A player key held as words, so that it is hashed and compared without a call. The
// words hold the key's bytes in the machine's order: only equal keys are equal words.
struct PlayerKeyWords {
    static constexpr std::size_t length = 28;
    std::uint64_t w0, w1, w2;
    std::uint32_t w3;

    static PlayerKeyWords from(const std::uint8_t* bytes) {
        PlayerKeyWords key;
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
    bool operator==(const PlayerKeyWords& other) const {
        return ((w0 ^ other.w0) | (w1 ^ other.w1) | (w2 ^ other.w2) | (w3 ^ other.w3)) == 0;
    }
};

// A key as big-endian words beside its number: sorts in the order of the key's bytes,
// each comparison a few number comparisons in memory already at hand.
struct OrderedKey {
    std::uint64_t high, middle, low;
    std::uint32_t last, number;

    static OrderedKey of(const PlayerKeyWords& key, std::uint32_t number);
    void copyTo(std::uint8_t* bytes) const;
    bool operator<(const OrderedKey& other) const {
        if (high != other.high) return high < other.high;
        if (middle != other.middle) return middle < other.middle;
        if (low != other.low) return low < other.low;
        return last < other.last;
    }
};

class KeyTable {
public:
    KeyTable();

    // The number of the key whose bytes start at `bytes` and whose hash is `hash`, a new
    // one when the key is new.
    std::uint32_t numberOf(const std::uint8_t* bytes, std::uint32_t hash) {
        const PlayerKeyWords key = PlayerKeyWords::from(bytes);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot slot = slots_[at];
            if (slot.numberPlusOne == 0) return add(key, hash, at);
            if (slot.hash == hash && keys_[slot.numberPlusOne - 1] == key)
                return slot.numberPlusOne - 1;
        }
    }

    std::size_t size() const { return keys_.size(); }
    const PlayerKeyWords& key(std::uint32_t number) const { return keys_[number]; }
    // Every key with its number, in ascending order of the keys' bytes.
    std::vector<OrderedKey> inKeyOrder() const;

    // Asks the processor for the slot where the search for a key of this hash starts,
    // while other work goes on: with many players the table outgrows the caches.
    void prefetch(std::uint32_t hash) const { __builtin_prefetch(slots_.data() + (hash & mask_)); }

    static std::uint32_t hashOf(const std::uint8_t* bytes) {
        return hashOf(PlayerKeyWords::from(bytes));
    }
    static std::uint32_t hashOf(const PlayerKeyWords& key) {
        // Two 64x64->128-bit multiplies fold the four words.
        const auto mix = [](std::uint64_t a, std::uint64_t b) {
            const Wide product = static_cast<Wide>(a) * b;
            return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
        };
        const std::uint64_t h =
            mix(key.w0 ^ 0xa0761d6478bd642full, key.w1 ^ 0xe7037ed1a0b428dbull) ^
            mix(key.w2 ^ 0x8ebc6af09c88c6e3ull, key.w3 ^ 0x589965cc75374cc3ull);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

private:
    __extension__ typedef unsigned __int128 Wide;  // GCC's and Clang's; the build is GCC

    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t numberPlusOne = 0;  // 0: the slot is free
    };

    std::uint32_t add(const PlayerKeyWords& key, std::uint32_t hash, std::size_t at);
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::vector<PlayerKeyWords> keys_;  // by number
};

}  // namespace boxtally
