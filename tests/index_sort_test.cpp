// The index sort: passes, merge, screen lines, temporary files and faults.
#include "sort/index_sort.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"

#include "platform/file_fault.h"
#include "platform/status_display.h"
#include "platform/temp_files.h"
#include "sort/sort_index_reader.h"

namespace boxtally {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every call as one line: texts as printed, progress as "<progress>", "bar/percent", "</progress>".
class RecordingDisplay : public StatusDisplay {
public:
    // Each call is stored as one string in events, so a test compares the whole screen output at
    // once.
    void printLine(std::string_view text) override { events.emplace_back(text); }
    void startProgress() override { events.emplace_back("<progress>"); }
    void showProgress(int barLength, int percent) override {
        events.push_back(std::to_string(barLength) + "/" + std::to_string(percent));
    }
    void endProgress() override { events.emplace_back("</progress>"); }
    std::vector<std::string> events;
};

// The key takes 28 bytes from byte 5, counted from 1, so bytes 5 to 32 of each 56-byte record.
constexpr int recordLength = 56;
constexpr int keyStart = 5;
constexpr int keyLength = 28;
// So much memory that every test file fits in a single pass.
constexpr std::int64_t onePass = 1'000'000'000;

// The reserve plus 64 bytes for each record a pass holds: memoryFor(900) leaves 57,600, the
// "Bufsize" the screen lines show.
std::int64_t memoryFor(std::int64_t bufferRecords) { return sortMemoryReserve + 64 * bufferRecords; }

// A file that can't be opened reads as empty.
Bytes readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lets tests check that no pass or work file is left beside the data and index.
std::set<std::string> folderEntries() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
}

