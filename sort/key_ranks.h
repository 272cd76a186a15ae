// Ranks of the keys of one sort pass: whole numbers that order as the keys do (bytes
// compared as unsigned values), equal for byte-equal keys, counted from 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace boxtally {

class KeyRanker {
public:
    explicit KeyRanker(std::size_t keyLength);

    // Forgets every key noted so far. Without it the ids and ranks hold over passes:
    // ranks() then orders every key noted since.
    void clear();

    // Notes one key and returns its id: distinct keys get ids from 0 in the order in
    // which they first come.
    std::uint32_t add(const std::uint8_t* key) {
        return keyLength_ == 28 ? addKey<28>(key) : addKey<0>(key);
    }

    std::size_t distinctCount() const { return count_; }
    // The key of an id.
    const std::uint8_t* key(std::uint32_t id) const {
        return keys_.data() + std::size_t{id} * keyLength_;
    }

    // The rank of each id among the keys noted so far (worked out again only when
    // there are new keys).
    const std::vector<std::uint32_t>& ranks();
    // After ranks(): the ids in key order.
    const std::vector<std::uint32_t>& idsInKeyOrder() const { return order_; }

private:
    // Length is the key length when it is known at compile time (the player key), else 0.
    template <std::size_t Length>
    std::uint32_t addKey(const std::uint8_t* key);
    template <std::size_t Length>
    std::uint64_t hashOf(const std::uint8_t* key) const;
    template <std::size_t Length>
    bool sameKey(const std::uint8_t* stored, const std::uint8_t* key) const;
    void grow();

    std::size_t keyLength_;
    std::size_t count_ = 0;
    std::vector<std::uint8_t> keys_;       // the distinct keys, by id
    std::vector<std::uint64_t> slots_;     // hash table: hash's high half, then id + 1; 0 is free
    std::vector<std::uint32_t> ranks_;     // by id
    std::vector<std::uint32_t> order_;     // ids in key order
    std::size_t ranked_ = 0;               // keys that ranks_ and order_ cover
};

} // namespace boxtally
