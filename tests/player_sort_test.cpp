// The sort by player: every distribution of keys in one pass and in many gives the
// players of a plain reference (records grouped by their key bytes, in byte order), the
// screen lines say what is done, and the last record cut inside its key lands where the
// pass quicksort puts it.
#include "sort/player_sort.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace boxtally {
namespace {

constexpr std::size_t recordLength = 56;
constexpr std::size_t keyOffset = 4;
constexpr std::int64_t onePass = 1'000'000'000;

std::int64_t memoryFor(std::int64_t bufferRecords) {
    return sortMemoryReserve + 64 * bufferRecords;
}

// Totals of the test: the int16 at byte 32 and the one at byte 34, summed.
using Totals = std::array<long long, 2>;
// The same with room for more: so large that a few thousand players fill the sort's
// minimum memory, and the players that do not fit go to the work file.
using WideTotals = std::array<long long, 600>;

template <typename Sums> void addRecord(Sums& totals, std::span<const std::uint8_t> record) {
    for (std::size_t i = 0; i < 2; ++i)
        totals[i] += static_cast<std::int16_t>(record[32 + 2 * i] | record[33 + 2 * i] << 8);
}

template <typename Sums> void combine(Sums& into, const Sums& more) {
    into[0] += more[0];
    into[1] += more[1];
}

// A batting record of the key (blank-padded to 28 bytes) with the totals value and 1;
// every other byte 5Ah.
std::string record(const std::string& key, int value) {
    const std::string padded = testing::blankPadded(key, sortKeyLength);
    return testing::batterRecord(padded.substr(0, 12), padded.substr(12), {value, 1}, 0x5a5a);
}

struct Player {
    std::string key;
    std::uint64_t records;
    Totals totals;
    bool operator==(const Player&) const = default;
};

void PrintTo(const Player& p, std::ostream* out) {
    *out << '"' << p.key << "\" x" << p.records << " (" << p.totals[0] << ", " << p.totals[1]
         << ")";
}

// Sorts TEAM.stb of the current folder; the players in order.
template <typename Sums = Totals>
std::vector<Player> sortFile(std::int64_t memory, StatusDisplay& display) {
    const PlayerSortRequest request{"TEAM.stb", recordLength, keyOffset, memory, "."};
    SortedPlayers<Sums> sorted =
        sortPlayers<Sums>(request, addRecord<Sums>, combine<Sums>, display);
    std::vector<Player> players;
    PlayerEntry<Sums> entry;
    while (sorted.next(entry)) {
        std::string key(sortKeyLength, '\0');
        entry.key.copyTo(reinterpret_cast<std::uint8_t*>(key.data()));
        players.push_back({key, entry.records, {entry.totals[0], entry.totals[1]}});
    }
    return players;
}

template <typename Sums = Totals> std::vector<Player> sortFile(std::int64_t memory) {
    SilentStatusDisplay display;
    return sortFile<Sums>(memory, display);
}

// The records grouped by their key's bytes, in the order of those bytes.
std::vector<Player> referencePlayers(const std::string& data) {
    std::map<std::string, Player> byKey;
    for (std::size_t at = 0; at + recordLength <= data.size(); at += recordLength) {
        const std::string key = data.substr(at + keyOffset, sortKeyLength);
        Player& player = byKey.try_emplace(key, Player{key, 0, {}}).first->second;
        ++player.records;
        addRecord<Totals>(player.totals,
                          {reinterpret_cast<const std::uint8_t*>(data.data()) + at, recordLength});
    }
    std::vector<Player> players;
    for (auto& [key, player] : byKey) players.push_back(player);
    return players;
}

struct Distribution {
    const char* name;
    std::string (*keyOf)(std::size_t slot, std::size_t count, std::mt19937& random);
};

const Distribution distributions[] = {
    {"all equal",
     [](std::size_t, std::size_t, std::mt19937&) { return std::string("Owls        Lee, Al"); }},
    {"one key, then another",
     [](std::size_t s, std::size_t n, std::mt19937&) {
         return std::string(s < n / 2 ? "Owls  A" : "Owls  B");
     }},
    {"few keys, letter cases and high bytes",
     [](std::size_t, std::size_t, std::mt19937& r) {
         const char* keys[] = {"Owls  smith", "Owls  SMITH", "owls  Smith", "Owls  \xe9t\xe9",
                               "Owls  {"};
         return std::string(keys[r() % 5]);
     }},
    {"every record a player",
     [](std::size_t s, std::size_t, std::mt19937&) { return "Team " + std::to_string(s); }},
    {"many keys", [](std::size_t, std::size_t,
                     std::mt19937& r) { return "Team " + std::to_string(r() % 3000); }},
    {"sorted", [](std::size_t s, std::size_t,
                  std::mt19937&) { return "Key " + std::to_string(100000 + s / 7); }},
    {"reversed", [](std::size_t s, std::size_t n,
                    std::mt19937&) { return "Key " + std::to_string(100000 + (n - s) / 7); }},
};

// Every call as one line: texts as printed, progress as "<progress>", "bar/percent", "</progress>".
class RecordingDisplay : public StatusDisplay {
public:
    void printLine(std::string_view text) override { events.emplace_back(text); }
    void startProgress() override { events.emplace_back("<progress>"); }
    void showProgress(int barLength, int percent) override {
        events.push_back(std::to_string(barLength) + "/" + std::to_string(percent));
    }
    void endProgress() override { events.emplace_back("</progress>"); }
    std::vector<std::string> events;
};

TEST(PlayerSort, EveryDistributionOfKeysGivesThePlainReferenceInOnePassAndInMany) {
    testing::ScratchFolder folder(true);
    std::mt19937 random(5);
    for (std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{1000}, std::size_t{16384},
                              std::size_t{16385}}) {
        for (const Distribution& distribution : distributions) {
            std::string data;
            for (std::size_t s = 0; s < count; ++s)
                data += record(distribution.keyOf(s, count, random),
                               static_cast<int>(random() % 65536) - 32768);
            testing::writeFile("TEAM.stb", data);
            const std::vector<Player> expected = referencePlayers(data);
            for (std::int64_t memory : {onePass, memoryFor(7), memoryFor(900), memoryFor(8192)}) {
                ASSERT_EQ(sortFile(memory), expected)
                    << distribution.name << ", " << count << " records, memory " << memory;
            }
            // Players beyond the sort's memory: kept in runs in the work file and merged,
            // also when one pass holds them all (it is then split, and merged without the
            // lines of a merge of passes).
            if (count >= 1000) {
                ASSERT_EQ(sortFile<WideTotals>(memoryFor(900)), expected)
                    << distribution.name << ", " << count << " records, in runs";
                RecordingDisplay inMemory, inRuns;
                ASSERT_EQ(sortFile<WideTotals>(memoryFor(count), inRuns), expected)
                    << distribution.name << ", " << count << " records, one pass in runs";
                sortFile(memoryFor(count), inMemory);
                ASSERT_EQ(inRuns.events, inMemory.events) << distribution.name << ", " << count;
            }
        }
    }
    EXPECT_EQ(folder.listing(), "TEAM.stb") << "the sort leaves no file of its own";
}