// Records whose keys are the given texts, blank-padded; other bytes vary.
Bytes recordsWithKeys(const std::vector<std::string>& keys) {
    Bytes bytes;
    for (std::size_t r = 0; r < keys.size(); ++r) {
        // Every byte outside the key is r % 251, so records differ outside the key too.
        Bytes record(recordLength, static_cast<std::uint8_t>(r % 251));
        std::string key = keys[r];
        key.resize(keyLength, ' ');
        // keyStart counts from 1, so the key goes in at byte keyStart - 1 of the record.
        std::memcpy(record.data() + keyStart - 1, key.data(), keyLength);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// Keys from a few teams and names, with letter-case variants and many duplicates.
std::vector<std::string> mixedKeys(std::size_t count, unsigned seed, int distinctNames) {
    // Team names come in two letter cases, padded to 14 columns, so case variants of one team sort
    // apart.
    const char* teams[] = {"Yankees", "yankees", "Red Sox", "RED SOX", "Tigers", "tigers"};
    std::mt19937 random(seed);
    std::vector<std::string> keys;
    for (std::size_t r = 0; r < count; ++r) {
        std::string team = teams[random() % 6];
        team.resize(14, ' ');
        unsigned name = static_cast<unsigned>(random() % static_cast<unsigned>(distinctNames));
        // Odd numbers give "Smith", even ones "SMITH", so distinctNames also limits how many
        // different keys occur and so how many repeat.
        std::string player = (name % 2 ? "Smith" : "SMITH") + std::to_string(name);
        keys.push_back(team + player);
    }
    return keys;
}

// The reader is given the record count, from which it takes the entry width; exactly recordCount
// entries are read.
std::vector<std::uint64_t> readIndex(const std::string& name, std::uint64_t recordCount) {
    SortIndexReader reader(name, recordCount);
    std::vector<std::uint64_t> numbers;
    for (std::uint64_t i = 0; i < recordCount; ++i) numbers.push_back(reader.next());
    return numbers;
}

// Record numbers count from 1, as the index holds them.
std::string keyOf(const Bytes& data, std::uint64_t record) {
    return std::string(
        reinterpret_cast<const char*>(data.data()) + (record - 1) * recordLength + keyStart - 1, keyLength);
}

class IndexSortTest : public ::testing::Test {
protected:
    // Sorts TEAM.stb into stbndx.tmp and returns the record numbers of the index.
    std::vector<std::uint64_t> sort(std::int64_t memory, StatusDisplay& display, std::uint64_t recordCount) {
        // The pass files are made in the folder given third, "." here, so they appear beside the
        // data file.
        buildSortIndex({"TEAM.stb", "stbndx.tmp", ".", recordLength, keyStart, keyLength, memory}, display);
        return readIndex("stbndx.tmp", recordCount);
    }
    std::vector<std::uint64_t> sort(std::int64_t memory, std::uint64_t recordCount) {
        SilentStatusDisplay display;
        return sort(memory, display, recordCount);
    }

    // Each test works in a fresh folder of its own as the current folder.
    boxtally::testing::ScratchFolder folder_{true};
    std::string dir_ = folder_.path().string();
};

TEST_F(IndexSortTest, OnePassAndManyPassesGiveTheSameKeyOrder) {
    const std::vector<std::string> keys = mixedKeys(3000, 7, 40);
    const Bytes data = recordsWithKeys(keys);
    writeFile("TEAM.stb", data);
    const std::vector<std::uint64_t> single = sort(onePass, keys.size());
    // From one record a pass to 2,999, which splits the 3,000 records into one full pass and one
    // of a single record.
    for (std::int64_t perPass : {1, 7, 256, 999, 2999}) {
        SCOPED_TRACE(perPass);
        const std::vector<std::uint64_t> merged = sort(memoryFor(perPass), keys.size());
        ASSERT_EQ(merged.size(), single.size());
        for (std::size_t i = 0; i < merged.size(); ++i) {
            // Among equal keys record numbers may differ, so only the keys at each position must
            // agree with the single pass.
            ASSERT_EQ(keyOf(data, merged[i]), keyOf(data, single[i])) << i;
            if (i > 0) {
                ASSERT_LE(keyOf(data, merged[i - 1]), keyOf(data, merged[i])) << i;
            }
            // Equal keys from different passes: the lower pass, the smaller record number, first.
            if (i > 0 && keyOf(data, merged[i - 1]) == keyOf(data, merged[i])) {
                // A record's pass, counted from 0, is (number - 1) / perPass: with 7 a pass,
                // record 15 is in pass 2.
                std::uint64_t passBefore = (merged[i - 1] - 1) / static_cast<std::uint64_t>(perPass);
                ASSERT_LE(passBefore, (merged[i] - 1) / static_cast<std::uint64_t>(perPass)) << i;
            }
        }
        // The index must hold each record number from 1 to the count exactly once.
        std::vector<std::uint64_t> numbers = merged;
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], i + 1);
    }
    EXPECT_EQ(readFile("TEAM.stb"), data);
    // Both passes and merges must leave only the data and the index.
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"TEAM.stb", "stbndx.tmp"}));
}

TEST_F(IndexSortTest, DistinctKeysGiveTheSameIndexWhateverTheMemory) {
    // Keys differ only in letter case: bytes decide, upper case first.
    std::vector<std::string> keys;
    // In bytes '@' comes before the capitals, '[' and '_' between capitals and small letters, '{'
    // and '~' after them.
    for (const char* key : {"b", "B", "a", "A", "ab", "aB", "Ab", "AB", "_", "[", "@", "{", "a~", "b!"}) {
        keys.emplace_back(key);
    }
    writeFile("TEAM.stb", recordsWithKeys(keys));
    const std::vector<std::uint64_t> single = sort(onePass, keys.size());
    std::vector<std::uint64_t> expected(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) expected[i] = i + 1;
    // Comparing the unpadded texts gives the same order as the blank-padded keys, since a blank
    // sorts below every character used: "b " comes before "b!".
    std::sort(expected.begin(), expected.end(), [&](auto a, auto b) { return keys[a - 1] < keys[b - 1]; });
    EXPECT_EQ(single, expected);
    for (std::int64_t perPass : {1, 2, 5}) EXPECT_EQ(sort(memoryFor(perPass), keys.size()), expected);
}

TEST_F(IndexSortTest, EqualKeysKeepTheQuicksortOrderWithinAPass) {
    writeFile("TEAM.stb", recordsWithKeys({"SAME", "SAME", "SAME"}));
    // Middle pivot, Hoare partitioning: the ends are swapped, the middle stays.
    EXPECT_EQ(sort(onePass, 3), (std::vector<std::uint64_t>{3, 2, 1}));
    // Across passes the lower pass comes first.
    EXPECT_EQ(sort(memoryFor(1), 3), (std::vector<std::uint64_t>{1, 2, 3}));
    // With two records a pass, pass one sorts records 1 and 2 alone: their ends swap to give 2, 1;
    // record 3 is pass two, so the merge gives 2, 1, 3.
    EXPECT_EQ(sort(memoryFor(2), 3), (std::vector<std::uint64_t>{2, 1, 3}));
}

