/*
 * Walks a season's three files in order (games, batting, pitching), decoding each fixed-length
 * record and passing its team names to TeamScan and, for player records, its key to onPlayer.
 * TeamScan remembers raw stored spellings, so onTeam hears each spelling once, after exportName
 * converts it.
 */
#include "league/season_names.h"

#include <algorithm>
#include <set>

#include "platform/record_reader.h"
#include "reports/exports/export_fields.h"
#include "reports/stat_records.h"

namespace boxtally {

namespace {

// The season's teams, each stored spelling turned into a name once.
class TeamScan {
public:
    // Holds onTeam by reference, so the function must outlive the scan, as scanSeasonNames'
    // parameter does.
    explicit TeamScan(const std::function<void(const std::string&)>& onTeam) : onTeam_(onTeam) {}

    void team(const TeamName& name) {
        // Repeats are found on the stored bytes, before exportName trims them, so two spellings
        // that trim to one name both reach onTeam.
        if (teams_.insert(name).second) onTeam_(exportName(name));
    }

private:
    const std::function<void(const std::string&)>& onTeam_;
    std::set<TeamName> teams_;
};

// Every record of the file, whole or completed with zeros, as the report reads them.
template <typename Visit>
void eachRecord(const std::string& path, std::size_t length, Visit visit) {
    RecordReader reader(path, length);
    // Reads records 1 through the count in blocks and cuts each block into record-length spans for
    // visit.
    reader.read(1, reader.recordCount(), [&](std::span<const std::uint8_t> block) {
        for (std::size_t at = 0; at < block.size(); at += length) visit(block.subspan(at, length));
    });
}

}  // namespace

void scanSeasonNames(const SeasonFiles& files,
                     const std::function<void(const std::string&)>& onTeam,
                     const std::function<void(const PlayerKey&)>& onPlayer) {
    TeamScan teams(onTeam);
    eachRecord(files.games, gameRecordLength, [&](std::span<const std::uint8_t> record) {
        const GameRecord game = GameRecord::decode(record);
        teams.team(game.firstTeam);
        teams.team(game.secondTeam);
    });
    const auto player = [&](std::span<const std::uint8_t> record) {
        PlayerKey key{};
        // The key's leading teamNameLength bytes are its team, so batting and pitching records add
        // their teams as well.
        std::copy_n(record.begin() + playerKeyOffset, playerKeyLength, key.begin());
        TeamName team{};
        std::copy_n(key.begin(), teamNameLength, team.begin());
        teams.team(team);
        onPlayer(key);
    };
    eachRecord(files.batting, batterRecordLength, player);
    eachRecord(files.pitching, pitcherRecordLength, player);
}

}  // namespace boxtally
