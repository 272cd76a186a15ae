// Micro-benchmarks of the sort's inner pieces on a sample season's batting keys:
// key comparison, key ranking, the pass sort and the merge of many passes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/status_display.h"
#include "sort/index_sort.h"
#include "sort/key_ranks.h"
#include "sort/pass_merge.h"
#include "sort/quick_sort_pass.h"
#include "tools/sample_season.h"

namespace boxtally {
namespace {

// Batting records are 56 bytes, each with its 28-byte player key starting at byte 4.
constexpr std::size_t recordLength = 56;
constexpr std::size_t keyOffset = 4;
constexpr std::size_t keyLength = 28;

// The batting file of a season with about 1,200 players and this many records.
const std::vector<std::uint8_t>& battingRecords(std::int64_t count) {
    // Kept across benchmark runs: the season is made again only when another count is asked for,
    // which replaces the bytes an earlier reference saw.
    static std::int64_t madeFor = -1;
    static std::vector<std::uint8_t> bytes;
    if (madeFor != count) {
        sample::SeasonOptions options;
        // A fixed seed, so every run measures the same bytes. No pitching records are made.
        options.seed = 2;
        options.teams = 30;
        options.games = 2430;
        options.battingRecords = count;
        options.pitchingRecords = 0;
        bytes = sample::generateSeasonBytes(options).batting;
        madeFor = count;
    }
    return bytes;
}

// `slot` is a record's index in the file.
const std::uint8_t* keyOf(const std::vector<std::uint8_t>& bytes, std::size_t slot) {
    return bytes.data() + slot * recordLength + keyOffset;
}

// Comparing the keys of neighbouring records, as the merge compares its heads.
void keyComparison(benchmark::State& state) {
    const auto& bytes = battingRecords(100000);
    const std::size_t count = bytes.size() / recordLength;
    for (auto _ : state) {
        int sum = 0;
        for (std::size_t s = 1; s < count; ++s)
            sum += std::memcmp(keyOf(bytes, s - 1), keyOf(bytes, s), keyLength) < 0;
        benchmark::DoNotOptimize(sum);
    }
    // Each iteration makes count - 1 comparisons, one per neighbouring pair.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (count - 1)));
}
BENCHMARK(keyComparison);

void keyRanking(benchmark::State& state) {
    const auto& bytes = battingRecords(state.range(0));
    const std::size_t count = bytes.size() / recordLength;
    KeyRanker ranker(keyLength);
    for (auto _ : state) {
        // Cleared each iteration, so every iteration ranks all keys from an empty ranker.
        ranker.clear();
        for (std::size_t s = 0; s < count; ++s) benchmark::DoNotOptimize(ranker.add(keyOf(bytes, s)));
        benchmark::DoNotOptimize(ranker.ranks().data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(keyRanking)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A pass of the first range(0) records of the million-record season: its players, or
// (range(1) = 1) keys all distinct.
void passSort(benchmark::State& state) {
    const auto& bytes = battingRecords(1000000);
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint32_t> ranked(count);
    if (state.range(1) == 0) {
        KeyRanker ranker(keyLength);
        std::vector<std::uint32_t> ids(count);
        // ids holds the ranker's id for each record; ranks maps an id to its key's rank. Records
        // of one player therefore share a rank.
        for (std::size_t s = 0; s < count; ++s) ids[s] = ranker.add(keyOf(bytes, s));
        const auto& ranks = ranker.ranks();
        for (std::size_t s = 0; s < count; ++s) ranked[s] = ranks[ids[s]];
    } else {
        // The other case uses ranks from a fixed-seed xorshift, each below count.
        std::uint64_t x = 88172645463325252ULL;
        for (auto& rank : ranked) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            rank = static_cast<std::uint32_t>(x % count);
        }
    }
    const int slotBits = bitsFor(count - 1);
    std::vector<std::uint64_t> elements(count);
    for (auto _ : state) {
        state.PauseTiming();
        // The record index sits in the low slotBits bits and the rank above it. The sort runs in
        // place, so the input is rebuilt each iteration outside the timed part.
        for (std::size_t s = 0; s < count; ++s) elements[s] = std::uint64_t{ranked[s]} << slotBits | s;
        state.ResumeTiming();
        quickSortPass(std::span<std::uint64_t>(elements), slotBits);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
// Each pair is (records, case): a million records with players' ranks, a million with xorshift
// ranks, and 9,900 with players' ranks.
BENCHMARK(passSort)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({9900, 0})
    ->Unit(benchmark::kMillisecond);

// The merge of passes of 10,000 records each, from the work file the passes leave.
void mergeOfPasses(benchmark::State& state) {
    const auto& bytes = battingRecords(1000000);
    const std::size_t count = bytes.size() / recordLength;
    const std::size_t perPass = 10000;
    // Each work-file element is the record followed by a 4-byte slot entry, matching entryWidth.
    const std::size_t stride = recordLength + 4;
    std::string folder = "/tmp/boxtally-merge-bench-XXXXXX";
    // mkdtemp writes the folder's name over the XXXXXX. O_TMPFILE then makes an unnamed work file
    // inside it.
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const int work = ::open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
    MergeRequest merge;
    merge.indexFile = folder + "/index";
    merge.workFile = work;
    merge.recordLength = recordLength;
    merge.keyOffset = keyOffset;
    merge.keyLength = keyLength;
    merge.entryWidth = 4;
    merge.memoryBudget = 640000;
    std::vector<std::uint8_t> run;
    for (std::size_t first = 0; first < count; first += perPass) {
        const std::size_t n = std::min(perPass, count - first);
        std::vector<std::uint32_t> order(n);
        for (std::uint32_t s = 0; s < n; ++s) order[s] = s;
        // A stable sort keeps records with equal keys in file order within a pass. Each element
        // keeps its position within the pass through setElementSlot.
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::memcmp(keyOf(bytes, first + a), keyOf(bytes, first + b), keyLength) < 0;
        });
        run.resize(n * stride);
        for (std::size_t i = 0; i < n; ++i) {
            std::memcpy(run.data() + i * stride, bytes.data() + (first + order[i]) * recordLength,
                        recordLength);
            setElementSlot(run.data() + i * stride, stride, order[i]);
        }
        // A short write would leave the merge a broken work file, so the benchmark stops.
        if (::write(work, run.data(), run.size()) != static_cast<ssize_t>(run.size())) std::abort();
        merge.passCounts.push_back(n);
    }
    SilentStatusDisplay display;
    // Every iteration merges the same passes from the same work file.
    for (auto _ : state) mergePasses(merge, display);
    ::close(work);
    ::unlink(merge.indexFile.c_str());
    ::rmdir(folder.c_str());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(mergeOfPasses)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace boxtally
