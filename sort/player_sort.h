// The sort of a statistics file by player, doing only the work the report needs. Its
// plan: size the passes from the memory figure; for each pass, read its records and add
// each to its player's totals, then put the players the pass brought in key order; with
// several passes, merge what the passes left into the players of the whole file. The
// screen lines say what is being done as it is done.
//
// The players of the passes are kept in memory while they are no more than the records
// the sort's buffer holds (and at least a few megabytes' worth); beyond that they are
// written to the work file as a run in key order and the next passes start afresh. So
// what the sort holds stays within the buffer the memory figure gives for any season,
// also one where every record is a different player, and a league's players are found
// again pass after pass in memory, whatever the number of passes.
//
// Players come in the order of their keys' bytes, and among equal keys the pass that
// met them first comes first: the order in which the report has always listed them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/record_reader.h"
#include "platform/status_display.h"
#include "platform/work_file.h"
#include "sort/cut_placement.h"
#include "sort/cut_record.h"
#include "sort/pass_plan.h"
#include "sort/player_table.h"
#include "sort/run_merge.h"
#include "sort/sorted_players.h"

namespace boxtally {

struct PlayerSortRequest {
    std::string dataFile;
    std::size_t recordLength = 0;
    std::size_t keyOffset = 4;  // of the 28-byte key within a record
    std::int64_t memoryFigure = 0;
    std::string workFolder;  // where players that do not fit in memory are kept
};

// Add(Totals&, std::span<const std::uint8_t> record) adds one record (the missing bytes
// of a short last record are zeros); Combine(Totals& into, const Totals& more) adds the
// totals of the same player from another run.
template <typename Totals, typename Add, typename Combine> class PlayerSort {
public:
    using Entry = PlayerEntry<Totals>;

    PlayerSort(const PlayerSortRequest& request, Add add, Combine combine, StatusDisplay& display)
        : request_(request), add_(add), combine_(combine), display_(display),
          data_(request.dataFile, request.recordLength) {}

    // Throws FileFault, also for a data file that holds no record.
    SortedPlayers<Totals> run() {
        if (data_.recordCount() == 0) throw FileFault(request_.dataFile + " holds no records");
        plan_ = PassPlan::of(data_.recordCount(), request_.memoryFigure);
        plan_.show(display_);
        cut_ = cutRecordOf(data_, request_.keyOffset);
        // As many players as their share of the memory holds, growth of the table included.
        capacity_ = tableBytes() / (tableGrowth * PlayerTable<Totals>::bytesPerPlayer);
        display_.printLine("Buffer created OK");
        display_.printLine("Index created OK");
        for (std::uint64_t p = 1; p <= plan_.passCount; ++p) sortPass(p);
        if (plan_.passCount == 1 && !passes_) {
            display_.printLine("");
            display_.printLine("Erasing the work arrays...");
            return SortedPlayers<Totals>(std::move(table_.entries()), std::move(order_));
        }
        if (plan_.passCount == 1) {
            // More players than the memory holds in a pass of its own: merged without the
            // lines of a merge of passes, which this run has not made.
            auto silent = [](std::uint64_t) {};
            SortedPlayers<Totals> players = mergeToFile(mergeSources(), silent);
            display_.printLine("");
            display_.printLine("Erasing the work arrays...");
            return players;
        }
        SortedPlayers<Totals> players = merge();
        display_.printLine("");
        display_.printLine("Deleting the pass files...");
        if (passes_) passes_->discard();
        display_.printLine("Erasing the work arrays...");
        return players;
    }

private:
    // What the sort holds in memory at the least, whatever the memory figure: a few
    // megabytes, next to the megabytes the program itself takes.
    static constexpr std::uint64_t minimumMemory = std::uint64_t{4} << 20;

    // The sort's memory: its buffer, or the minimum.
    std::uint64_t memoryBytes() const {
        return std::max<std::uint64_t>(
            static_cast<std::uint64_t>(std::max<std::int64_t>(plan_.bufferSize, 0)), minimumMemory);
    }
    // Its shares: the players held in the table while the passes are read, and the blocks
    // of the runs read back by the merge (while the table still holds the last players).
    // The rest is left to the program itself (its code, the report being made), so that
    // the whole process stays within the memory figure.
    std::uint64_t tableBytes() const { return memoryBytes() * 3 / 8; }
    std::uint64_t mergeBlockBytes() const { return memoryBytes() * 3 / 8; }
    // The table's room grows by doubling: at its peak it takes up to twice what its
    // players need (measured with the benchmarks' season of a million different players).
    static constexpr std::uint64_t tableGrowth = 2;

    // Loads pass p (its records added to their players) and puts its new players in key
    // order. The pass that ends with a cut record keeps its players apart when there are
    // other passes: that record's place is a matter of its own pass.
    void sortPass(std::uint64_t p) {
        const std::uint64_t first = plan_.firstRecordOf(p);
        const std::uint64_t count = plan_.recordsIn(p);
        const bool holdsCut = cut_ && first + count - 1 == cut_->number;
        const bool apart = holdsCut && plan_.passCount > 1;
        PlayerTable<Totals>& table = apart ? cutPass_ : table_;
        std::vector<std::uint32_t>& order = apart ? cutPassOrder_ : order_;
        display_.printLine("Records this pass  :" + consoleNumber(static_cast<long long>(count)));
        display_.printLine("Loading pass number:" + consoleNumber(static_cast<long long>(p)));
        // The cut record's place depends on its whole pass: that pass is never split.
        tally(table, first, holdsCut ? count - 1 : count, !holdsCut);
        display_.printLine("Sorting pass number:" + consoleNumber(static_cast<long long>(p)));
        orderNewPlayers(table, order);
        if (holdsCut) {
            CutPlacement<Totals, Add, Combine>(table.entries(), order, data_, request_.keyOffset,
                                               add_, combine_)
                .place(*cut_, first, count);
        }
    }

    // Adds records first .. first + count - 1 to the table. The keys of a block are
    // hashed first, so that each record's slot is asked for a few records ahead: with
    // many players the table is out of the caches.
    void tally(PlayerTable<Totals>& table, std::uint64_t first, std::uint64_t count,
               bool mayKeepRuns) {
        const std::size_t length = request_.recordLength;
        const std::size_t keyOffset = request_.keyOffset;
        data_.read(first, count, [&](std::span<const std::uint8_t> block) {
            constexpr std::size_t ahead = 8;
            const std::size_t records = block.size() / length;
            hashes_.resize(records);
            for (std::size_t i = 0; i < records; ++i)
                hashes_[i] = KeyWords::from(block.data() + i * length + keyOffset).hash();
            for (std::size_t i = 0; i < records; ++i) {
                if (i + ahead < records) table.prefetch(hashes_[i + ahead]);
                const std::uint8_t* record = block.data() + i * length;
                Entry& entry = table.entryFor(KeyWords::from(record + keyOffset), hashes_[i]);
                ++entry.records;
                add_(entry.totals, std::span<const std::uint8_t>(record, length));
            }
            // Players beyond the memory go to the work file as a run, even in the middle
            // of a pass: the merge adds up a player's runs in the order they were made.
            if (mayKeepRuns && table_.size() > capacity_) {
                orderNewPlayers(table_, order_);
                keepRun();
            }
        });
    }

    // The players the table took since the last time join the order, in key order.
    static void orderNewPlayers(const PlayerTable<Totals>& table,
                                std::vector<std::uint32_t>& order) {
        if (table.size() == order.size()) return;
        std::vector<std::uint32_t> added = table.keyOrderFrom(order.size());
        const std::size_t known = order.size();
        order.insert(order.end(), added.begin(), added.end());
        std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(known),
                           order.end(), [&table](std::uint32_t a, std::uint32_t b) {
                               return KeyOrder::of(table[a].key) < KeyOrder::of(table[b].key);
                           });
    }

