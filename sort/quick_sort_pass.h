// One pass of the index sort: the iterative quicksort (middle pivot, Hoare
// partitioning, explicit stack of pending ranges) over the records of a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace boxtally {

// A pass's records are sorted as compact elements: the rank of the record's key (a
// whole number that orders as the keys do, equal for equal keys) in the high bits and
// the record's slot (its position in the pass, from 0) in the low slotBits bits. Only
// the ranks are compared, so the elements end exactly where the classic quicksort
// over the keys themselves leaves the records, equal keys included.
inline int bitsFor(std::uint64_t largest) {
    int bits = 0;
    while (bits < 64 && (largest >> bits) != 0) ++bits;
    return bits;
}

// Orders the elements by rank with the classic middle-pivot quicksort: records with
// equal keys end where its partitioning leaves them. A range whose ranks are all equal
// is laid out at once in the order the partitioning would give it.
void quickSortPass(std::span<std::uint32_t> elements, int slotBits);
void quickSortPass(std::span<std::uint64_t> elements, int slotBits);

// The same quicksort over elements that hold the keys themselves, for passes of so
// many distinct keys that ranking them would cost more than it saves: elements of
// `stride` bytes side by side, the key first, the slot in the last 4 bytes
// (little-endian). stride is keyElementStride(keyLength).
std::size_t keyElementStride(std::size_t keyLength);
void quickSortKeys(std::uint8_t* elements, std::size_t count, std::size_t stride, std::size_t keyLength);

// The order the partitioning leaves a range of equal keys in: the range reversed,
// then each half (the middle element of an odd range stays) laid out the same way.
template <typename Element>
void layOutEqualRange(Element* first, std::size_t count) {
    while (count > 1) {
        for (Element *a = first, *b = first + count - 1; a < b; ++a, --b) {
            Element held = *a;
            *a = *b;
            *b = held;
        }
        const std::size_t half = count / 2;
        layOutEqualRange(first + (count - half), half);
        count = half;
    }
}

} // namespace boxtally
