// The pass sort over compact (rank, slot) elements: the middle-pivot Hoare quicksort,
// step for step, with whole-number comparisons in place of key comparisons.
#include "sort/quick_sort_pass.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace boxtally {
namespace {

// Ranges shorter than this are partitioned without first looking for equal ranks.
constexpr std::ptrdiff_t equalRangeCheckFrom = 8;

template <typename Element>
bool ranksAllEqual(const Element* first, const Element* last, Element slotMask) {
    const Element rank = *first | slotMask;
    for (const Element* e = first; e <= last; ++e) {
        if ((*e | slotMask) != rank) return false;
    }
    return true;
}

// Partitions a[low..high] around the pivot exactly as the Hoare loop does, and returns
// where the loop leaves i and j. An element is below the pivot when it is below the
// pivot's rank with slot 0 (`below`), above it when above the pivot's rank with every
// slot bit set (`above`); the pivot's element keeps its rank wherever swaps take it.
//
// The loop swaps the k-th element from the left that is not below the pivot (a left
// stop) with the k-th from the right that is not above it (a right stop), for as long
// as the left stop lies before the right one. On a long range the stops are first
// found a block at a time without a branch per element, from stretches at both ends
// that never meet, so every pair found is swapped as the loop would swap it; the loop
// itself then goes on from the last pair, through the short middle left.
template <std::ptrdiff_t block, typename Element>
std::pair<std::ptrdiff_t, std::ptrdiff_t> partition(Element* a, std::ptrdiff_t low, std::ptrdiff_t high,
                                                    Element below, Element above) {
    std::ptrdiff_t i = low;
    std::ptrdiff_t j = high;
    if (high - low + 1 >= 4 * block) {
        std::uint8_t leftStops[block];
        std::uint8_t rightStops[block];
        std::ptrdiff_t leftScan = low;   // first position not yet scanned from the left
        std::ptrdiff_t rightScan = high; // last position not yet scanned from the right
        std::ptrdiff_t leftBase = 0;
        std::ptrdiff_t rightBase = 0;
        std::ptrdiff_t leftCount = 0, leftUsed = 0, rightCount = 0, rightUsed = 0;
        std::ptrdiff_t lastLeft = -1, lastRight = -1;
        for (;;) {
            if (leftUsed == leftCount) {
                if (rightScan - leftScan + 1 < block) break;
                leftBase = leftScan;
                leftCount = leftUsed = 0;
#pragma GCC unroll 8
                for (std::ptrdiff_t k = 0; k < block; ++k) {
                    leftStops[leftCount] = static_cast<std::uint8_t>(k);
                    leftCount += a[leftBase + k] >= below;
                }
                leftScan += block;
            }
            if (rightUsed == rightCount) {
                if (rightScan - leftScan + 1 < block) break;
                rightBase = rightScan;
                rightCount = rightUsed = 0;
#pragma GCC unroll 8
                for (std::ptrdiff_t k = 0; k < block; ++k) {
                    rightStops[rightCount] = static_cast<std::uint8_t>(k);
                    rightCount += a[rightBase - k] <= above;
                }
                rightScan -= block;
            }
            const std::ptrdiff_t pairs = std::min(leftCount - leftUsed, rightCount - rightUsed);
            for (std::ptrdiff_t p = 0; p < pairs; ++p) {
                std::swap(a[leftBase + leftStops[leftUsed + p]], a[rightBase - rightStops[rightUsed + p]]);
            }
            if (pairs > 0) {
                lastLeft = leftBase + leftStops[leftUsed + pairs - 1];
                lastRight = rightBase - rightStops[rightUsed + pairs - 1];
                leftUsed += pairs;
                rightUsed += pairs;
            }
        }
        if (lastLeft >= 0) {
            i = lastLeft + 1;
            j = lastRight - 1;
            if (j < i) return {i, j};
        }
    }
    do {
        while (a[i] < below) ++i;
        while (a[j] > above) --j;
        if (j >= i) {
            if (j > i) std::swap(a[i], a[j]);
            ++i;
            --j;
        }
    } while (j >= i);
    return {i, j};
}

template <typename Element>
void sortElements(Element* a, std::size_t count, int slotBits) {
    const Element slotMask =
        slotBits >= static_cast<int>(8 * sizeof(Element)) ? ~Element{0} : (Element{1} << slotBits) - 1;
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pending;
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(count) - 1;
    for (;;) {
        const Element pivot = a[(low + high) / 2];
        if (high - low + 1 >= equalRangeCheckFrom && ((a[low] ^ pivot) | (a[high] ^ pivot)) <= slotMask &&
            ranksAllEqual(a + low, a + high, slotMask)) {
            layOutEqualRange(a + low, static_cast<std::size_t>(high - low + 1));
        } else {
            const auto below = static_cast<Element>(pivot & ~slotMask);
            const auto above = static_cast<Element>(pivot | slotMask);
            const auto [i, j] = high - low >= 512 ? partition<128>(a, low, high, below, above)
                                                  : partition<16>(a, low, high, below, above);
            if (i < high) pending.emplace_back(i, high);
            high = j;
            if (j > low) continue;
        }
        if (pending.empty()) return;
        std::tie(low, high) = pending.back();
        pending.pop_back();
    }
}

} // namespace

void quickSortPass(std::span<std::uint32_t> elements, int slotBits) {
    if (!elements.empty()) sortElements(elements.data(), elements.size(), slotBits);
}

void quickSortPass(std::span<std::uint64_t> elements, int slotBits) {
    if (!elements.empty()) sortElements(elements.data(), elements.size(), slotBits);
}

} // namespace boxtally
