// The pass sort over compact (rank, slot) elements: the middle-pivot Hoare quicksort,
// step for step, with whole-number comparisons in place of key comparisons.
#include "sort/quick_sort_pass.h"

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

template <typename Element>
void sortElements(Element* a, std::size_t count, int slotBits) {
    const Element slotMask =
        slotBits >= static_cast<int>(8 * sizeof(Element)) ? ~Element{0} : (Element{1} << slotBits) - 1;
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pending;
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(count) - 1;
    for (;;) {
        std::ptrdiff_t mid = (low + high) / 2;
        const Element pivot = a[mid];
        if (high - low + 1 >= equalRangeCheckFrom && ((a[low] ^ pivot) | (a[high] ^ pivot)) <= slotMask &&
            ranksAllEqual(a + low, a + high, slotMask)) {
            layOutEqualRange(a + low, static_cast<std::size_t>(high - low + 1));
        } else {
            // The pivot's element keeps its rank wherever the swaps take it: an element
            // is below the pivot when it is below the pivot's rank with slot 0, above it
            // when it is above the pivot's rank with every slot bit set.
            const Element below = pivot & ~slotMask;
            const Element above = pivot | slotMask;
            std::ptrdiff_t i = low;
            std::ptrdiff_t j = high;
            do {
                while (a[i] < below) ++i;
                while (a[j] > above) --j;
                if (j >= i) {
                    if (j > i) std::swap(a[i], a[j]);
                    ++i;
                    --j;
                }
            } while (j >= i);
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
