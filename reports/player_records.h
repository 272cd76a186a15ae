// Walks a statistics file's players in the order of its sort index, one player (a run
// of records with byte-equal keys in the index) at a time, with the player's totals.
// Shared by the batting and pitching sections.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "reports/stat_records.h"
#include "sort/index_sort.h"
#include "sort/pass_merge.h"
#include "sort/sort_index_reader.h"

namespace boxtally {

// A player's totals are sums, the same in whatever order its records are added. So
// the records are read the cheapest way the sort allows:
// - after one pass, with the key ranks at hand: the data file once from start to end,
//   each record added to the totals of its key's rank; the players are then the ranks
//   in ascending order;
// - after a merge: the merged records, one after the other;
// - otherwise: the data file by the numbers of the index, records asked for ahead.
template <typename Totals>
class PlayerTotals {
public:
    using Add = void (*)(Totals& totals, std::span<const std::uint8_t> record);

    PlayerTotals(const std::string& dataFile, std::size_t recordLength, const std::string& indexFile,
                 SortedOrder order, Add add)
        : data_(dataFile, recordLength), add_(add), sorted_(std::move(order.records)) {
        const std::uint64_t count = data_.recordCount();
        const std::uint64_t rankBytes = std::uint64_t{order.distinctKeys} * (sizeof(Totals) + 4);
        if (order.keyRanks.size() == count &&
            rankBytes <= std::max<std::uint64_t>(count * 16, std::uint64_t{1} << 20)) {
            sumByRank(order.keyRanks, order.distinctKeys);
            return;
        }
        if (sorted_.isOpen()) {
            blockRecords_ = std::max<std::size_t>((std::size_t{1} << 18) / recordLength, 1);
            records_.resize(blockRecords_ * recordLength);
        } else {
            index_.emplace(indexFile, count);
            blockRecords_ = std::size_t{1} << 12;
            numbers_.resize(blockRecords_);
        }
        advance();
    }

    // The next player's key and totals; false once every player has been given.
    bool next(PlayerKey& key, Totals& totals) {
        if (!rankFirst_.empty()) {
            if (rank_ == rankFirst_.size()) return false;
            std::memcpy(key.data(), data_.record(rankFirst_[rank_] + 1).data() + playerKeyOffset, playerKeyLength);
            totals = rankTotals_[rank_++];
            return true;
        }
        if (current_.empty()) return false;
        std::memcpy(key.data(), current_.data() + playerKeyOffset, playerKeyLength);
        totals = Totals{};
        do {
            add_(totals, current_);
            advance();
        } while (!current_.empty() &&
                 std::memcmp(key.data(), current_.data() + playerKeyOffset, playerKeyLength) == 0);
        return true;
    }

private:
    // Records ahead of the one in hand whose bytes are asked for early when reading by
    // the index, which jumps all over the data file: the reads then overlap.
    static constexpr std::size_t readAhead = 64;
    static constexpr std::uint32_t notSeen = 0xFFFFFFFF;

    void sumByRank(const std::vector<std::uint32_t>& ranks, std::uint32_t distinct) {
        rankTotals_.assign(distinct, Totals{});
        rankFirst_.assign(distinct, notSeen);
        const std::uint64_t count = data_.recordCount();
        // Pages read are given back as the walk goes: the file is read only once.
        const std::uint64_t releaseEvery = std::max<std::uint64_t>((std::uint64_t{8} << 20) / data_.recordLength(), 1);
        for (std::uint64_t s = 0; s < count; ++s) {
            const std::uint32_t rank = ranks[s];
            if (rankFirst_[rank] == notSeen) rankFirst_[rank] = static_cast<std::uint32_t>(s);
            add_(rankTotals_[rank], data_.record(s + 1));
            if ((s + 1) % releaseEvery == 0) data_.releasePages();
        }
        data_.releasePages();
    }

    // Puts the next record in index order in hand, or nothing after the last.
    void advance() {
        if (fetched_ == data_.recordCount() && position_ == filled_) {
            current_ = {};
            return;
        }
        if (position_ == filled_) refill();
        if (sorted_.isOpen()) {
            current_ = {records_.data() + position_ * data_.recordLength(), data_.recordLength()};
        } else {
            if (position_ + readAhead < filled_) {
                __builtin_prefetch(data_.bytes().data() +
                                   (numbers_[position_ + readAhead] - 1) * data_.recordLength());
            }
            current_ = data_.record(numbers_[position_]);
        }
        ++position_;
    }

    void refill() {
        const std::uint64_t left = data_.recordCount() - fetched_;
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, blockRecords_));
        if (sorted_.isOpen()) {
            readSorted(take * data_.recordLength());
        } else {
            index_->nextBlock(numbers_.data(), take);
        }
        fetched_ += take;
        position_ = 0;
        filled_ = take;
    }

    void readSorted(std::size_t size) {
        std::uint8_t* into = records_.data();
        while (size > 0) {
            ssize_t got = ::pread(sorted_.fd(), into, size, static_cast<off_t>(sortedOffset_));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw FileFault::fromErrno(errno, passFileName(1));
            if (got == 0) throw FileFault::of("Pass file damaged", passFileName(1));
            into += got;
            size -= static_cast<std::size_t>(got);
            sortedOffset_ += static_cast<std::uint64_t>(got);
        }
    }

    RecordFile data_;
    Add add_;
    SortedRecordFile sorted_;
    std::optional<SortIndexReader> index_;
    // Reading by rank: each rank's totals and its first record (from 0), the rank given next.
    std::vector<Totals> rankTotals_;
    std::vector<std::uint32_t> rankFirst_;
    std::size_t rank_ = 0;
    // Reading in index order: a block of the index or of the merged records.
    std::size_t blockRecords_ = 0;
    std::vector<std::uint32_t> numbers_;
    std::vector<std::uint8_t> records_;
    std::uint64_t sortedOffset_ = 0;
    std::uint64_t fetched_ = 0; // records fetched into blocks so far
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::span<const std::uint8_t> current_;
};

// Polls the keyboard once: true when the key waiting was Esc (other keys are dropped).
inline bool escapeRequested(Keyboard& keyboard) {
    std::optional<int> key = keyboard.pollKey();
    return key && *key == keys::esc;
}

}  // namespace boxtally
