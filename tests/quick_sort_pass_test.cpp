// The pass sort over ranked elements against the plain quicksort it stands for, and
// the key ranks it sorts by.
#include "sort/quick_sort_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sort/key_ranks.h"

namespace boxtally {
namespace {

// The middle-pivot Hoare quicksort over plain (rank, slot) pairs, comparing ranks
// only, with the pivot followed through its swaps: the order the pass sort must give.
std::vector<std::uint64_t> referenceOrder(const std::vector<std::uint64_t>& ranks) {
    // Each rank is paired with its input slot, so the final order can be read back as the slots in
    // sorted order.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> a;
    for (std::size_t s = 0; s < ranks.size(); ++s) a.emplace_back(ranks[s], s);
    // Ranges still to be partitioned, kept as (low, high) pairs in place of recursion; the right
    // part of each partition waits here while the left part goes on at once.
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> stack;
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(a.size()) - 1;
    for (;;) {
        // The pivot sits at the middle index, rounded down for non-negative bounds: low 0 and high
        // 5 give mid 2.
        std::ptrdiff_t mid = (low + high) / 2;
        std::ptrdiff_t i = low;
        std::ptrdiff_t j = high;
        // Hoare partition: i moves past ranks below the pivot's rank and j past ranks above it,
        // then the pair is swapped and both step inward.
        do {
            while (a[i].first < a[mid].first) ++i;
            while (a[j].first > a[mid].first) --j;
            // When j equals i there is no swap, but both still step, so that one element is left
            // between the two parts.
            if (j >= i) {
                if (j > i) {
                    std::swap(a[i], a[j]);
                    // The pivot element itself can be swapped; following it to its new index keeps
                    // a[mid].first the same pivot rank for the rest of the partition, as the pass
                    // sort's order expects.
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
        // After the loop the parts are [low, j] and [i, high]; the right part is queued only if it
        // holds at least two elements.
        if (i < high) stack.emplace_back(i, high);
        high = j;
        // The left part goes on if it holds at least two elements; otherwise the most recently
        // queued range is taken, and the sort ends when none is left.
        if (j > low) continue;
        if (stack.empty()) break;
        std::tie(low, high) = stack.back();
        stack.pop_back();
    }
    // The result lists, for each sorted position, the slot its element came from.
    std::vector<std::uint64_t> slots;
    for (const auto& element : a) slots.push_back(element.second);
    return slots;
}

// Each rank is packed above slotBits low bits that hold its slot, and the slot bits tell the pass
// sort where the rank starts: rank 3, slot 5 and slotBits 4 give 0x35.
template <typename Element>
std::vector<std::uint64_t> passOrder(const std::vector<std::uint64_t>& ranks, int slotBits) {
    std::vector<Element> elements;
    // For a 32-bit element the rank bits plus slotBits must fit in 32; the callers check this
    // before picking the narrow type.
    for (std::size_t s = 0; s < ranks.size(); ++s) elements.push_back(static_cast<Element>(ranks[s] << slotBits | s));
    quickSortPass(std::span<Element>(elements), slotBits);
    std::vector<std::uint64_t> slots;
    // The mask (1 << slotBits) - 1 strips the rank and leaves the slot, for example 0x35 & 0xF
    // gives 5.
    for (Element e : elements) slots.push_back(e & ((Element{1} << slotBits) - 1));
    return slots;
}

TEST(QuickSortPass, GivesThePlainQuicksortsOrderForEveryShapeOfInput) {
    // A fixed seed makes every run draw the same ranks, so a failure repeats.
    std::mt19937_64 random(7);
    struct Shape {
        const char* name;
        std::size_t count;
        std::uint64_t distinct; // ranks drawn from 0 .. distinct - 1
    };
    const Shape shapes[] = {{"one", 1, 1},           {"two equal", 2, 1},     {"all equal", 1000, 1},
                            {"two ranks", 999, 2},   {"few ranks", 5000, 7},  {"players", 20000, 1200},
                            {"mostly distinct", 4096, 1u << 20}, {"small mixed", 37, 5},
                            {"two threads", 300000, 1200},   {"two threads, distinct", 200000, 1u << 30}};
    for (const Shape& shape : shapes) {
        std::vector<std::uint64_t> ranks(shape.count);
        for (auto& rank : ranks) rank = random() % shape.distinct;
        // Slot bits are sized from the largest slot, count - 1.
        const int slotBits = bitsFor(shape.count - 1);
        const std::vector<std::uint64_t> expected = referenceOrder(ranks);
        EXPECT_EQ(passOrder<std::uint64_t>(ranks, slotBits), expected) << shape.name;
        // The 32-bit element is checked only where the widest rank and the slot both fit in 32
        // bits.
        if (bitsFor(shape.distinct - 1) + slotBits <= 32) {
            EXPECT_EQ(passOrder<std::uint32_t>(ranks, slotBits), expected) << shape.name;
        }
    }
    // Runs of equal ranks in order, reversed, and ranks wider than 32 bits.
    std::vector<std::uint64_t> ascending, descending, wide;
    // 3000 elements in runs of 100 equal ranks: ascending ranks go 0 to 29 and descending ones 29
    // to 0, and 12 slot bits hold slots up to 4095.
    for (std::uint64_t s = 0; s < 3000; ++s) {
        ascending.push_back(s / 100);
        descending.push_back(29 - s / 100);
        // Shifting by 40 puts ranks above 32 bits, so this input is sorted only with 64-bit
        // elements.
        wide.push_back((random() % 3) << 40 | s / 300);
    }
    EXPECT_EQ(passOrder<std::uint32_t>(ascending, 12), referenceOrder(ascending));
    EXPECT_EQ(passOrder<std::uint32_t>(descending, 12), referenceOrder(descending));
    EXPECT_EQ(passOrder<std::uint64_t>(wide, 12), referenceOrder(wide));
}

// Passes from 16,384 records are split between two threads; ranges whose keys are all
// equal are laid out at once and leave nothing to split. Every key distribution at the
// sizes where that starts gives the plain quicksort's order (and never a crash).
TEST(QuickSortPass, TwoThreadSizesGiveThePlainOrderForEveryKeyDistribution) {
    std::mt19937_64 random(13);
    struct Distribution {
        const char* name;
        std::uint64_t (*rankOf)(std::size_t slot, std::size_t count, std::mt19937_64& random);
    };
    const Distribution distributions[] = {
        {"all equal", [](std::size_t, std::size_t, std::mt19937_64&) { return std::uint64_t{0}; }},
        {"one key, then another",
         [](std::size_t s, std::size_t n, std::mt19937_64&) { return std::uint64_t{s >= n / 2}; }},
        {"few keys", [](std::size_t, std::size_t, std::mt19937_64& r) { return r() % 3; }},
        {"many keys", [](std::size_t, std::size_t, std::mt19937_64& r) { return r() % 50000; }},
        {"sorted", [](std::size_t s, std::size_t, std::mt19937_64&) { return std::uint64_t{s / 7}; }},
        {"reversed",
         [](std::size_t s, std::size_t n, std::mt19937_64&) { return std::uint64_t{(n - s) / 7}; }},
    };
    // The counts sit just below, at and just above 16,384, where the passes start to be split,
    // plus one well above it.
    for (std::size_t count : {std::size_t{16383}, std::size_t{16384}, std::size_t{16385}, std::size_t{70000}}) {
        for (const Distribution& distribution : distributions) {
            std::vector<std::uint64_t> ranks(count);
            for (std::size_t s = 0; s < count; ++s) ranks[s] = distribution.rankOf(s, count, random);
            const int slotBits = bitsFor(count - 1);
            // The narrow type is chosen when the largest rank's bits plus the slot bits fit in 32.
            const bool narrow = slotBits + bitsFor(*std::max_element(ranks.begin(), ranks.end())) <= 32;
            EXPECT_EQ(narrow ? passOrder<std::uint32_t>(ranks, slotBits) : passOrder<std::uint64_t>(ranks, slotBits),
                      referenceOrder(ranks))
                << distribution.name << ", " << count << " records";
        }
    }
}

// The same ranks as 28-byte keys (the rank's bytes, most significant first, then
// blanks), sorted with the keys in the elements.
std::vector<std::uint64_t> keyOrder(const std::vector<std::uint64_t>& ranks) {
    const std::size_t stride = keyElementStride(28);
    // Every byte starts as a blank, so the key bytes after the first eight rank bytes are spaces.
    std::vector<std::uint8_t> elements(ranks.size() * stride, ' ');
    for (std::size_t s = 0; s < ranks.size(); ++s) {
        // Rank bytes are written most significant first, so comparing keys byte by byte orders
        // them as numbers.
        for (int b = 0; b < 8; ++b) elements[s * stride + b] = static_cast<std::uint8_t>(ranks[s] >> (56 - 8 * b));
        // The last 4 bytes of each element hold the slot, least significant byte first; they are
        // read back the same way below.
        for (int b = 0; b < 4; ++b) elements[s * stride + stride - 4 + b] = static_cast<std::uint8_t>(s >> (8 * b));
    }
    quickSortKeys(elements.data(), ranks.size(), stride, 28);
    std::vector<std::uint64_t> slots;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        std::uint64_t slot = 0;
        for (int b = 3; b >= 0; --b) slot = slot << 8 | elements[i * stride + stride - 4 + b];
        slots.push_back(slot);
    }
    return slots;
}

TEST(QuickSortPass, KeysInTheElementsGiveTheSameOrder) {
    std::mt19937_64 random(11);
    // 1 << 40 makes ranks whose bytes reach past the low 32 bits.
    for (std::uint64_t distinct : {1ULL, 3ULL, 1000ULL, 1ULL << 40}) {
        std::vector<std::uint64_t> ranks(5000);
        for (auto& rank : ranks) rank = random() % distinct;
        EXPECT_EQ(keyOrder(ranks), referenceOrder(ranks)) << distinct;
    }
}

// For every count from 1 to 70, laying out an all-equal range must leave the slots where the
// reference quicksort would.
TEST(QuickSortPass, EqualRangeLayoutIsThePartitioningsOrder) {
    for (std::size_t count = 1; count <= 70; ++count) {
        std::vector<std::uint64_t> slots(count);
        for (std::size_t s = 0; s < count; ++s) slots[s] = s;
        layOutEqualRange(slots.data(), count);
        EXPECT_EQ(slots, referenceOrder(std::vector<std::uint64_t>(count, 0))) << count;
    }
}

TEST(KeyRanker, EqualKeysShareAnIdAndRanksOrderAsTheBytes) {
    // Key length 0 is included: every key is then empty and the ranker should count exactly one
    // distinct key.
    for (std::size_t keyLength : {0u, 5u, 28u, 64u}) {
        KeyRanker ranker(keyLength);
        std::mt19937 random(static_cast<unsigned>(keyLength));
        for (int pass = 0; pass < 2; ++pass) { // the second pass starts afresh
            ranker.clear();
            std::vector<std::string> keys;
            std::vector<std::uint32_t> ids;
            for (int k = 0; k < 6000; ++k) {
                // Few distinct bytes, so that keys repeat; 0x80 and above order after letters.
                std::string key(keyLength, 'A');
                // Each byte is one of seven characters, so long keys still repeat often.
                for (char& c : key) c = static_cast<char>("aAzZ \x80\xff"[random() % 7]);
                if (keyLength > 3) {
                    // The first 3 bytes become a zero-padded number from 000 to 999: 7 gives
                    // "007".
                    std::string number = std::to_string(random() % 1000);
                    key.replace(0, 3, std::string(3 - number.size(), '0') + number);
                }
                keys.push_back(key);
                ids.push_back(ranker.add(reinterpret_cast<const std::uint8_t*>(key.data())));
            }
            // Ranks are indexed by the id that add returned, and equal keys share one id.
            const std::vector<std::uint32_t> ranks = ranker.ranks();
            std::vector<std::string> distinct = keys;
            // memcmp compares unsigned bytes over the equal key length, so bytes from 0x80 upward
            // sort after the letters, as the ranker must.
            std::sort(distinct.begin(), distinct.end(), [](const std::string& a, const std::string& b) {
                return std::memcmp(a.data(), b.data(), a.size()) < 0;
            });
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            // ASSERT stops this key length at once, since a wrong count would make every rank
            // check below fail too.
            ASSERT_EQ(ranker.distinctCount(), distinct.size()) << keyLength;
            for (std::size_t k = 0; k < keys.size(); ++k) {
                // The expected rank is the key's index among the sorted distinct keys, so the
                // smallest key has rank 0.
                const auto expectedRank = std::lower_bound(distinct.begin(), distinct.end(), keys[k],
                                                           [](const std::string& a, const std::string& b) {
                                                               return std::memcmp(a.data(), b.data(), a.size()) < 0;
                                                           }) - distinct.begin();
                ASSERT_EQ(ranks[ids[k]], static_cast<std::uint32_t>(expectedRank)) << keyLength << " " << k;
            }
        }
    }
}

} // namespace
} // namespace boxtally