// The middle-pivot Hoare quicksort written out plainly, over a table of record numbers.
std::vector<std::uint64_t> referenceQuickSort(const std::vector<std::string>& keys) {
    const std::size_t n = keys.size();
    // A table indexed from 1, matching record numbers; slot 0 is never used.
    std::vector<std::uint64_t> index(n + 1);
    for (std::size_t i = 1; i <= n; ++i) index[i] = i;
    // key(p) is the key of the record now at position p, so it changes as the table is swapped.
    auto key = [&](std::ptrdiff_t position) { return keys[index[static_cast<std::size_t>(position)] - 1]; };
    std::vector<std::ptrdiff_t> stack;
    std::ptrdiff_t low = 1;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(n);
step2:
    // mid is a position, not a copy of the pivot key, so when the pivot's record moves mid must
    // follow it.
    std::ptrdiff_t mid = (low + high) / 2;
    std::ptrdiff_t i = low;
    std::ptrdiff_t j = high;
step3:
    while (key(i) < key(mid)) ++i;
    while (key(j) > key(mid)) --j;
    if (j >= i) {
        if (j > i) {
            std::swap(index[static_cast<std::size_t>(i)], index[static_cast<std::size_t>(j)]);
            // The pivot's record was swapped away from mid, so mid moves to where it went.
            if (i == mid) {
                mid = j;
            } else if (j == mid) {
                mid = i;
            }
        }
        ++i;
        --j;
    }
    if (j >= i) goto step3;
    // The right part from i to high is saved for later while the left part from low to j is sorted
    // next.
    if (i < high) {
        stack.push_back(i);
        stack.push_back(high);
    }
    high = j;
    if (j > low) goto step2;
    // high was pushed last, so it comes off first.
    if (!stack.empty()) {
        high = stack.back();
        stack.pop_back();
        low = stack.back();
        stack.pop_back();
        goto step2;
    }
    return std::vector<std::uint64_t>(index.begin() + 1, index.end());
}

TEST_F(IndexSortTest, OnePassOrdersEqualKeysAsTheReferenceQuicksortDoes) {
    // From all keys equal to nearly all distinct; each count also serves as the seed.
    for (int distinct : {1, 3, 50, 4000}) {
        std::vector<std::string> keys = mixedKeys(5000, static_cast<unsigned>(distinct), distinct);
        // Padded to the full key length so the reference compares exactly the bytes the sort sees.
        for (std::string& key : keys) key.resize(keyLength, ' ');
        writeFile("TEAM.stb", recordsWithKeys(keys));
        EXPECT_EQ(sort(onePass, keys.size()), referenceQuickSort(keys)) << distinct;
    }
}

TEST_F(IndexSortTest, IndexFileThatCannotBeWrittenIsAFaultAndLeavesNothing) {
    const Bytes data = recordsWithKeys(mixedKeys(100, 5, 10));
    writeFile("TEAM.stb", data);
    // Both the one-pass path and the merge must fail the same way when the index can't be created.
    for (std::int64_t memory : {onePass, memoryFor(7)}) {
        SilentStatusDisplay display;
        try {
            buildSortIndex({"TEAM.stb", "nofolder/stbndx.tmp", ".", recordLength, keyStart, keyLength, memory},
                           display);
            ADD_FAILURE() << "no fault";
        } catch (const FileFault& fault) {
            EXPECT_STREQ(fault.what(), "File not found: nofolder/stbndx.tmp");
        }
        // Neither an index nor any pass file may remain after the fault.
        EXPECT_EQ(folderEntries(), (std::set<std::string>{"TEAM.stb"}));
    }
}

