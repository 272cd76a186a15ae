// The players of one pass: every distinct key with the number of its records and their
// totals, found through an open-addressing hash table (power-of-two slots, linear
// probing, doubled at half load) over a dense array of entries. One loop per record:
// find the player, add the record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "sort/player_key.h"

namespace boxtally {

template <typename Totals> struct PlayerEntry {
    KeyWords key;
    std::uint64_t records = 0;
    Totals totals{};
};

template <typename Totals> class PlayerTable {
public:
    using Entry = PlayerEntry<Totals>;

    PlayerTable() : slots_(initialSlots), mask_(initialSlots - 1) {}

    // The entry of the key (hash: key.hash()), a new one with no records when the key is new.
    Entry& entryFor(const KeyWords& key, std::uint32_t hash) {
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot slot = slots_[at];
            if (slot.numberPlusOne == 0) return add(key, hash, at);
            if (slot.hash == hash && entries_[slot.numberPlusOne - 1].key == key)
                return entries_[slot.numberPlusOne - 1];
        }
    }

    // Asks the processor for the slot where the search for a key of this hash starts,
    // while other work goes on: with many players the table outgrows the caches.
    void prefetch(std::uint32_t hash) const { __builtin_prefetch(slots_.data() + (hash & mask_)); }

    std::size_t size() const { return entries_.size(); }
    const Entry& operator[](std::size_t number) const { return entries_[number]; }
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // The numbers of entries first .. size() - 1 in ascending order of their keys' bytes.
    std::vector<std::uint32_t> keyOrderFrom(std::size_t first) const {
        std::vector<std::pair<KeyOrder, std::uint32_t>> ordered;
        ordered.reserve(entries_.size() - first);
        for (std::size_t number = first; number < entries_.size(); ++number)
            ordered.emplace_back(KeyOrder::of(entries_[number].key),
                                 static_cast<std::uint32_t>(number));
        std::sort(ordered.begin(), ordered.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::uint32_t> numbers(ordered.size());
        for (std::size_t i = 0; i < ordered.size(); ++i) numbers[i] = ordered[i].second;
        return numbers;
    }

    // Empty again, keeping its room.
    void clear() {
        entries_.clear();
        std::fill(slots_.begin(), slots_.end(), Slot{});
    }

    // Bytes the table takes for each player it holds (entry, slots at half load, place in
    // an order), to size it within a memory budget.
    static constexpr std::size_t bytesPerPlayer =
        sizeof(Entry) + 2 * sizeof(std::uint64_t) + sizeof(std::uint32_t);

private:
    // Room for a league's players without growing (about 1,200 a file).
    static constexpr std::size_t initialSlots = 4096;

    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t numberPlusOne = 0;  // 0: the slot is free
    };

    Entry& add(const KeyWords& key, std::uint32_t hash, std::size_t at) {
        entries_.push_back(Entry{key});
        slots_[at] = {hash, static_cast<std::uint32_t>(entries_.size())};
        if (2 * entries_.size() > slots_.size()) grow();
        return entries_.back();
    }

    void grow() {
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

    std::vector<Slot> slots_;
    std::size_t mask_;
    std::vector<Entry> entries_;
};

}  // namespace boxtally
