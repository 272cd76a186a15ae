// The sort of a statistics file by player, doing only the work the report needs. Its
// plan: size the passes from the memory figure; for each pass, read its records and sum
// them per player (the pass's table of distinct players), then put that table in key
// order; with several passes, keep each pass's table in the work file and merge the
// tables in key order. The screen lines say what is being done as it is done.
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
    std::string workFolder;  // where the passes are kept when there are several
};

// Add(Totals&, std::span<const std::uint8_t> record) adds one record (the missing bytes
// of a short last record are zeros); Combine(Totals& into, const Totals& more) adds the
// totals of the same player from another pass.
template <typename Totals, typename Add, typename Combine>
class PlayerSort {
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
        display_.printLine("Buffer created OK");
        display_.printLine("Index created OK");
        if (plan_.passCount == 1) {
            std::vector<Entry> players = sortPass(1);
            display_.printLine("");
            display_.printLine("Erasing the work arrays...");
            return SortedPlayers<Totals>(std::move(players));
        }
        WorkFile passes(request_.workFolder, "$$PASS");
        std::vector<Run> runs;
        for (std::uint64_t p = 1; p <= plan_.passCount; ++p) runs.push_back(keepRun(passes, sortPass(p)));
        SortedPlayers<Totals> players = merge(passes, runs);
        display_.printLine("");
        display_.printLine("Deleting the pass files...");
        passes.discard();
        display_.printLine("Erasing the work arrays...");
        return players;
    }