TEST(PlayerSort, TwoThousandRecordsInThreePassesOfNineHundred) {
    testing::ScratchFolder folder(true);
    std::string data;
    for (int r = 0; r < 2000; ++r) data += record("Key " + std::to_string(r % 500), r);
    testing::writeFile("TEAM.stb", data);
    RecordingDisplay display;
    EXPECT_EQ(sortFile(memoryFor(900), display), referencePlayers(data));
    std::vector<std::string> expected = {"",
                                         "Bufsize is 57600 ",
                                         "Buffer will be REDIMed - 1 to 900 ",
                                         "There will be 3 pass(es).",
                                         "Buffer created OK",
                                         "Index created OK"};
    for (int pass = 1; pass <= 3; ++pass) {
        expected.push_back(pass < 3 ? "Records this pass  : 900 " : "Records this pass  : 200 ");
        expected.push_back("Loading pass number: " + std::to_string(pass) + " ");
        expected.push_back("Sorting pass number: " + std::to_string(pass) + " ");
    }
    for (const char* line :
         {"Merging multiple passes...", "Opening all the pass files...", "Please Wait...",
          "Merging Final Index File - ", " 2000  records to write.", "<progress>"}) {
        expected.emplace_back(line);
    }
    // At every 256th record and the last: the bar of 70 and the whole percent.
    for (const char* shown :
         {"9/12", "18/25", "27/38", "36/51", "45/63", "54/76", "63/89", "70/100"})
        expected.emplace_back(shown);
    for (const char* line :
         {"</progress>", "", "Deleting the pass files...", "Erasing the work arrays..."})
        expected.emplace_back(line);
    EXPECT_EQ(display.events, expected);
}

TEST(PlayerSort, OnePassLinesAndTinyOrNegativeBuffers) {
    testing::ScratchFolder folder(true);
    testing::writeFile("TEAM.stb", record("B", 1) + record("A", 2));
    RecordingDisplay display;
    sortFile(onePass, display);
    EXPECT_EQ(display.events,
              (std::vector<std::string>{
                  "", "Bufsize is 999910000 ", "Buffer will be REDIMed - 1 to 2 ",
                  "There will be 1 pass(es).", "Buffer created OK", "Index created OK",
                  "Records this pass  : 2 ", "Loading pass number: 1 ", "Sorting pass number: 1 ",
                  "", "Erasing the work arrays..."}));
    // Fewer than one buffer record is raised to one; 32 / 64 rounds to even 0.
    for (std::int64_t memory : {sortMemoryReserve + 32, std::int64_t{1000}}) {
        RecordingDisplay small;
        EXPECT_EQ(sortFile(memory, small).front().key.substr(0, 1), "A");
        ASSERT_GE(small.events.size(), 4u);
        EXPECT_EQ(small.events[1], "Bufsize is" + consoleNumber(memory - sortMemoryReserve));
        EXPECT_EQ(small.events[2], "Buffer will be REDIMed - 1 to 1 ");
        EXPECT_EQ(small.events[3], "There will be 2 pass(es).");
    }
    // 96 / 64 = 1.5 rounds to 2.
    RecordingDisplay half;
    sortFile(sortMemoryReserve + 96, half);
    EXPECT_EQ(half.events[2], "Buffer will be REDIMed - 1 to 2 ");
}

