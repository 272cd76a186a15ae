// The last record of a data file that ends inside the record's key. The pass sort sees
// it as its buffer holds it, the missing key bytes blanks; everything that reads it by
// its number (the totals, the merge, the grouping of players) sees zeros there. So its
// key sorts as one key and groups as another: where it lands among the records of an
// equal key is the pass quicksort's doing, and it splits that player's run of records.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/record_reader.h"
#include "sort/player_key.h"

namespace boxtally {

struct CutRecord {
    std::uint64_t number = 0;  // the file's last record
    KeyWords sortKey{};        // the missing bytes blanks
    KeyWords mergeKey{};       // the missing bytes zeros
};

// The file's last record when the file ends inside its key (at keyOffset).
std::optional<CutRecord> cutRecordOf(RecordReader& data, std::size_t keyOffset);

// The slots of a pass (0 to ranks.size() - 1) in the order the pass quicksort leaves
// them: the iterative quicksort with the middle element as pivot, Hoare partitioning
// and a stack of pending ranges, comparing the ranks of the slots' keys. Records with
// equal keys end where its partitioning leaves them.
std::vector<std::uint32_t> quicksortOrder(const std::vector<std::uint32_t>& ranks);

}  // namespace boxtally
