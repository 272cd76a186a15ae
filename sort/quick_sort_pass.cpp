// The pass sort over compact (rank, slot) elements: the middle-pivot Hoare quicksort,
// step for step, with whole-number comparisons in place of key comparisons.
#include "sort/quick_sort_pass.h"

#include "platform/exit_cleanup.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <exception>
#include <system_error>
#include <thread>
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
                std::swap(a[leftBase + leftStops[leftUsed + p]],
                          a[rightBase - rightStops[rightUsed + p]]);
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

using Range = std::pair<std::ptrdiff_t, std::ptrdiff_t>;

// One step of the loop on the range low..high: lays it out at once when its ranks are
// all equal, or partitions it. Returns how many parts are left to sort (0 to 2).
template <typename Element>
int stepRange(Element* a, Range range, Element slotMask, Range parts[2]) {
    const auto [low, high] = range;
    const Element pivot = a[(low + high) / 2];
    if (high - low + 1 >= equalRangeCheckFrom && ((a[low] ^ pivot) | (a[high] ^ pivot)) <= slotMask &&
        ranksAllEqual(a + low, a + high, slotMask)) {
        layOutEqualRange(a + low, static_cast<std::size_t>(high - low + 1));
        return 0;
    }
    const auto below = static_cast<Element>(pivot & ~slotMask);
    const auto above = static_cast<Element>(pivot | slotMask);
    const auto [i, j] = high - low >= 512 ? partition<128>(a, low, high, below, above)
                                          : partition<16>(a, low, high, below, above);
    int count = 0;
    if (j > low) parts[count++] = {low, j};
    if (i < high) parts[count++] = {i, high};
    return count;
}

// Sorts the ranges with the loop's explicit stack of pending ranges.
template <typename Element>
void sortRanges(Element* a, std::vector<Range> pending, Element slotMask) {
    Range parts[2];
    while (!pending.empty()) {
        const Range range = pending.back();
        pending.pop_back();
        const int count = stepRange(a, range, slotMask, parts);
        for (int p = 0; p < count; ++p) pending.push_back(parts[p]);
    }
}

// Passes this large are sorted by two threads.
constexpr std::size_t parallelFrom = std::size_t{1} << 14;

template <typename Element>
void sortElements(Element* a, std::size_t count, int slotBits) {
    const Element slotMask =
        slotBits >= static_cast<int>(8 * sizeof(Element)) ? ~Element{0} : (Element{1} << slotBits) - 1;
    std::vector<Range> ranges{{0, static_cast<std::ptrdiff_t>(count) - 1}};
    if (count < parallelFrom || std::thread::hardware_concurrency() < 2) {
        sortRanges(a, std::move(ranges), slotMask);
        return;
    }
    // The parts of a partition never meet again, and each ends as the loop would leave
    // it whoever sorts it and when. So the largest range is split until there are a
    // few, and the two threads take shares of about the same size.
    const auto size = [](const Range& r) { return r.second - r.first + 1; };
    // A range of equal keys is laid out whole and leaves no part: the list can empty.
    while (!ranges.empty() && ranges.size() < 8) {
        auto largest =
            std::max_element(ranges.begin(), ranges.end(),
                             [&](const Range& x, const Range& y) { return size(x) < size(y); });
        if (static_cast<std::size_t>(size(*largest)) < parallelFrom / 4) break;
        Range parts[2];
        const Range split = *largest;
        ranges.erase(largest);
        const int made = stepRange(a, split, slotMask, parts);
        ranges.insert(ranges.end(), parts, parts + made);
    }
    std::sort(ranges.begin(), ranges.end(),
              [&](const Range& x, const Range& y) { return size(x) > size(y); });
    std::vector<Range> mine, theirs;
    std::ptrdiff_t mineSize = 0, theirSize = 0;
    for (const Range& range : ranges) {
        if (mineSize <= theirSize) {
            mine.push_back(range);
            mineSize += size(range);
        } else {
            theirs.push_back(range);
            theirSize += size(range);
        }
    }
    std::exception_ptr failed;
    std::thread helper;
    try {
        helper = startWorkerThread([&] {
            try {
                sortRanges(a, std::move(theirs), slotMask);
            } catch (...) {
                failed = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        sortRanges(a, std::move(theirs), slotMask); // no second thread to be had
    }
    try {
        sortRanges(a, std::move(mine), slotMask);
    } catch (...) {
        if (helper.joinable()) helper.join();
        throw;
    }
    if (helper.joinable()) helper.join();
    if (failed) std::rethrow_exception(failed);
}

template <std::size_t Stride>
void sortKeyElements(std::uint8_t* elements, std::size_t count, std::size_t keyLength) {
    auto at = [elements](std::ptrdiff_t position) {
        return elements + position * static_cast<std::ptrdiff_t>(Stride);
    };
    auto swap = [](std::uint8_t* a, std::uint8_t* b) {
        alignas(16) std::uint8_t held[Stride];
        std::memcpy(held, a, Stride);
        std::memcpy(a, b, Stride);
        std::memcpy(b, held, Stride);
    };
    std::vector<Range> pending;
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(count) - 1;
    for (;;) {
        std::ptrdiff_t mid = (low + high) / 2;
        std::ptrdiff_t i = low;
        std::ptrdiff_t j = high;
        do {
            // The pivot is read again from position mid, which follows its element.
            const std::uint8_t* pivot = at(mid);
            while (std::memcmp(at(i), pivot, keyLength) < 0) ++i;
            while (std::memcmp(at(j), pivot, keyLength) > 0) --j;
            if (j >= i) {
                if (j > i) {
                    swap(at(i), at(j));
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
        if (i < high) pending.emplace_back(i, high);
        high = j;
        if (j > low) continue;
        if (pending.empty()) return;
        std::tie(low, high) = pending.back();
        pending.pop_back();
    }
}

} // namespace

std::size_t keyElementStride(std::size_t keyLength) {
    if (keyLength + 4 <= 32) return 32;
    if (keyLength + 4 <= 64) return 64;
    return 72;
}

void quickSortKeys(std::uint8_t* elements, std::size_t count, std::size_t stride,
                   std::size_t keyLength) {
    if (count == 0) return;
    switch (stride) {
    case 32: sortKeyElements<32>(elements, count, keyLength); break;
    case 64: sortKeyElements<64>(elements, count, keyLength); break;
    case 72: sortKeyElements<72>(elements, count, keyLength); break;
    default: throw std::invalid_argument("sort element stride");
    }
}

void quickSortPass(std::span<std::uint32_t> elements, int slotBits) {
    if (!elements.empty()) sortElements(elements.data(), elements.size(), slotBits);
}

void quickSortPass(std::span<std::uint64_t> elements, int slotBits) {
    if (!elements.empty()) sortElements(elements.data(), elements.size(), slotBits);
}

} // namespace boxtally
