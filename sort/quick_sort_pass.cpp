#include "sort/quick_sort_pass.h"

#include <cstring>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace boxtally {
namespace {

template <std::size_t Stride>
void sortElements(std::uint8_t* elements, std::size_t count, std::size_t keyLength) {
    // Positions are counted from 1: at(1) is the first element.
    auto at = [elements](std::ptrdiff_t position) {
        return elements + (position - 1) * static_cast<std::ptrdiff_t>(Stride);
    };
    auto swap = [](std::uint8_t* a, std::uint8_t* b) {
        alignas(16) std::uint8_t held[Stride];
        std::memcpy(held, a, Stride);
        std::memcpy(a, b, Stride);
        std::memcpy(b, held, Stride);
    };

    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pending;
    pending.reserve(count / 10 + 6);
    std::ptrdiff_t low = 1;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(count);
    for (;;) {
        // Step 2: partition low..high around the element in the middle.
        std::ptrdiff_t mid = (low + high) / 2;
        std::ptrdiff_t i = low;
        std::ptrdiff_t j = high;
        do {
            // Step 3: the pivot is read again from position mid, which follows it.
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

std::size_t sortElementStride(std::size_t keyLength) {
    if (keyLength + 4 <= 32) return 32;
    if (keyLength + 4 <= 64) return 64;
    return 72;
}

void quickSortPass(std::uint8_t* elements, std::size_t count, std::size_t stride, std::size_t keyLength) {
    if (count == 0) return;
    switch (stride) {
    case 32: sortElements<32>(elements, count, keyLength); break;
    case 64: sortElements<64>(elements, count, keyLength); break;
    case 72: sortElements<72>(elements, count, keyLength); break;
    default: throw std::invalid_argument("sort element stride");
    }
}

} // namespace boxtally