    // The players in memory go to the work file as a run; the next passes start afresh.
    void keepRun() {
        using Codec = EntryCodec<Totals>;
        if (!passes_) passes_ = std::make_unique<WorkFile>(request_.workFolder, "$$PASS");
        runs_.push_back({passes_->size(), order_.size()});
        std::uint8_t bytes[Codec::size];
        for (std::uint32_t number : order_) {
            Codec::put(table_[number], bytes);
            passes_->append(bytes, Codec::size);
        }
        table_.clear();
        order_.clear();
    }

    // The runs in the work file, then the players in memory, then those of the pass of the
    // cut record: in the order of their passes.
    std::vector<std::unique_ptr<RunSource<Totals>>> mergeSources() {
        using Codec = EntryCodec<Totals>;
        std::vector<std::unique_ptr<RunSource<Totals>>> sources;
        const std::size_t blockEntries = static_cast<std::size_t>(
            mergeBlockBytes() / (std::max<std::size_t>(runs_.size(), 1) * Codec::size));
        for (const KeptRun& run : runs_)
            sources.push_back(
                std::make_unique<FileRun<Totals>>(*passes_, run.offset, run.count, blockEntries));
        sources.push_back(std::make_unique<MemoryRun<Totals>>(table_.entries(), order_));
        sources.push_back(std::make_unique<MemoryRun<Totals>>(cutPass_.entries(), cutPassOrder_));
        return sources;
    }

