// The merge of the passes' players: runs of players in key order (kept in the work file
// when memory ran short, or in memory) taken in key order over all the runs, the
// earlier run first among equal keys, the entries of one key combined into one player.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/work_file.h"
#include "sort/player_table.h"

namespace boxtally {

// An entry as the work files hold it: the key's 28 bytes, the number of records
// (8 bytes), then the totals' bytes. The files are the run's own, read back by the same
// program on the same machine.
template <typename Totals> struct EntryCodec {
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

// One run of players in key order, read front to back.
template <typename Totals> class RunSource {
public:
    virtual ~RunSource() = default;
    // The player in hand; nothing once the run is used up.
    virtual const PlayerEntry<Totals>* head() = 0;
    virtual void next() = 0;
};

// A run in memory: entries in the given order.
template <typename Totals> class MemoryRun : public RunSource<Totals> {
public:
    MemoryRun(const std::vector<PlayerEntry<Totals>>& entries,
              const std::vector<std::uint32_t>& order)
        : entries_(entries), order_(order) {}
    const PlayerEntry<Totals>* head() override {
        return position_ < order_.size() ? &entries_[order_[position_]] : nullptr;
    }
    void next() override { ++position_; }

private:
    const std::vector<PlayerEntry<Totals>>& entries_;
    const std::vector<std::uint32_t>& order_;
    std::size_t position_ = 0;
};

// A run kept in the work file: `count` entries from byte `offset`, read a block at a time.
template <typename Totals> class FileRun : public RunSource<Totals> {
public:
    using Codec = EntryCodec<Totals>;

    FileRun(WorkFile& file, std::uint64_t offset, std::uint64_t count, std::size_t blockEntries)
        : file_(file), offset_(offset), count_(count),
          block_(std::max<std::size_t>(blockEntries, 1) * Codec::size) {}
    const PlayerEntry<Totals>* head() override {
        if (position_ == filled_) {
            if (read_ == count_) return nullptr;
            const std::uint64_t take =
                std::min<std::uint64_t>(count_ - read_, block_.size() / Codec::size);
            file_.readAt(offset_ + read_ * Codec::size, block_.data(),
                         static_cast<std::size_t>(take * Codec::size));
            read_ += take;
            position_ = 0;
            filled_ = static_cast<std::size_t>(take);
            loaded_ = false;
        }
        if (!loaded_) {
            entry_ = Codec::get(block_.data() + position_ * Codec::size);
            loaded_ = true;
        }
        return &entry_;
    }
    void next() override {
        ++position_;
        loaded_ = false;
    }

private:
    WorkFile& file_;
    std::uint64_t offset_, count_;
    std::vector<std::uint8_t> block_;
    std::uint64_t read_ = 0;  // entries read into blocks so far
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    PlayerEntry<Totals> entry_{};
    bool loaded_ = false;
};

// Calls emit(player) for each player in key order, progress(records) after each entry
// taken from a run.
template <typename Totals, typename Combine, typename Emit, typename Progress>
void mergeRuns(const std::vector<std::unique_ptr<RunSource<Totals>>>& runs, Combine combine,
               Emit emit, Progress progress) {
    // A min-heap on (head key, run number).
    struct Head {
        KeyOrder key;
        std::uint32_t run;
    };
    const auto later = [](const Head& a, const Head& b) {
        return b.key < a.key || (a.key == b.key && a.run > b.run);
    };
    std::vector<Head> heap;
    for (std::uint32_t r = 0; r < runs.size(); ++r) {
        if (const PlayerEntry<Totals>* entry = runs[r]->head())
            heap.push_back({KeyOrder::of(entry->key), r});
    }
    std::make_heap(heap.begin(), heap.end(), later);
    std::optional<PlayerEntry<Totals>> player;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const std::uint32_t r = heap.back().run;
        heap.pop_back();
        const PlayerEntry<Totals>& entry = *runs[r]->head();
        if (player && player->key == entry.key) {
            combine(player->totals, entry.totals);
            player->records += entry.records;
        } else {
            if (player) emit(*player);
            player = entry;
        }
        progress(entry.records);
        runs[r]->next();
        if (const PlayerEntry<Totals>* following = runs[r]->head()) {
            heap.push_back({KeyOrder::of(following->key), r});
            std::push_heap(heap.begin(), heap.end(), later);
        }
    }
    if (player) emit(*player);
}

}  // namespace boxtally
