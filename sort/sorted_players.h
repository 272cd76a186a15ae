// What the sort leaves its caller: the players of a statistics file in key order, each
// with the number of its records and their totals. They are in memory (the entries and
// their order), or, when they did not fit in the sort's memory, in a work file read
// back a block at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/work_file.h"
#include "sort/run_merge.h"

namespace boxtally {

template <typename Totals> class SortedPlayers {
public:
    using Entry = PlayerEntry<Totals>;

    SortedPlayers(std::vector<Entry> entries, std::vector<std::uint32_t> order)
        : entries_(std::move(entries)), order_(std::move(order)) {}
    SortedPlayers(std::unique_ptr<WorkFile> file, std::uint64_t count)
        : file_(std::move(file)), count_(count), block_(blockEntries * Codec::size) {}

    // The next player; false once every player has been given.
    bool next(Entry& player) {
        if (!file_) {
            if (given_ == order_.size()) return false;
            // The order jumps all over the entries: those a few players ahead are asked
            // for now, so that with many players their reads overlap.
            if (given_ + ahead < order_.size())
                __builtin_prefetch(&entries_[order_[given_ + ahead]]);
            player = entries_[order_[given_++]];
            return true;
        }
        if (given_ == count_) return false;
        if (position_ == filled_) refill();
        player = Codec::get(block_.data() + position_++ * Codec::size);
        ++given_;
        return true;
    }

private:
    using Codec = EntryCodec<Totals>;
    static constexpr std::size_t blockEntries = 4096;
    static constexpr std::size_t ahead = 8;

    void refill() {
        filled_ = static_cast<std::size_t>(std::min<std::uint64_t>(count_ - given_, blockEntries));
        file_->readAt(given_ * Codec::size, block_.data(), filled_ * Codec::size);
        position_ = 0;
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;
    std::unique_ptr<WorkFile> file_;
    std::uint64_t count_ = 0;
    std::vector<std::uint8_t> block_;
    std::uint64_t given_ = 0;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace boxtally