std::string padded(std::string key, char with) {
    key.resize(sortKeyLength, with);
    return key;
}

// The last record keeps 30 of its 56 bytes: its key lacks two bytes, blanks to the pass
// sort, zeros to everything that reads it by number. Its blank-padded key sorts after
// the first record's key (which ends in 10h 10h), its zero-padded one before.
TEST(PlayerSort, LastRecordCutInsideAKeyOfItsOwn) {
    testing::ScratchFolder folder(true);
    const std::string m(26, 'M');
    std::string data = record(m + "\x10\x10", 1) + record("ZZZ", 2) + record(m, 3).substr(0, 30);
    testing::writeFile("TEAM.stb", data);
    const Player first{m + "\x10\x10", 1, {1, 1}}, cut{padded(m, '\0'), 1, {0, 0}},
        last{padded("ZZZ", ' '), 1, {2, 1}};
    EXPECT_EQ(sortFile(onePass), (std::vector<Player>{first, cut, last}));
    // Merged, the passes' players are ordered by the keys as read by number.
    EXPECT_EQ(sortFile(memoryFor(1)), (std::vector<Player>{cut, first, last}));
    EXPECT_EQ(sortFile(memoryFor(2)), (std::vector<Player>{cut, first, last}));
    EXPECT_EQ(sortFile<WideTotals>(memoryFor(1)), (std::vector<Player>{cut, first, last}));
    EXPECT_EQ(testing::readFile("TEAM.stb"), data);
}

// The cut record's blank-padded key is the key of the three other records of its pass:
// the quicksort of four equal keys leaves slots 2, 3, 0, 1, so the player's records are
// split around the cut record (slot 3): slot 2 before it, slots 0 and 1 after it.
TEST(PlayerSort, LastRecordCutInsideAKeyItSharesSplitsThatPlayerAsTheQuicksortDoes) {
    testing::ScratchFolder folder(true);
    const std::string lee = "Owls        Lee, Al";
    testing::writeFile("TEAM.stb", record(lee, 1) + record(lee, 10) + record(lee, 100) +
                                       record(lee, 1000).substr(0, 30));
    EXPECT_EQ(quicksortOrder({0, 0, 0, 0}), (std::vector<std::uint32_t>{2, 3, 0, 1}));
    const Player cut{padded(padded(lee, ' ').substr(0, 26), '\0'), 1, {0, 0}};
    EXPECT_EQ(sortFile(onePass), (std::vector<Player>{Player{padded(lee, ' '), 1, {100, 1}}, cut,
                                                      Player{padded(lee, ' '), 2, {11, 2}}}));
    // In a pass of its own the cut record is a player of its own, before the other.
    EXPECT_EQ(sortFile(memoryFor(3)),
              (std::vector<Player>{cut, Player{padded(lee, ' '), 3, {111, 3}}}));
}

TEST(PlayerSort, MissingEmptyOrShrinkingDataFileIsAFault) {
    testing::ScratchFolder folder(true);
    auto faultOf = [](std::int64_t memory) {
        try {
            sortFile(memory);
        } catch (const FileFault& fault) {
            return std::string(fault.what());
        }
        return std::string("no fault");
    };
    EXPECT_EQ(faultOf(onePass), "File not found: TEAM.stb");
    testing::writeFile("TEAM.stb", std::string(27, 'x'));  // less than half a record: no record
    EXPECT_EQ(faultOf(onePass), "TEAM.stb holds no records");

    std::string data;
    for (int r = 0; r < 5000; ++r) data += record("Key " + std::to_string(r % 70), r);
    testing::writeFile("TEAM.stb", data);
    RecordReader reader("TEAM.stb", recordLength);
    std::filesystem::resize_file("TEAM.stb", 100 * recordLength);
    try {
        reader.read(1, reader.recordCount(), [](std::span<const std::uint8_t>) {});
        ADD_FAILURE() << "no fault";
    } catch (const FileFault& fault) {
        EXPECT_STREQ(fault.what(), "File cut short while it was read: TEAM.stb");
    }
}

}  // namespace
}  // namespace boxtally