    // Merges what the passes left, with the merge lines and the progress bar over the
    // records merged. The players stay in memory when they all were there.
    SortedPlayers<Totals> merge() {
        display_.printLine("Merging multiple passes...");
        const std::vector<std::unique_ptr<RunSource<Totals>>> sources = mergeSources();
        display_.printLine("Opening all the pass files...");
        display_.printLine("Please Wait...");
        display_.printLine("Merging Final Index File - ");
        display_.printLine(consoleNumber(static_cast<long long>(plan_.recordCount)) +
                           " records to write.");
        display_.startProgress();
        std::uint64_t done = 0;
        auto progress = [&](std::uint64_t records) {
            showProgress(done, done + records);
            done += records;
        };
        std::optional<SortedPlayers<Totals>> players;
        if (!passes_ && cutPass_.size() == 0) {
            // One run in memory: merged as it stands.
            mergeRuns<Totals>(
                sources, combine_, [](const Entry&) {}, progress);
            players.emplace(std::move(table_.entries()), std::move(order_));
        } else if (!passes_) {
            std::vector<Entry> merged;
            mergeRuns<Totals>(
                sources, combine_, [&](const Entry& player) { merged.push_back(player); },
                progress);
            std::vector<std::uint32_t> order(merged.size());
            for (std::uint32_t n = 0; n < order.size(); ++n) order[n] = n;
            players.emplace(std::move(merged), std::move(order));
        } else {
            players.emplace(mergeToFile(sources, progress));
        }
        display_.endProgress();
        return std::move(*players);
    }

    template <typename Progress>
    SortedPlayers<Totals>
    mergeToFile(const std::vector<std::unique_ptr<RunSource<Totals>>>& sources,
                Progress& progress) {
        using Codec = EntryCodec<Totals>;
        auto merged = std::make_unique<WorkFile>(request_.workFolder, "index");
        std::uint64_t count = 0;
        std::uint8_t bytes[Codec::size];
        mergeRuns<Totals>(
            sources, combine_,
            [&](const Entry& player) {
                Codec::put(player, bytes);
                merged->append(bytes, Codec::size);
                ++count;
            },
            progress);
        merged->flush();
        return SortedPlayers<Totals>(std::move(merged), count);
    }

    // The bar and percentage at every 256th record merged and at the last one.
    void showProgress(std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t k = (from / 256 + 1) * 256; k <= to; k += 256) showMergeProgress(k);
        if (to == plan_.recordCount && to % 256 != 0) showMergeProgress(to);
    }

    // The progress from k / count held as a single-precision real; the products with
    // 70 and 100 are exact in double precision, so nothing is rounded twice.
    void showMergeProgress(std::uint64_t k) {
        const auto fraction =
            static_cast<float>(static_cast<double>(k) / static_cast<double>(plan_.recordCount));
        const double bar = std::nearbyint(static_cast<double>(fraction) * 70.0);  // halves to even
        const double percent = std::floor(static_cast<double>(fraction) * 100.0);
        display_.showProgress(static_cast<int>(bar), static_cast<int>(percent));
    }

    struct KeptRun {
        std::uint64_t offset, count;
    };

    PlayerSortRequest request_;
    Add add_;
    Combine combine_;
    StatusDisplay& display_;
    RecordReader data_;
    PassPlan plan_;
    std::optional<CutRecord> cut_;
    std::uint64_t capacity_ = 0;  // players held in memory at most
    PlayerTable<Totals> table_;
    std::vector<std::uint32_t> order_;  // the table's players in key order
    PlayerTable<Totals> cutPass_;       // the players of the cut record's pass, when apart
    std::vector<std::uint32_t> cutPassOrder_;
    std::unique_ptr<WorkFile> passes_;  // the runs that did not fit in memory
    std::vector<KeptRun> runs_;
    std::vector<std::uint32_t> hashes_;
};

template <typename Totals, typename Add, typename Combine>
SortedPlayers<Totals> sortPlayers(const PlayerSortRequest& request, Add add, Combine combine,
                                  StatusDisplay& display) {
    return PlayerSort<Totals, Add, Combine>(request, add, combine, display).run();
}

}  // namespace boxtally
