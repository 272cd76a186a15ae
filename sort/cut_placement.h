// Where the cut last record (sort/cut_record.h) joins the players of its pass: at its
// blank-padded key's place, splitting the player of that very key, if any, where the
// pass quicksort's partitioning leaves the cut record among his records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/record_reader.h"
#include "sort/cut_record.h"
#include "sort/player_table.h"

namespace boxtally {

// The players of the pass that ends with the cut record, and how to read its records.
template <typename Totals, typename Add, typename Combine> class CutPlacement {
public:
    using Entry = PlayerEntry<Totals>;

    CutPlacement(std::vector<Entry>& entries, std::vector<std::uint32_t>& order, RecordReader& data,
                 std::size_t keyOffset, Add& add, Combine& combine)
        : entries_(entries), order_(order), data_(data), keyOffset_(keyOffset), add_(add),
          combine_(combine) {}

    // Places the cut record of the pass first .. first + count - 1 (its last record);
    // entries and order hold the pass's other records, order in key order.
    void place(const CutRecord& cut, std::uint64_t first, std::uint64_t count) {
        Entry cutEntry{cut.mergeKey, 1};
        data_.read(cut.number, 1,
                   [&](std::span<const std::uint8_t> record) { add_(cutEntry.totals, record); });
        const std::size_t at = lowerBound(KeyOrder::of(cut.sortKey));
        std::vector<Entry> pieces;
        if (at == order_.size() || !(entries_[order_[at]].key == cut.sortKey)) {
            pieces.push_back(cutEntry);
        } else {
            auto [before, after] = splitAround(at, first, count);
            if (before.records > 0) pieces.push_back(before);
            pieces.push_back(cutEntry);
            if (after.records > 0) pieces.push_back(after);
            order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        std::vector<std::uint32_t> numbers;
        for (const Entry& piece : pieces) {
            numbers.push_back(static_cast<std::uint32_t>(entries_.size()));
            entries_.push_back(piece);
        }
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), numbers.begin(),
                      numbers.end());
        coalesce();
    }

private:
    // The first place in the order whose key is not below the given one.
    std::size_t lowerBound(const KeyOrder& key) const {
        auto found = std::lower_bound(order_.begin(), order_.end(), key,
                                      [this](std::uint32_t n, const KeyOrder& k) {
                                          return KeyOrder::of(entries_[n].key) < k;
                                      });
        return static_cast<std::size_t>(found - order_.begin());
    }

    // The records of the key at order[at] before and after the cut record in the order of
    // the pass quicksort: the pass is read again, twice (its keys' ranks, then its
    // records), which only a file cut inside a key that other records share asks for.
    std::pair<Entry, Entry> splitAround(std::size_t at, std::uint64_t first, std::uint64_t count) {
        const KeyWords key = entries_[order_[at]].key;
        std::vector<std::uint32_t> ranks;
        ranks.reserve(static_cast<std::size_t>(count));
        eachRecord(first, count - 1, [&](const std::uint8_t* record) {
            ranks.push_back(
                static_cast<std::uint32_t>(lowerBound(KeyOrder::of(record + keyOffset_))));
        });
        ranks.push_back(static_cast<std::uint32_t>(at));  // the cut record sorts as that key
        const std::vector<std::uint32_t> order = quicksortOrder(ranks);
        std::vector<std::uint32_t> positionOf(order.size());
        for (std::uint32_t k = 0; k < order.size(); ++k) positionOf[order[k]] = k;
        Entry before{key}, after{key};
        std::uint32_t slot = 0;
        eachRecord(first, count - 1, [&](const std::uint8_t* record) {
            if (KeyWords::from(record + keyOffset_) == key) {
                Entry& side = positionOf[slot] < positionOf.back() ? before : after;
                ++side.records;
                add_(side.totals, std::span<const std::uint8_t>(record, data_.recordLength()));
            }
            ++slot;
        });
        return {before, after};
    }

    template <typename Visit>
    void eachRecord(std::uint64_t first, std::uint64_t count, Visit visit) {
        data_.read(first, count, [&](std::span<const std::uint8_t> block) {
            for (std::size_t i = 0; i < block.size(); i += data_.recordLength())
                visit(block.data() + i);
        });
    }

    // Neighbours of one key are one player (the cut record can meet one so).
    void coalesce() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            Entry& entry = entries_[order_[i]];
            if (kept > 0 && entries_[order_[kept - 1]].key == entry.key) {
                Entry& into = entries_[order_[kept - 1]];
                combine_(into.totals, entry.totals);
                into.records += entry.records;
            } else {
                order_[kept++] = order_[i];
            }
        }
        order_.resize(kept);
    }

    std::vector<Entry>& entries_;
    std::vector<std::uint32_t>& order_;
    RecordReader& data_;
    std::size_t keyOffset_;
    Add& add_;
    Combine& combine_;
};

}  // namespace boxtally