// The guard registers stbndx.tmp: the sort must keep that registration, so removeAll deletes the
// index, but must drop its own pass files, so a $$PASS.1 written afterwards survives.
TEST_F(IndexSortTest, KeepsTheCallersRegistrationAndForgetsItsOwn) {
    writeFile("TEAM.stb", recordsWithKeys({"C", "A", "B"}));
    {
        TempFileGuard index("stbndx.tmp");
        sort(memoryFor(1), 3);
        writeFile("$$PASS.1", Bytes(2, 1));
        TempFiles::removeAll(); // what a signal does
        EXPECT_EQ(folderEntries(), (std::set<std::string>{"TEAM.stb", "$$PASS.1"}));
    }
}

// 900 records a pass split 2,000 records into passes of 900, 900 and 200.
TEST_F(IndexSortTest, TwoThousandRecordsInThreePassesOfNineHundred) {
    const std::vector<std::string> keys = mixedKeys(2000, 11, 500);
    writeFile("TEAM.stb", recordsWithKeys(keys));
    RecordingDisplay display;
    sort(memoryFor(900), display, 2000);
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
    for (const char* line : {"Merging multiple passes...", "Opening all the pass files...", "Please Wait...",
                             "Merging Final Index File - ", " 2000  records to write.", "<progress>"}) {
        expected.emplace_back(line);
    }
    // Progress is shown every 256 records and at the end: 1,024 of 2,000 is 0.512, a bar of 35.84
    // rounded to 36 and a percent of 51.2 cut to 51.
    for (int k : {256, 512, 768, 1024, 1280, 1536, 1792, 2000}) {
        // Computed in float, as the sort does, so rounding at the edges agrees.
        float fraction = static_cast<float>(k / 2000.0);
        expected.push_back(std::to_string(static_cast<int>(std::nearbyint(fraction * 70.0))) + "/" +
                           std::to_string(static_cast<int>(fraction * 100.0)));
    }
    EXPECT_EQ(expected[expected.size() - 5], "36/51"); // entry 1,024
    EXPECT_EQ(expected.back(), "70/100");
    for (const char* line : {"</progress>", "", "Deleting the pass files...", "Erasing the work arrays..."}) {
        expected.emplace_back(line);
    }
    EXPECT_EQ(display.events, expected);
    // Two bytes for each of 2,000 entries: counts up to 32,767 use two-byte entries.
    EXPECT_EQ(readFile("stbndx.tmp").size(), 4000u);
}

TEST_F(IndexSortTest, OnePassScreenLinesAndTinyOrNegativeBuffers) {
    writeFile("TEAM.stb", recordsWithKeys({"B", "A"}));
    RecordingDisplay display;
    sort(onePass, display, 2);
    // A buffer far larger than the file is still sized to the record count, 2 here; 999,910,000 is
    // the memory less the reserve.
    EXPECT_EQ(display.events,
              (std::vector<std::string>{"", "Bufsize is 999910000 ", "Buffer will be REDIMed - 1 to 2 ",
                                        "There will be 1 pass(es).", "Buffer created OK", "Index created OK",
                                        "Records this pass  : 2 ", "Loading pass number: 1 ",
                                        "Sorting pass number: 1 ", "", "Erasing the work arrays..."}));
    // Fewer than one buffer record is raised to one; 32 / 64 rounds to even 0.
    for (std::int64_t memory : {sortMemoryReserve + 32, std::int64_t{1000}}) {
        RecordingDisplay small;
        // One record in each pass, keys B then A; the merge puts record 2 first.
        EXPECT_EQ(sort(memory, small, 2), (std::vector<std::uint64_t>{2, 1}));
        ASSERT_GE(small.events.size(), 4u);
        // The Bufsize line shows the memory less the reserve as given, even when it is negative.
        EXPECT_EQ(small.events[1], "Bufsize is" + consoleNumber(memory - sortMemoryReserve));
        EXPECT_EQ(small.events[2], "Buffer will be REDIMed - 1 to 1 ");
        EXPECT_EQ(small.events[3], "There will be 2 pass(es).");
    }
    // 96 / 64 = 1.5 rounds to 2.
    RecordingDisplay half;
    // Two buffer records hold both records, so this stays one pass.
    sort(sortMemoryReserve + 96, half, 2);
    EXPECT_EQ(half.events[2], "Buffer will be REDIMed - 1 to 2 ");
}