private:
    // Loads pass p (its records summed per player) and puts its players in key order.
    std::vector<Entry> sortPass(std::uint64_t p) {
        const std::uint64_t first = plan_.firstRecordOf(p);
        const std::uint64_t count = plan_.recordsIn(p);
        const bool holdsCut = cut_ && first + count - 1 == cut_->number;
        display_.printLine("Records this pass  :" + consoleNumber(static_cast<long long>(count)));
        display_.printLine("Loading pass number:" + consoleNumber(static_cast<long long>(p)));
        table_.clear();
        tally(first, holdsCut ? count - 1 : count);
        display_.printLine("Sorting pass number:" + consoleNumber(static_cast<long long>(p)));
        std::vector<Entry> players;
        players.reserve(table_.size() + (holdsCut ? 1 : 0));
        for (std::uint32_t number : table_.keyOrder()) players.push_back(table_[number]);
        if (holdsCut) placeCutRecord(players, first, count);
        return players;
    }

    // Adds records first .. first + count - 1 to the table. The keys of a block are
    // hashed first, so that each record's slot is asked for a few records ahead: with
    // many players the table is out of the caches.
    void tally(std::uint64_t first, std::uint64_t count) {
        const std::size_t length = request_.recordLength;
        const std::size_t keyOffset = request_.keyOffset;
        data_.read(first, count, [&](std::span<const std::uint8_t> block) {
            constexpr std::size_t ahead = 8;
            const std::size_t records = block.size() / length;
            hashes_.resize(records);
            for (std::size_t i = 0; i < records; ++i)
                hashes_[i] = KeyWords::from(block.data() + i * length + keyOffset).hash();
            for (std::size_t i = 0; i < records; ++i) {
                if (i + ahead < records) table_.prefetch(hashes_[i + ahead]);
                const std::uint8_t* record = block.data() + i * length;
                Entry& entry = table_.entryFor(KeyWords::from(record + keyOffset), hashes_[i]);
                ++entry.records;
                add_(entry.totals, std::span<const std::uint8_t>(record, length));
            }
        });
    }

    // The cut last record joins its pass's players where the pass quicksort puts it:
    // at its blank-padded key's place, splitting the players of that very key, if any,
    // where the quicksort's partitioning leaves it among their records.
    void placeCutRecord(std::vector<Entry>& players, std::uint64_t first, std::uint64_t count) {
        Entry cut{cut_->mergeKey, 1};
        data_.read(cut_->number, 1, [&](std::span<const std::uint8_t> record) { add_(cut.totals, record); });
        const KeyOrder sortKey = KeyOrder::of(cut_->sortKey);
        auto place = std::lower_bound(players.begin(), players.end(), sortKey,
                                      [](const Entry& e, const KeyOrder& k) { return KeyOrder::of(e.key) < k; });
        if (place == players.end() || !(place->key == cut_->sortKey)) {
            players.insert(place, cut);
        } else {
            auto [before, after] = splitAround(players, static_cast<std::size_t>(place - players.begin()), first, count);
            std::vector<Entry> pieces;
            if (before.records > 0) pieces.push_back(before);
            pieces.push_back(cut);
            if (after.records > 0) pieces.push_back(after);
            place = players.erase(place);
            players.insert(place, pieces.begin(), pieces.end());
        }
        coalesce(players);
    }

    // The records of the key at players[at] before and after the cut record in the
    // order of the pass quicksort: the pass is read again, twice (its ranks, then its
    // records), which only a file cut inside a key that other records share asks for.
    std::pair<Entry, Entry> splitAround(const std::vector<Entry>& players, std::size_t at, std::uint64_t first,
                                        std::uint64_t count) {
        std::vector<std::uint32_t> ranks;
        ranks.reserve(static_cast<std::size_t>(count));
        eachRecordKey(first, count - 1, [&](const KeyWords& key) { ranks.push_back(rankOf(players, key)); });
        ranks.push_back(static_cast<std::uint32_t>(at));
        const std::vector<std::uint32_t> order = quicksortOrder(ranks);
        std::vector<std::uint32_t> positionOf(order.size());
        for (std::uint32_t k = 0; k < order.size(); ++k) positionOf[order[k]] = k;
        const std::uint32_t cutPosition = positionOf.back();
        Entry before{players[at].key}, after{players[at].key};
        std::uint64_t slot = 0;
        data_.read(first, count - 1, [&](std::span<const std::uint8_t> block) {
            for (std::size_t i = 0; i < block.size(); i += request_.recordLength, ++slot) {
                const std::uint8_t* record = block.data() + i;
                if (!(KeyWords::from(record + request_.keyOffset) == players[at].key)) continue;
                Entry& side = positionOf[slot] < cutPosition ? before : after;
                ++side.records;
                add_(side.totals, std::span<const std::uint8_t>(record, request_.recordLength));
            }
        });
        return {before, after};
    }

    template <typename Visit>
    void eachRecordKey(std::uint64_t first, std::uint64_t count, Visit visit) {
        data_.read(first, count, [&](std::span<const std::uint8_t> block) {
            for (std::size_t i = 0; i < block.size(); i += request_.recordLength)
                visit(KeyWords::from(block.data() + i + request_.keyOffset));
        });
    }

    static std::uint32_t rankOf(const std::vector<Entry>& players, const KeyWords& key) {
        const KeyOrder order = KeyOrder::of(key);
        auto found = std::lower_bound(players.begin(), players.end(), order,
                                      [](const Entry& e, const KeyOrder& k) { return KeyOrder::of(e.key) < k; });
        return static_cast<std::uint32_t>(found - players.begin());
    }

    // Neighbours of one key are one player (the cut record can meet one so).
    void coalesce(std::vector<Entry>& players) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (kept > 0 && players[kept - 1].key == players[i].key) {
                combine_(players[kept - 1].totals, players[i].totals);
                players[kept - 1].records += players[i].records;
            } else {
                players[kept++] = players[i];
            }
        }
        players.resize(kept);
    }

    Run keepRun(WorkFile& passes, const std::vector<Entry>& players) {
        using Codec = EntryCodec<Totals>;
        Run run{passes.size(), players.size()};
        std::uint8_t bytes[Codec::size];
        for (const Entry& player : players) {
            Codec::put(player, bytes);
            passes.append(bytes, Codec::size);
        }
        return run;
    }

    // Merges the passes' players into a work file of their own, with the merge lines
    // and the progress bar over the records merged.
    SortedPlayers<Totals> merge(WorkFile& passes, const std::vector<Run>& runs) {
        using Codec = EntryCodec<Totals>;
        display_.printLine("Merging multiple passes...");
        auto merged = std::make_unique<WorkFile>(request_.workFolder, "index");
        display_.printLine("Opening all the pass files...");
        display_.printLine("Please Wait...");
        display_.printLine("Merging Final Index File - ");
        display_.printLine(consoleNumber(static_cast<long long>(plan_.recordCount)) + " records to write.");
        display_.startProgress();
        std::uint64_t players = 0, done = 0;
        std::uint8_t bytes[Codec::size];
        // The runs' blocks share the sort's buffer, and at least a few megabytes.
        const std::uint64_t blockBytes = std::max<std::int64_t>(plan_.bufferSize, std::int64_t{4} << 20);
        mergeRuns<Totals>(
            passes, runs, blockBytes, combine_,
            [&](const Entry& player) {
                Codec::put(player, bytes);
                merged->append(bytes, Codec::size);
                ++players;
            },
            [&](std::uint64_t records) {
                showProgress(done, done + records);
                done += records;
            });
        merged->flush();
        display_.endProgress();
        return SortedPlayers<Totals>(std::move(merged), players);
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

    PlayerSortRequest request_;
    Add add_;
    Combine combine_;
    StatusDisplay& display_;
    RecordReader data_;
    PassPlan plan_;
    std::optional<CutRecord> cut_;
    PlayerTable<Totals> table_;
    std::vector<std::uint32_t> hashes_;
};

template <typename Totals, typename Add, typename Combine>
SortedPlayers<Totals> sortPlayers(const PlayerSortRequest& request, Add add, Combine combine,
                                  StatusDisplay& display) {
    return PlayerSort<Totals, Add, Combine>(request, add, combine, display).run();
}

}  // namespace boxtally
