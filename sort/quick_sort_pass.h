// One pass of the index sort: the iterative quicksort (middle pivot, Hoare
// partitioning, explicit stack of pending ranges) over the records of a pass.
#pragma once

#include <cstddef>
#include <cstdint>

namespace boxtally {

// A pass's records are sorted as elements of a fixed size, side by side: the key
// bytes first, the record's slot (its position in the pass, from 0) in the last 4
// bytes. Keeping the key inline lets the partitioning scan memory in order.
std::size_t sortElementStride(std::size_t keyLength);

inline std::uint32_t elementSlot(const std::uint8_t* element, std::size_t stride) {
    return static_cast<std::uint32_t>(element[stride - 4]) |
           static_cast<std::uint32_t>(element[stride - 3]) << 8 |
           static_cast<std::uint32_t>(element[stride - 2]) << 16 |
           static_cast<std::uint32_t>(element[stride - 1]) << 24;
}
inline void setElementSlot(std::uint8_t* element, std::size_t stride, std::uint32_t slot) {
    element[stride - 4] = static_cast<std::uint8_t>(slot);
    element[stride - 3] = static_cast<std::uint8_t>(slot >> 8);
    element[stride - 2] = static_cast<std::uint8_t>(slot >> 16);
    element[stride - 1] = static_cast<std::uint8_t>(slot >> 24);
}

// Orders the count elements by their keys (keyLength bytes compared as unsigned
// values, memcmp) with the classic middle-pivot quicksort: records with equal keys
// end where its partitioning leaves them. stride is sortElementStride(keyLength).
void quickSortPass(std::uint8_t* elements, std::size_t count, std::size_t stride, std::size_t keyLength);

} // namespace boxtally