TEST_F(IndexSortTest, MergeWritesOverALongerIndexWithoutCuttingIt) {
    writeFile("TEAM.stb", recordsWithKeys({"C", "A", "B"}));
    // Ten bytes of EEh stand in place before the sort writes its three two-byte entries.
    writeFile("stbndx.tmp", Bytes(10, 0xEE));
    EXPECT_EQ(sort(memoryFor(1), 3), (std::vector<std::uint64_t>{2, 3, 1}));
    // The entries are little-endian, and the last four bytes stay because the file is written
    // over, not cut.
    EXPECT_EQ(readFile("stbndx.tmp"), (Bytes{2, 0, 3, 0, 1, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(IndexSortTest, PartialLastRecordCountsWithBlankKeyPadding) {
    // Record 3 has 30 of its 56 bytes (more than half: it counts): its key (bytes 5 to
    // 32) lacks two bytes, which the pass takes as blanks, so it sorts after record 1
    // whose key ends in 10h 10h.
    Bytes data = recordsWithKeys({"MMMMMMMMMMMMMMMMMMMMMMMMMM", "ZZZ", "MMMMMMMMMMMMMMMMMMMMMMMMMM"});
    // Bytes 27 and 28 of record 1's key become 10h, which sorts below a blank but above a zero.
    data[keyStart - 1 + 26] = 0x10;
    data[keyStart - 1 + 27] = 0x10;
    data.resize(2 * recordLength + 30);
    writeFile("TEAM.stb", data);
    EXPECT_EQ(sort(onePass, 3), (std::vector<std::uint64_t>{1, 3, 2}));
    EXPECT_EQ(readFile("TEAM.stb"), data);
    // The merge reads its heads by record number: there the missing bytes are zeros.
    EXPECT_EQ(sort(memoryFor(1), 3), (std::vector<std::uint64_t>{3, 1, 2}));
    EXPECT_EQ(sort(memoryFor(2), 3), (std::vector<std::uint64_t>{3, 1, 2}));
    // Less than half a record is no record.
    data.resize(2 * recordLength + 28); // exactly half: counts only when that makes the count even
    writeFile("TEAM.stb", data);
    // 2.5 records round to the even 2: two entries of two bytes.
    EXPECT_EQ(sort(onePass, 2).size(), 2u);
    EXPECT_EQ(readFile("stbndx.tmp").size(), 4u);
    // 1.5 records round to 2, so the half record counts here.
    data.resize(recordLength + 28);
    writeFile("TEAM.stb", data);
    sort(onePass, 2);
    EXPECT_EQ(readFile("stbndx.tmp").size(), 4u);
}

// 40,000 records pass 32,767, so entries take four bytes: 160,000 bytes; 3,000 a pass makes
// fourteen passes.
TEST_F(IndexSortTest, MoreThan32767RecordsGiveFourByteEntries) {
    const std::vector<std::string> keys = mixedKeys(40000, 3, 5000);
    const Bytes data = recordsWithKeys(keys);
    writeFile("TEAM.stb", data);
    const std::vector<std::uint64_t> single = sort(onePass, keys.size());
    EXPECT_EQ(readFile("stbndx.tmp").size(), 160000u);
    const std::vector<std::uint64_t> merged = sort(memoryFor(3000), keys.size());
    EXPECT_EQ(readFile("stbndx.tmp").size(), 160000u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(keyOf(data, merged[i]), keyOf(data, single[i])) << i;
        if (i > 0) {
            ASSERT_LE(keyOf(data, single[i - 1]), keyOf(data, single[i])) << i;
        }
    }
    // All 40,000 record numbers are distinct, so the merge lost and repeated none.
    EXPECT_EQ(std::set<std::uint64_t>(merged.begin(), merged.end()).size(), keys.size());
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"TEAM.stb", "stbndx.tmp"}));
}

TEST_F(IndexSortTest, MissingOrEmptyDataFileIsAFault) {
    SilentStatusDisplay display;
    try {
        buildSortIndex({"TEAM.stb", "stbndx.tmp", ".", recordLength, keyStart, keyLength, onePass}, display);
        ADD_FAILURE() << "no fault";
    } catch (const FileFault& fault) {
        EXPECT_STREQ(fault.what(), "File not found: TEAM.stb");
    }
    EXPECT_TRUE(folderEntries().empty());
    // 27 bytes are under half of 56, so the file counts as no records at all.
    writeFile("TEAM.stb", Bytes(27, 'x')); // less than half a record: no record
    try {
        buildSortIndex({"TEAM.stb", "stbndx.tmp", ".", recordLength, keyStart, keyLength, onePass}, display);
        ADD_FAILURE() << "no fault";
    } catch (const FileFault& fault) {
        EXPECT_STREQ(fault.what(), "TEAM.stb holds no records");
    }
    // The data file stays; nothing else is made.
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"TEAM.stb"}));
}

