// The tuned hash-table tally, the bound the benchmarks hold boxtally to: streams a
// season's batting and pitching files, sums every count the report needs per player
// (open addressing on the 28-byte key), sorts the distinct players by their key bytes
// and writes one line a player, so that none of the work can be left out.
//
//   tally_reference BASE OUTPUT    reads BASE.stb and BASE.stp, writes OUTPUT
//
// OUTPUT holds "batting N", N lines of the key's 28 bytes and the 12 batting totals,
// then "pitching N" and N lines of the key and the 7 pitching totals, wins, losses and
// saves; players in ascending order of the key's bytes.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "key_table.h"
#include "line_writer.h"
#include "record_stream.h"

namespace boxtally {

namespace {

constexpr std::size_t keyOffset = 4;
constexpr std::size_t countsOffset = 32;

std::int64_t int16At(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

struct Batting {
    static constexpr const char* name = "batting";
    static constexpr const char* extension = ".stb";
    static constexpr std::size_t recordLength = 56;
    static constexpr std::size_t width = 12;  // at-bats to errors, in record order

    static void add(std::int64_t* totals, const std::uint8_t* record) {
        for (std::size_t i = 0; i < width; ++i) totals[i] += int16At(record + countsOffset + 2 * i);
    }
};

struct Pitching {
    static constexpr const char* name = "pitching";
    static constexpr const char* extension = ".stp";
    static constexpr std::size_t recordLength = 47;
    static constexpr std::size_t counts = 7;          // innings, thirds, runs, earned runs, hits,
                                                      // walks, strike-outs
    static constexpr std::size_t width = counts + 3;  // then wins, losses, saves

    static void add(std::int64_t* totals, const std::uint8_t* record) {
        for (std::size_t i = 0; i < counts; ++i)
            totals[i] += int16At(record + countsOffset + 2 * i);
        const std::uint8_t decision = record[countsOffset + 2 * counts];
        totals[counts] += decision == 'W';
        totals[counts + 1] += decision == 'L';
        totals[counts + 2] += decision == 'S';
    }
};

template <typename Kind> class Tally {
public:
    void read(const std::string& path) {
        RecordStream stream(path, Kind::recordLength);
        for (auto block = stream.next(); !block.empty(); block = stream.next()) addBlock(block);
    }

    void print(LineWriter& out) const {
        const std::vector<OrderedKey> ordered = keys_.inKeyOrder();
        const std::string title =
            std::string(Kind::name) + ' ' + std::to_string(ordered.size()) + '\n';
        out.append(title.data(), title.size());
        constexpr std::size_t ahead = 16;  // players whose totals are asked for early
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            if (i + ahead < ordered.size()) {
                const std::int64_t* later =
                    totals_.data() + std::size_t{ordered[i + ahead].number} * Kind::width;
                __builtin_prefetch(later);
                __builtin_prefetch(later + Kind::width - 1);
            }
            const OrderedKey& key = ordered[i];
            std::uint8_t bytes[PlayerKeyWords::length];
            key.copyTo(bytes);
            out.append(bytes, sizeof bytes);
            const std::int64_t* totals = totals_.data() + std::size_t{key.number} * Kind::width;
            for (std::size_t field = 0; field < Kind::width; ++field) {
                out.append(' ');
                out.appendNumber(totals[field]);
            }
            out.append('\n');
        }
    }

private:
    // The keys of a block are hashed first, so that each record's slot can be asked for
    // a few records ahead: with many players the table is out of the caches.
    void addBlock(std::span<const std::uint8_t> block) {
        constexpr std::size_t ahead = 8;
        const std::size_t count = block.size() / Kind::recordLength;
        hashes_.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            hashes_[i] = KeyTable::hashOf(block.data() + i * Kind::recordLength + keyOffset);
        for (std::size_t i = 0; i < count; ++i) {
            if (i + ahead < count) keys_.prefetch(hashes_[i + ahead]);
            add(block.data() + i * Kind::recordLength, hashes_[i]);
        }
    }

    void add(const std::uint8_t* record, std::uint32_t hash) {
        const std::size_t at = std::size_t{keys_.numberOf(record + keyOffset, hash)} * Kind::width;
        if (at == totals_.size()) totals_.resize(at + Kind::width);
        Kind::add(totals_.data() + at, record);
    }

    KeyTable keys_;
    std::vector<std::int64_t> totals_;   // Kind::width totals per key number
    std::vector<std::uint32_t> hashes_;  // of the block's keys
};

template <typename Kind> void tallyFile(const std::string& base, LineWriter& out) {
    Tally<Kind> tally;
    tally.read(base + Kind::extension);
    tally.print(out);
}

}  // namespace

}  // namespace boxtally

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tally_reference BASE OUTPUT\n");
        return 2;
    }
    boxtally::LineWriter out(argv[2]);
    boxtally::tallyFile<boxtally::Batting>(argv[1], out);
    boxtally::tallyFile<boxtally::Pitching>(argv[1], out);
    out.finish();
    return 0;
}
