// Walks a statistics file in the order of its sort index, one player (a run of
// records with byte-equal keys) at a time. Shared by the batting and pitching sections.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "sort/index_sort.h"
#include "sort/pass_merge.h"
#include "sort/sort_index_reader.h"
#include "reports/stat_records.h"

namespace boxtally {

class PlayerRecords {
public:
    // The records come from the sorted record file when the sort left one (after a
    // merge), otherwise from the data file in the order of the index file.
    PlayerRecords(const std::string& dataFile, std::size_t recordLength, const std::string& indexFile,
                  SortedRecordFile sorted = {})
        : data_(dataFile, recordLength), index_(indexFile, data_.recordCount()), sorted_(std::move(sorted)) {
        if (sorted_.isOpen()) {
            blockRecords_ = std::max<std::size_t>((std::size_t{1} << 18) / recordLength, 1);
            records_.resize(blockRecords_ * recordLength);
        } else {
            blockRecords_ = std::size_t{1} << 12;
            numbers_.resize(blockRecords_);
        }
        advance();
        counter_ = 1;
    }

    // The record in hand: the first record of the next player.
    std::span<const std::uint8_t> current() const { return current_; }

    // Calls add(record) for each record of the player whose key the record in hand
    // holds, and leaves the next player's first record in hand.
    template <typename Add>
    void sumPlayer(const PlayerKey& key, Add&& add) {
        for (;;) {
            add(current_);
            ++counter_;
            if (counter_ > data_.recordCount()) {
                done_ = true;
                return;
            }
            advance();
            if (std::memcmp(key.data(), current_.data() + playerKeyOffset, playerKeyLength) != 0) return;
        }
    }

    bool done() const { return done_; }

private:
    // Records ahead of the one in hand whose bytes are asked for early: reading in index
    // order jumps all over the data file, and the reads then overlap.
    static constexpr std::size_t readAhead = 64;

    void advance() {
        if (position_ == filled_) refill();
        if (sorted_.isOpen()) {
            current_ = {records_.data() + position_ * data_.recordLength(), data_.recordLength()};
        } else {
            if (position_ + readAhead < filled_) {
                __builtin_prefetch(data_.bytes().data() + (numbers_[position_ + readAhead] - 1) * data_.recordLength());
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
            index_.nextBlock(numbers_.data(), take);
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
    SortIndexReader index_;
    SortedRecordFile sorted_;
    std::size_t blockRecords_ = 0;
    std::vector<std::uint32_t> numbers_;  // a block of the index
    std::vector<std::uint8_t> records_;   // a block of the sorted record file
    std::uint64_t sortedOffset_ = 0;
    std::uint64_t fetched_ = 0;           // records fetched into blocks so far
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::span<const std::uint8_t> current_;
    std::uint64_t counter_ = 0;
    bool done_ = false;
};

// Copies the 28-byte player key of a record.
inline PlayerKey keyOf(std::span<const std::uint8_t> record) {
    PlayerKey key;
    std::copy_n(record.begin() + playerKeyOffset, playerKeyLength, key.begin());
    return key;
}

// Polls the keyboard once: true when the key waiting was Esc (other keys are dropped).
inline bool escapeRequested(Keyboard& keyboard) {
    std::optional<int> key = keyboard.pollKey();
    return key && *key == keys::esc;
}

}  // namespace boxtally
