// Ranks the keys of a pass through a hash table of the distinct keys, then orders the
// distinct keys alone: a pass of many records with few players costs little more than
// a read of its keys.
#include "sort/key_ranks.h"

#include <algorithm>
#include <cstring>

namespace boxtally {
namespace {

constexpr std::uint64_t multipliers[8] = {
    0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL, 0xD6E8FEB86659FD93ULL,
    0xFF51AFD7ED558CCDULL, 0xC4CEB9FE1A85EC53ULL, 0xBF58476D1CE4E5B9ULL, 0x94D049BB133111EBULL};

std::uint64_t loadWord(const std::uint8_t* at, std::size_t size) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, size);
    return word;
}

} // namespace

// The table starts at 1024 slots, and the probing masks need its size to stay a power of two; grow
// only ever doubles it.
KeyRanker::KeyRanker(std::size_t keyLength) : keyLength_(keyLength), slots_(1024, 0) {}

// The slot table keeps its grown size, and ranks() is recomputed on its next call.
void KeyRanker::clear() {
    count_ = 0;
    ranked_ = 0;
    keys_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
}

// Words of the key multiplied independently and summed, then mixed: the products do
// not wait for one another.
template <std::size_t Length>
std::uint64_t KeyRanker::hashOf(const std::uint8_t* key) const {
    const std::size_t length = Length != 0 ? Length : keyLength_;
    std::uint64_t hash = length;
    std::size_t at = 0;
    int word = 0;
    // Each whole 8-byte word is scaled by its own multiplier, so a key of up to eight words
    // indexes the table by word position.
    for (; at + 8 <= length; at += 8) hash += loadWord(key + at, 8) * multipliers[word++];
    if (at < length) hash += loadWord(key + at, length - at) * multipliers[word];
    // Folding and multiplying again spreads the summed words into the low bits that pick the
    // starting slot.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ULL;
    return hash ^ (hash >> 32);
}

template <std::size_t Length>
bool KeyRanker::sameKey(const std::uint8_t* stored, const std::uint8_t* key) const {
    // With a length of zero every key is equal, so there is only ever one distinct key.
    if constexpr (Length == 0) {
        return keyLength_ == 0 || std::memcmp(stored, key, keyLength_) == 0;
    } else {
        // The differences of all words are ORed together with no early exit, and the key is equal
        // only when no bit differs.
        std::uint64_t differ = 0;
        std::size_t at = 0;
        for (; at + 8 <= Length; at += 8) differ |= loadWord(stored + at, 8) ^ loadWord(key + at, 8);
        if (at < Length) differ |= loadWord(stored + at, Length - at) ^ loadWord(key + at, Length - at);
        return differ == 0;
    }
}

template <std::size_t Length>
std::uint32_t KeyRanker::addKey(const std::uint8_t* key) {
    const std::uint64_t hash = hashOf<Length>(key);
    // A slot holds the hash's upper 32 bits as a tag and id + 1 in its lower 32 bits, so zero
    // marks an empty slot even for id 0.
    const std::uint64_t tag = hash & 0xFFFFFFFF00000000ULL;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) {
            const auto id = static_cast<std::uint32_t>(count_++);
            slots_[at] = tag | (std::uint64_t{id} + 1);
            keys_.insert(keys_.end(), key, key + keyLength_);
            // The table grows after the insert when it is over three quarters full, for example at
            // the 769th key of 1024 slots (3076 > 3072).
            if (4 * count_ > 3 * slots_.size()) grow();
            return id;
        }
        // A matching tag only points to a candidate, so the stored key bytes are still compared.
        if ((slot & 0xFFFFFFFF00000000ULL) == tag) {
            const auto id = static_cast<std::uint32_t>((slot & 0xFFFFFFFFULL) - 1);
            if (sameKey<Length>(keys_.data() + std::size_t{id} * keyLength_, key)) return id;
        }
    }
}

// Only the general length and a fixed length of 28 are compiled here.
template std::uint32_t KeyRanker::addKey<0>(const std::uint8_t* key);
template std::uint32_t KeyRanker::addKey<28>(const std::uint8_t* key);

void KeyRanker::grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        const std::size_t id = static_cast<std::size_t>((slot & 0xFFFFFFFFULL) - 1);
        // Stored keys are distinct, so slots move with their tag and need no comparison; hashOf<0>
        // uses keyLength_, which gives the same value as hashOf<Length> when Length equals
        // keyLength_.
        std::size_t at = static_cast<std::size_t>(hashOf<0>(keys_.data() + id * keyLength_)) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

const std::vector<std::uint32_t>& KeyRanker::ranks() {
    // The cached ranks are reused until a new key is added.
    if (ranked_ == count_ && ranks_.size() == count_) return ranks_;
    ranked_ = count_;
    order_.resize(count_);
    for (std::size_t id = 0; id < count_; ++id) order_[id] = static_cast<std::uint32_t>(id);
    const std::uint8_t* keys = keys_.data();
    const std::size_t length = keyLength_;
    if (length > 0) {
        // std::sort may be unstable, but the distinct keys never tie, and memcmp orders bytes as
        // unsigned values.
        std::sort(order_.begin(), order_.end(), [keys, length](std::uint32_t a, std::uint32_t b) {
            return std::memcmp(keys + std::size_t{a} * length, keys + std::size_t{b} * length, length) <
                   0;
        });
    }
    ranks_.resize(count_);
    // Inverting the order gives each id its rank: keys C, A, B with ids 0, 1, 2 sort to order 1,
    // 2, 0, so the ranks are 2, 0, 1.
    for (std::size_t rank = 0; rank < count_; ++rank)
        ranks_[order_[rank]] = static_cast<std::uint32_t>(rank);
    return ranks_;
}

} // namespace boxtally
