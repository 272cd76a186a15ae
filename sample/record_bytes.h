// The bytes of a record: 16-bit little-endian signed numbers, space-padded texts, and
// a buffer that collects whole records and hands them on about a megabyte at a time.
// Inline: every field of every record comes through here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "sample/sample_season.h"

namespace boxtally::sample {

inline void put16(std::uint8_t* at, long long value) {
    auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    at[0] = static_cast<std::uint8_t>(bits & 0xFF);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

inline void putText(std::uint8_t* at, std::size_t width, std::string_view text) {
    std::size_t length = std::min(width, text.size());
    std::memcpy(at, text.data(), length);
    std::memset(at + length, ' ', width - length);
}

class RecordBuffer {
public:
    RecordBuffer(SeasonFile file, std::size_t recordLength, const ChunkWriter& write)
        : file_(file), recordLength_(recordLength), write_(write),
          bytes_(((std::size_t{1} << 20) / recordLength) * recordLength) {}

    // The next record, zero filled.
    std::uint8_t* add() {
        if (used_ == bytes_.size()) flush();
        std::uint8_t* record = bytes_.data() + used_;
        std::memset(record, 0, recordLength_);
        used_ += recordLength_;
        return record;
    }
    void flush() {
        if (used_ > 0) write_(file_, std::span<const std::uint8_t>(bytes_.data(), used_));
        used_ = 0;
    }

private:
    SeasonFile file_;
    std::size_t recordLength_;
    const ChunkWriter& write_;
    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
};

}  // namespace boxtally::sample
