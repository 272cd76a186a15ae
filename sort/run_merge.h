// The merge of the passes: each pass leaves its players in key order (a run) in the work
// file; the merge takes them in key order over all the runs, the lower-numbered pass
// first among equal keys, and combines the entries of one key into one player.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/work_file.h"
#include "sort/player_table.h"

namespace boxtally {

// An entry as the work files hold it: the key's 28 bytes, the number of records
// (8 bytes), then the totals' bytes. The files are the run's own, read back by the same
// program on the same machine.
template <typename Totals>
struct EntryCodec {
    static_assert(std::is_trivially_copyable_v<Totals>);
    static constexpr std::size_t size = sortKeyLength + 8 + sizeof(Totals);

    static void put(const PlayerEntry<Totals>& entry, std::uint8_t* at) {
        entry.key.copyTo(at);
        std::memcpy(at + sortKeyLength, &entry.records, 8);
        std::memcpy(at + sortKeyLength + 8, &entry.totals, sizeof(Totals));
    }
    static PlayerEntry<Totals> get(const std::uint8_t* at) {
        PlayerEntry<Totals> entry{KeyWords::from(at)};
        std::memcpy(&entry.records, at + sortKeyLength, 8);
        std::memcpy(&entry.totals, at + sortKeyLength + 8, sizeof(Totals));
        return entry;
    }
};

struct Run {
    std::uint64_t offset = 0;  // of its first entry in the work file
    std::uint64_t count = 0;   // entries
};

// One run's unread part and the block of it in memory.
class RunCursor {
public:
    RunCursor(const Run& run, std::size_t entrySize, std::size_t blockEntries)
        : run_(run), entrySize_(entrySize), block_(blockEntries * entrySize) {}

    // The entry in hand; false once the run is used up.
    bool load(WorkFile& file) {
        if (position_ < filled_) return true;
        if (read_ == run_.count) return false;
        const std::uint64_t take = std::min<std::uint64_t>(run_.count - read_, block_.size() / entrySize_);
        file.readAt(run_.offset + read_ * entrySize_, block_.data(), static_cast<std::size_t>(take * entrySize_));
        read_ += take;
        position_ = 0;
        filled_ = static_cast<std::size_t>(take);
        return true;
    }
    const std::uint8_t* head() const { return block_.data() + position_ * entrySize_; }
    void next() { ++position_; }

private:
    Run run_;
    std::size_t entrySize_;
    std::vector<std::uint8_t> block_;
    std::uint64_t read_ = 0;  // entries read into blocks so far
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

// Calls emit(entry) for each player in key order, progress(records) after each entry
// taken from a run. blockBytes: the memory for the runs' blocks, shared among them.
template <typename Totals, typename Combine, typename Emit, typename Progress>
void mergeRuns(WorkFile& file, const std::vector<Run>& runs, std::uint64_t blockBytes, Combine combine,
               Emit emit, Progress progress) {
    using Codec = EntryCodec<Totals>;
    const std::size_t blockEntries =
        static_cast<std::size_t>(std::max<std::uint64_t>(blockBytes / (runs.size() * Codec::size), 1));
    std::vector<RunCursor> cursors;
    cursors.reserve(runs.size());
    for (const Run& run : runs) cursors.emplace_back(run, Codec::size, blockEntries);

    // A min-heap on (head key, pass number).
    struct Head {
        KeyOrder key;
        std::uint32_t run;
    };
    const auto later = [](const Head& a, const Head& b) {
        return b.key < a.key || (a.key == b.key && a.run > b.run);
    };
    std::vector<Head> heap;
    for (std::uint32_t r = 0; r < cursors.size(); ++r) {
        if (cursors[r].load(file)) heap.push_back({KeyOrder::of(cursors[r].head()), r});
    }
    std::make_heap(heap.begin(), heap.end(), later);

    std::optional<PlayerEntry<Totals>> player;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const std::uint32_t r = heap.back().run;
        heap.pop_back();
        PlayerEntry<Totals> entry = Codec::get(cursors[r].head());
        if (player && player->key == entry.key) {
            combine(player->totals, entry.totals);
            player->records += entry.records;
        } else {
            if (player) emit(*player);
            player = entry;
        }
        progress(entry.records);
        cursors[r].next();
        if (cursors[r].load(file)) {
            heap.push_back({KeyOrder::of(cursors[r].head()), r});
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }
    if (player) emit(*player);
}

}  // namespace boxtally
