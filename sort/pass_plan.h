// How the sort splits a data file into passes: the buffer it sizes from the memory
// figure, the records a pass holds, the number of passes; and the lines that say so.
#pragma once

#include <cstdint>

namespace boxtally {

class StatusDisplay;

// The bytes the sort keeps back from the memory figure for the rest of the program.
inline constexpr std::int64_t sortMemoryReserve = 90000;
// Bytes per record slot of the sort's buffer: passes hold buffer size / 64 records.
inline constexpr std::int64_t bufferSlotSize = 64;

struct PassPlan {
    std::uint64_t recordCount = 0;
    std::int64_t bufferSize = 0;      // the memory figure less the reserve (may be negative)
    std::uint64_t bufferRecords = 0;  // records a pass holds: 1 to the record count
    std::uint64_t passCount = 0;
    std::uint64_t lastPassCount = 0;  // records of the last pass

    // The plan for a file of recordCount records (at least 1).
    static PassPlan of(std::uint64_t recordCount, std::int64_t memoryFigure);

    std::uint64_t recordsIn(std::uint64_t pass) const {
        return pass < passCount ? bufferRecords : lastPassCount;
    }
    std::uint64_t firstRecordOf(std::uint64_t pass) const { return (pass - 1) * bufferRecords + 1; }

    // An empty line, then "Bufsize is", "Buffer will be REDIMed - 1 to" and "There will
    // be N pass(es).".
    void show(StatusDisplay& display) const;
};

}  // namespace boxtally
