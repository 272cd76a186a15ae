// Walks a statistics file in the order of its sort index, one player (a run of
// records with byte-equal keys) at a time. Shared by the batting and pitching sections.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "sort/sort_index_reader.h"
#include "reports/stat_records.h"

namespace boxtally {

class PlayerRecords {
public:
    PlayerRecords(const std::string& dataFile, std::size_t recordLength, const std::string& indexFile)
        : data_(dataFile, recordLength), index_(indexFile, data_.recordCount()) {
        current_ = data_.record(index_.next());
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
            current_ = data_.record(index_.next());
            if ((counter_ & pageReleaseInterval) == 0) data_.releasePages();
            if (!std::equal(key.begin(), key.end(), current_.begin() + playerKeyOffset)) return;
        }
    }

    bool done() const { return done_; }

private:
    // Records are read in key order, all over the file: now and then the pages read
    // are handed back so that memory stays bounded whatever the file's size.
    static constexpr std::uint64_t pageReleaseInterval = (1 << 18) - 1;

    RecordFile data_;
    SortIndexReader index_;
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
