// Adding keys to the open-addressing table, doubling it at half load, and the keys in
// the order of their bytes.
#include "key_table.h"

#include <algorithm>

namespace boxtally {

namespace {

// Room for a league's players without growing (about 1,200 a file).
constexpr std::size_t initialSlots = 4096;

// Reads `length` bytes as one unsigned number with the first byte most significant; for example,
// the bytes 0x01 0x02 give 0x0102, which is 258.
std::uint64_t bigEndian(const std::uint8_t* bytes, int length) {
    std::uint64_t value = 0;
    for (int i = 0; i < length; ++i) value = value << 8 | bytes[i];
    return value;
}

// Inverse of bigEndian: it fills from the last byte backwards and shifts 8 bits each step, so 258
// with length 2 writes 0x01 0x02.
void putBigEndian(std::uint64_t value, std::uint8_t* bytes, int length) {
    for (int i = length - 1; i >= 0; --i, value >>= 8) bytes[i] = static_cast<std::uint8_t>(value);
}

}  // namespace

// The mask is the slot count minus one, so `hash & mask_` is a start slot only while the count
// stays a power of two.
KeyTable::KeyTable() : slots_(initialSlots), mask_(initialSlots - 1) {
    keys_.reserve(initialSlots / 2);
}

std::uint32_t KeyTable::add(const PlayerKeyWords& key, std::uint32_t hash, std::size_t at) {
    const auto number = static_cast<std::uint32_t>(size());
    keys_.push_back(key);
    // The number is stored plus one so that zero can mark a free slot. The slot is filled before
    // any growth so that grow carries it over.
    slots_[at] = {hash, number + 1};
    // Half load triggers growth: with 4096 slots, the 2,049th key gives 2 * 2049 > 4096, and the
    // table doubles to 8192.
    if (2 * size() > slots_.size()) grow();
    return number;
}

// Only slot positions move; key numbers and keys_ stay. Each slot is placed again by its stored
// hash, so no key is hashed twice.
void KeyTable::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot slot : old) {
        if (slot.numberPlusOne == 0) continue;
        std::size_t at = slot.hash & mask_;
        while (slots_[at].numberPlusOne != 0) at = (at + 1) & mask_;
        slots_[at] = slot;
    }
}

// The words go back to memory-order bytes and are then read big-endian, so comparing 8+8+8+4 bytes
// as numbers orders keys as memcmp would.
OrderedKey OrderedKey::of(const PlayerKeyWords& key, std::uint32_t number) {
    std::uint8_t bytes[PlayerKeyWords::length];
    key.copyTo(bytes);
    return {bigEndian(bytes, 8), bigEndian(bytes + 8, 8), bigEndian(bytes + 16, 8),
            static_cast<std::uint32_t>(bigEndian(bytes + 24, 4)), number};
}

void OrderedKey::copyTo(std::uint8_t* bytes) const {
    putBigEndian(high, bytes, 8);
    putBigEndian(middle, bytes + 8, 8);
    putBigEndian(low, bytes + 16, 8);
    putBigEndian(last, bytes + 24, 4);
}

// Keys in the table are distinct, so operator< never ties and ignores `number`. Each entry's
// number leads back to that key's data.
std::vector<OrderedKey> KeyTable::inKeyOrder() const {
    std::vector<OrderedKey> ordered(keys_.size());
    for (std::uint32_t number = 0; number < ordered.size(); ++number)
        ordered[number] = OrderedKey::of(keys_[number], number);
    std::sort(ordered.begin(), ordered.end());
    return ordered;
}

}  // namespace boxtally
