/*
 * cutRecordOf finds a last record whose key the file cuts short and gives it two keys: the merge
 * key, with zeros for the missing bytes, and the sort key, with blanks for them. quicksortOrder
 * replays the pass quicksort on the ranks of the slots' keys. Its result shows where the cut
 * record lands among records of an equal key.
 */
#include "sort/cut_record.h"

#include <cstring>
#include <tuple>
#include <utility>

namespace boxtally {

std::optional<CutRecord> cutRecordOf(RecordReader& data, std::size_t keyOffset) {
    const std::uint64_t count = data.recordCount();
    if (count == 0) return std::nullopt;
    const std::uint64_t start = (count - 1) * data.recordLength();
    // The whole key lies in the file, so nothing is cut. With 40-byte records, 85 bytes and a
    // count of 3, the last record starts at 80; with the key at offset 2, present is 3.
    if (start + keyOffset + sortKeyLength <= data.byteLength()) return std::nullopt;
    const std::size_t present =
        data.byteLength() > start + keyOffset
            ? static_cast<std::size_t>(data.byteLength() - start - keyOffset)
            : 0;
    std::uint8_t key[sortKeyLength] = {};
    data.read(count, 1, [&](std::span<const std::uint8_t> record) {
        std::memcpy(key, record.data() + keyOffset, sortKeyLength);  // zeros beyond the file
    });
    CutRecord cut;
    cut.number = count;
    cut.mergeKey = KeyWords::from(key);
    // Done after the merge key is taken, so that one keeps the zeros.
    std::memset(key + present, ' ', sortKeyLength - present);
    cut.sortKey = KeyWords::from(key);
    return cut;
}

std::vector<std::uint32_t> quicksortOrder(const std::vector<std::uint32_t>& ranks) {
    // Each rank carries its slot, so the slots can be read off once the ranks are sorted.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> a(ranks.size());  // (rank, slot)
    for (std::uint32_t s = 0; s < a.size(); ++s) a[s] = {ranks[s], s};
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pending;
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(a.size()) - 1;
    // An empty list leaves high at -1 and returns nothing.
    while (high >= 0) {
        std::ptrdiff_t mid = (low + high) / 2;
        std::ptrdiff_t i = low;
        std::ptrdiff_t j = high;
        do {
            // The pivot is read again from position mid, which follows its element.
            while (a[i].first < a[mid].first) ++i;
            while (a[j].first > a[mid].first) --j;
            if (j >= i) {
                if (j > i) {
                    std::swap(a[i], a[j]);
                    // Swapping the pivot's element moves it, so mid follows it to its new place.
                    if (i == mid) {
                        mid = j;
                    } else if (j == mid) {
                        mid = i;
                    }
                }
                ++i;
                --j;
            }
        } while (j >= i);
        // The right part waits on the stack while the left part is sorted next; once the left part
        // is finished, the latest waiting range is taken.
        if (i < high) pending.emplace_back(i, high);
        high = j;
        if (j > low) continue;
        if (pending.empty()) break;
        std::tie(low, high) = pending.back();
        pending.pop_back();
    }
    std::vector<std::uint32_t> slots(a.size());
    for (std::size_t k = 0; k < a.size(); ++k) slots[k] = a[k].second;
    return slots;
}

}  // namespace boxtally
