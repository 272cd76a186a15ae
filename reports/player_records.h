// Walks a statistics file's players in the order of its sort index, one player (a run
// of records with byte-equal keys in the index) at a time, with the player's totals.
// Shared by the batting and pitching sections.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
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

// The totals of every distinct key, summed while the sort reads the file (one pass
// only). It gives up, and the records are read again, when the keys are so many that
// their totals would take more than a small share of the sort's memory.
template <typename Totals>
class TotalsByKey : public RecordVisitor {
public:
    using Add = void (*)(Totals& totals, std::span<const std::uint8_t> record);
    using Combine = void (*)(Totals& into, const Totals& more);

    TotalsByKey(std::size_t recordLength, Add add, Combine combine)
        : recordLength_(recordLength), add_(add), combine_(combine) {}

    void begin(std::uint64_t recordCount) override {
        const std::uint64_t bytes = std::max<std::uint64_t>(recordCount * 2, std::uint64_t{1} << 20);
        keyLimit_ = bytes / (sizeof(Totals) + 8);
        totals_.clear();
        firstRecord_.clear();
        seen_ = 0;
        gaveUp_ = false;
    }

    void visit(const std::uint8_t* records, const std::uint32_t* ids, std::size_t count) override {
        if (gaveUp_) return;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t id = ids[i];
            if (id == totals_.size()) { // a key not seen before
                if (id >= keyLimit_) {
                    giveUp();
                    return;
                }
                totals_.emplace_back();
                firstRecord_.push_back(numberBase_ + seen_ + i + 1);
            }
            add_(totals_[id], {records + i * recordLength_, recordLength_});
        }
        seen_ += count;
    }

    std::unique_ptr<RecordVisitor> fork(std::uint64_t first) const override {
        auto forked = std::make_unique<TotalsByKey>(recordLength_, add_, combine_);
        forked->keyLimit_ = keyLimit_;
        forked->numberBase_ = first - 1;
        return forked;
    }

    void absorb(RecordVisitor& forked, const std::vector<std::uint32_t>& idMap) override {
        auto& other = static_cast<TotalsByKey&>(forked);
        if (other.gaveUp_) giveUp();
        if (gaveUp_) return;
        for (std::size_t id = 0; id < other.totals_.size(); ++id) {
            const std::uint32_t into = idMap[id];
            if (into == totals_.size()) {
                if (into >= keyLimit_) {
                    giveUp();
                    return;
                }
                totals_.push_back(other.totals_[id]);
                firstRecord_.push_back(other.firstRecord_[id]);
            } else {
                combine_(totals_[into], other.totals_[id]);
            }
        }
        seen_ += other.seen_;
    }

    // Whether every record of the file was summed.
    bool complete(std::uint64_t recordCount) const { return !gaveUp_ && seen_ == recordCount; }
    const Totals& totals(std::uint32_t id) const { return totals_[id]; }
    std::uint64_t firstRecord(std::uint32_t id) const { return firstRecord_[id]; }

private:
    void giveUp() {
        gaveUp_ = true;
        totals_ = {};
        firstRecord_ = {};
    }

    std::size_t recordLength_;
    Add add_;
    Combine combine_;
    std::uint64_t keyLimit_ = 0;
    std::vector<Totals> totals_;             // by key id
    std::vector<std::uint64_t> firstRecord_; // by key id: the number of its first record
    std::uint64_t numberBase_ = 0;           // the number of the record before the first seen
    std::uint64_t seen_ = 0;
    bool gaveUp_ = false;
};

// A player's totals are sums, the same in whatever order its records are added. So
// the records are read the cheapest way the sort allows:
// - after one pass, the totals by key were summed while the sort read the file: the
//   players are the key ids in key order;
// - after a merge: the merged records, one after the other;
// - otherwise: the data file by the numbers of the index, records asked for ahead.
template <typename Totals>
class PlayerTotals {
public:
    using Add = void (*)(Totals& totals, std::span<const std::uint8_t> record);

    PlayerTotals(const std::string& dataFile, std::size_t recordLength, const std::string& indexFile,
                 SortedOrder order, const TotalsByKey<Totals>& byKey, Add add)
        : data_(dataFile, recordLength), add_(add), sorted_(std::move(order.records)) {
        const std::uint64_t count = data_.recordCount();
        if (!order.idsInKeyOrder.empty() && byKey.complete(count)) {
            byKey_ = &byKey;
            ids_ = std::move(order.idsInKeyOrder);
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
        if (byKey_ != nullptr) {
            if (nextId_ == ids_.size()) return false;
            const std::uint32_t id = ids_[nextId_++];
            std::memcpy(key.data(), data_.record(byKey_->firstRecord(id)).data() + playerKeyOffset,
                        playerKeyLength);
            totals = byKey_->totals(id);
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
    // Totals summed while the sort read the file, and the key ids in key order.
    const TotalsByKey<Totals>* byKey_ = nullptr;
    std::vector<std::uint32_t> ids_;
    std::size_t nextId_ = 0;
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
