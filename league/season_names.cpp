#include "league/season_names.h"

#include <unordered_set>

#include "platform/record_reader.h"
#include "reports/export_fields.h"
#include "reports/stat_records.h"

namespace boxtally {

namespace {

// Stored names as sets of their raw bytes: a season's records repeat the same few names
// many times, and each is turned into text once.
struct RawNameHash {
    template <std::size_t N> std::size_t operator()(const std::array<std::uint8_t, N>& name) const {
        return std::hash<std::string_view>()(asText(name));
    }
};

class NameScan {
public:
    NameScan(const std::function<void(const std::string&)>& onTeam,
             const std::function<void(const std::string&, const std::string&)>& onPlayer)
        : onTeam_(onTeam), onPlayer_(onPlayer) {}

    void team(std::span<const std::uint8_t> bytes) {
        TeamName name{};
        std::copy(bytes.begin(), bytes.end(), name.begin());
        if (teams_.insert(name).second) onTeam_(exportName(name));
    }

    void player(std::span<const std::uint8_t> record) {
        const std::span<const std::uint8_t> bytes =
            record.subspan(playerKeyOffset, playerKeyLength);
        PlayerKey key{};
        std::copy(bytes.begin(), bytes.end(), key.begin());
        if (!players_.insert(key).second) return;
        team(bytes.first(teamNameLength));
        onPlayer_(teamNameOf(key), playerNameOf(key));
    }

private:
    const std::function<void(const std::string&)>& onTeam_;
    const std::function<void(const std::string&, const std::string&)>& onPlayer_;
    std::unordered_set<TeamName, RawNameHash> teams_;
    std::unordered_set<PlayerKey, RawNameHash> players_;
};

// Every record of the file, whole or completed with zeros, as the report reads them.
template <typename Visit>
void eachRecord(const std::string& path, std::size_t length, Visit visit) {
    RecordReader reader(path, length);
    reader.read(1, reader.recordCount(), [&](std::span<const std::uint8_t> block) {
        for (std::size_t at = 0; at < block.size(); at += length) visit(block.subspan(at, length));
    });
}

}  // namespace

void scanSeasonNames(const SeasonFiles& files,
                     const std::function<void(const std::string&)>& onTeam,
                     const std::function<void(const std::string&, const std::string&)>& onPlayer) {
    NameScan scan(onTeam, onPlayer);
    eachRecord(files.games, gameRecordLength, [&](std::span<const std::uint8_t> record) {
        const GameRecord game = GameRecord::decode(record);
        scan.team(game.firstTeam);
        scan.team(game.secondTeam);
    });
    eachRecord(files.batting, batterRecordLength,
               [&](std::span<const std::uint8_t> record) { scan.player(record); });
    eachRecord(files.pitching, pitcherRecordLength,
               [&](std::span<const std::uint8_t> record) { scan.player(record); });
}

}  // namespace boxtally