TEST_F(IndexSortTest, UnwritableFolderIsAFaultAndLeavesNothing) {
    const Bytes data = recordsWithKeys(mixedKeys(50, 5, 10));
    writeFile("TEAM.stb", data);
    ASSERT_EQ(::chmod(".", 0555), 0);
    // The superuser writes through the mode bits, so the test can't make the fault there.
    if (::access(".", W_OK) == 0) GTEST_SKIP() << "the folder stays writable (running as root)";
    for (std::int64_t memory : {onePass, memoryFor(7)}) {
        SilentStatusDisplay display;
        EXPECT_THROW(
            buildSortIndex({"TEAM.stb", "stbndx.tmp", ".", recordLength, keyStart, keyLength, memory}, display),
            FileFault);
        // Whichever step fails, no index or pass file may be left.
        EXPECT_EQ(folderEntries(), (std::set<std::string>{"TEAM.stb"}));
    }
    EXPECT_EQ(readFile("TEAM.stb"), data);
}

TEST_F(IndexSortTest, FailedWriteIsAFaultAndRemovesTheTemporaryFiles) {
    // A file size limit of 1,500 bytes makes a write fail part-way.
    const Bytes data = recordsWithKeys(mixedKeys(2000, 9, 100));
    writeFile("TEAM.stb", data);
    // A four-byte index already present goes too, as the final entries show.
    writeFile("stbndx.tmp", Bytes(4, 0));
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the process.
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 1500;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string message;
    for (std::int64_t memory : {onePass, memoryFor(700)}) {
        SilentStatusDisplay display;
        try {
            buildSortIndex({"TEAM.stb", "stbndx.tmp", ".", recordLength, keyStart, keyLength, memory}, display);
        } catch (const FileFault& fault) {
            message += std::string(fault.what()) + "|";
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);
    // One pass: its pass file of 4,000 bytes. Passes of 700: the pass file of 1,400
    // bytes is written, the merge's work data for the pass is not.
    EXPECT_EQ(message, "File too large: ./$$PASS.1|File too large: ./$$PASS.1|");
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"TEAM.stb"}));
    EXPECT_EQ(readFile("TEAM.stb"), data);
}

TEST(IndexSortReader, FaultsOnShortIndexOrRecordOutsideTheFile) {
    // This test has no fixture, so it makes its own folder under /tmp.
    char pattern[] = "/tmp/boxtally-reader-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string name = std::string(pattern) + "/ndx";
    writeFile(name, Bytes{2, 0, 1, 0, 0xFF, 0xFF});
    {
        SortIndexReader reader(name, 3);
        EXPECT_EQ(reader.next(), 2u);
        EXPECT_EQ(reader.next(), 1u);
        // FFh FFh as a two-byte entry is -1, no record number.
        EXPECT_THROW(reader.next(), FileFault); // -1
    }
    {
        SortIndexReader reader(name, 1);
        EXPECT_THROW(reader.next(), FileFault); // 2 of 1 record
    }
    writeFile(name, Bytes{1, 0, 0, 0, 2, 0});
    {
        // With a count above 32,767 entries take four bytes: 1, 0, 0, 0 is record 1, and only two
        // bytes remain for the next.
        SortIndexReader reader(name, 40000); // 4-byte entries
        EXPECT_EQ(reader.next(), 1u);
        EXPECT_THROW(reader.next(), FileFault); // ends early
    }
    // A missing index fails already in the constructor.
    EXPECT_THROW(SortIndexReader(std::string(pattern) + "/none", 3), FileFault);
    std::filesystem::remove_all(pattern);
}

} // namespace
} // namespace boxtally
