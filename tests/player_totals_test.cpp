// The players of a statistics file in index order with their totals, whichever way
// the records are read: summed while a one-pass sort reads them, from a merge's
// records, or by the index when neither is at hand.
#include "reports/player_records.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/status_display.h"
#include "sort/index_sort.h"
#include "test_support.h"

namespace boxtally {
namespace {

constexpr std::size_t recordLength = 56;

struct CountTotals {
    long long records = 0;
    long long sum = 0; // of the word at offset 32
};

void addCount(CountTotals& totals, std::span<const std::uint8_t> record) {
    ++totals.records;
    totals.sum += readInt16(record.data() + 32);
}

// So large that a few hundred keys are more than the visitor keeps totals for.
struct BulkyTotals {
    CountTotals counts;
    std::array<long long, 4000> padding{};
};

void addBulky(BulkyTotals& totals, std::span<const std::uint8_t> record) { addCount(totals.counts, record); }

void combineCount(CountTotals& into, const CountTotals& more) {
    into.records += more.records;
    into.sum += more.sum;
}
void combineBulky(BulkyTotals& into, const BulkyTotals& more) { combineCount(into.counts, more.counts); }

using Players = std::vector<std::pair<std::string, std::pair<long long, long long>>>;

// Records of players drawn by playerOf(record index) (letter case varies); the record's
// number in the word at 32.
template <typename PlayerOf>
std::string recordsBy(std::size_t count, PlayerOf playerOf) {
    std::string bytes;
    for (std::size_t r = 0; r < count; ++r) {
        std::string record(recordLength, '\0');
        const int player = playerOf(r);
        std::string key = std::string(player % 3 ? "Owls" : "OWLS") + "        Smith " + std::to_string(player);
        key.resize(playerKeyLength, ' ');
        record.replace(playerKeyOffset, playerKeyLength, key);
        record[32] = static_cast<char>(r & 0xFF);
        record[33] = static_cast<char>((r >> 8) & 0x7F);
        bytes += record;
    }
    return bytes;
}

// Random records of `distinct` keys.
std::string recordsOf(std::size_t count, int distinct, unsigned seed) {
    std::mt19937 random(seed);
    return recordsBy(count, [&](std::size_t) { return static_cast<int>(random() % static_cast<unsigned>(distinct)); });
}

// Each distinct key once, in byte order, with its record count and sum.
Players modelOf(const std::string& data) {
    std::map<std::string, std::pair<long long, long long>> model;
    for (std::size_t r = 0; r < data.size() / recordLength; ++r) {
        auto& entry = model[data.substr(r * recordLength + playerKeyOffset, playerKeyLength)];
        ++entry.first;
        entry.second += readInt16(reinterpret_cast<const std::uint8_t*>(data.data()) + r * recordLength + 32);
    }
    return Players(model.begin(), model.end());
}

template <typename Totals>
Players walk(std::int64_t memory, bool visit, void (*add)(Totals&, std::span<const std::uint8_t>),
             void (*combine)(Totals&, const Totals&), const CountTotals& (*counts)(const Totals&)) {
    SortRequest sort{"TEAM.stb", "stbndx.tmp", ".", static_cast<int>(recordLength), 5,
                     static_cast<int>(playerKeyLength), memory};
    sort.keepSortedOrder = true;
    TotalsByKey<Totals> byKey(recordLength, add, combine);
    if (visit) sort.visitor = &byKey;
    SilentStatusDisplay display;
    SortedOrder order = buildSortIndex(sort, display);
    PlayerTotals<Totals> players("TEAM.stb", recordLength, "stbndx.tmp", std::move(order), byKey, add);
    Players result;
    PlayerKey key;
    Totals totals;
    while (players.next(key, totals)) {
        result.emplace_back(std::string(asText(key)), std::pair(counts(totals).records, counts(totals).sum));
    }
    return result;
}

const CountTotals& plainCounts(const CountTotals& totals) { return totals; }
const CountTotals& bulkyCounts(const BulkyTotals& totals) { return totals.counts; }

constexpr std::int64_t onePass = 1'000'000'000;
std::int64_t memoryFor(std::int64_t bufferRecords) { return sortMemoryReserve + 64 * bufferRecords; }

TEST(PlayerTotals, EveryWayOfReadingGivesThePlayersInKeyOrderWithTheirSums) {
    testing::ScratchFolder folder(true);
    const std::string data = recordsOf(3000, 40, 5);
    testing::writeFile("TEAM.stb", data);
    const Players expected = modelOf(data);
    EXPECT_EQ(walk<CountTotals>(onePass, true, addCount, combineCount, plainCounts), expected);        // summed by key
    EXPECT_EQ(walk<CountTotals>(onePass, false, addCount, combineCount, plainCounts), expected);       // by the index
    EXPECT_EQ(walk<CountTotals>(memoryFor(700), true, addCount, combineCount, plainCounts), expected); // merged records
    EXPECT_EQ(walk<BulkyTotals>(onePass, true, addBulky, combineBulky, bulkyCounts), expected);         // too many keys
    EXPECT_EQ(folder.listing(), "TEAM.stb stbndx.tmp");
}

TEST(PlayerTotals, LargePassReadByTwoThreadsSumsAsOneWould) {
    testing::ScratchFolder folder(true);
    // The second half of the pass brings players the first half never met.
    const std::string data = recordsBy(100000, [](std::size_t r) {
        return r < 50000 ? static_cast<int>(r % 20) : static_cast<int>(10 + r % 30);
    });
    testing::writeFile("TEAM.stb", data);
    const Players expected = modelOf(data);
    ASSERT_EQ(expected.size(), 40u);
    EXPECT_EQ(walk<CountTotals>(onePass, true, addCount, combineCount, plainCounts), expected);
    EXPECT_EQ(walk<CountTotals>(memoryFor(70000), true, addCount, combineCount, plainCounts), expected);
}

TEST(PlayerTotals, KeysTooManyToHoldOverPassesLeaveTheMergeItsRecords) {
    testing::ScratchFolder folder(true);
    const std::size_t count = 40000;
    const std::string data = recordsOf(count, 1000000, 3);
    testing::writeFile("TEAM.stb", data);
    const Players onePassPlayers = walk<CountTotals>(onePass, true, addCount, combineCount, plainCounts);
    ASSERT_GT(onePassPlayers.size(), 32768u);
    // Five passes: the fifth brings the distinct keys past what the passes share.
    EXPECT_EQ(walk<CountTotals>(memoryFor(8000), true, addCount, combineCount, plainCounts), onePassPlayers);
    // The index names every record once, in key order.
    const std::string index = testing::readFile("stbndx.tmp");
    ASSERT_EQ(index.size(), 4 * count);
    std::vector<bool> named(count + 1, false);
    std::string previousKey;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t record = getIndexEntry(reinterpret_cast<const std::uint8_t*>(index.data()) + 4 * i, 4);
        ASSERT_TRUE(record >= 1 && record <= count && !named[record]) << i;
        named[record] = true;
        const std::string key = data.substr((record - 1) * recordLength + playerKeyOffset, playerKeyLength);
        ASSERT_LE(previousKey, key) << i;
        previousKey = key;
    }
    EXPECT_EQ(folder.listing(), "TEAM.stb stbndx.tmp");
}

TEST(PlayerTotals, LastRecordCutInsideItsKeyIsReadAsItsNumberReadsIt) {
    testing::ScratchFolder folder(true);
    // The last record keeps 30 of its 56 bytes: its key loses two bytes, which read as
    // zeros by number but as blanks in the sort, so it is a player of its own.
    std::string data = recordsOf(200, 3, 9);
    std::string last = data.substr(0, recordLength);
    last.replace(playerKeyOffset, playerKeyLength, std::string("Owls        Smith 99").append(8, 'x'));
    data += last.substr(0, 30);
    testing::writeFile("TEAM.stb", data);
    const Players byIndex = walk<CountTotals>(onePass, false, addCount, combineCount, plainCounts);
    ASSERT_EQ(byIndex.size(), 4u);
    EXPECT_EQ(byIndex[3].first, std::string("Owls        Smith 99xxxxxx", 26) + std::string(2, '\0'));
    EXPECT_EQ(byIndex[3].second, std::make_pair(1LL, 0LL));
    EXPECT_EQ(walk<CountTotals>(onePass, true, addCount, combineCount, plainCounts), byIndex);
    EXPECT_EQ(walk<CountTotals>(memoryFor(7), true, addCount, combineCount, plainCounts), byIndex);
}

} // namespace
} // namespace boxtally
