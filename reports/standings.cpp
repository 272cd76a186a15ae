#include "reports/standings.h"

#include <algorithm>
#include <map>

#include "platform/record_reader.h"
#include "reports/game_decision.h"
#include "reports/stat_records.h"

namespace boxtally {

namespace {

// Teams in the order their names first appear; looked up by all 12 bytes.
class TeamTable {
public:
    // The team's index; a new name is entered behind the others.
    std::size_t findOrAddTeam(const TeamName& name) {
        auto [place, added] = numbers_.try_emplace(name, teams_.size());
        if (added) {
            teams_.emplace_back();
            teams_.back().teamName = name;
        }
        return place->second;
    }
    std::vector<TeamLine>& teams() { return teams_; }

private:
    std::map<TeamName, std::size_t> numbers_;
    std::vector<TeamLine> teams_;
};

std::string thresholdText(int value) {
    std::string text = " " + std::to_string(value);
    text.resize(4, ' ');
    return text;
}

// Both teams of a game are entered before either is touched: entering one may move the other.
void addGame(TeamTable& table, const GameRecord& game) {
    std::size_t firstIndex = table.findOrAddTeam(game.firstTeam);
    std::size_t secondIndex = table.findOrAddTeam(game.secondTeam);
    TeamLine& first = table.teams()[firstIndex];
    TeamLine& second = table.teams()[secondIndex];
    first.runs += game.firstRuns;
    first.hits += game.firstHits;
    first.errors += game.firstErrors;
    second.runs += game.secondRuns;
    second.hits += game.secondHits;
    second.errors += game.secondErrors;
    first.runsAllowed += game.secondRuns;
    second.runsAllowed += game.firstRuns;
    TeamLine& winner = firstTeamWon(game) ? first : second;
    TeamLine& loser = firstTeamWon(game) ? second : first;
    winner.wins += 1;
    loser.losses += 1;
}

}  // namespace

LeaderThresholds thresholdsFor(std::int64_t maxGamesPlayed) {
    int atBats = 1, innings = 1;
    if (maxGamesPlayed > 149) {
        atBats = 450, innings = 120;
    } else if (maxGamesPlayed > 124) {
        atBats = 375, innings = 100;
    } else if (maxGamesPlayed > 99) {
        atBats = 300, innings = 80;
    } else if (maxGamesPlayed > 74) {
        atBats = 225, innings = 60;
    } else if (maxGamesPlayed > 49) {
        atBats = 150, innings = 40;
    } else if (maxGamesPlayed > 24) {
        atBats = 75, innings = 20;
    }
    return {atBats, innings, thresholdText(atBats), thresholdText(innings)};
}

Standings readStandings(const std::string& statsBaseName) {
    TeamTable table;
    {
        RecordReader games(statsBaseName + ".sts", gameRecordLength);
        // A file without a whole record holds no game: no phantom team of zero bytes.
        games.read(1, games.recordCount(), [&table](std::span<const std::uint8_t> block) {
            for (std::size_t at = 0; at < block.size(); at += gameRecordLength)
                addGame(table, GameRecord::decode(block.subspan(at, gameRecordLength)));
        });
    }

    std::vector<TeamLine>& teams = table.teams();
    long long maxGamesPlayed = 0;
    for (TeamLine& team : teams) {
        team.pct = static_cast<float>(static_cast<double>(team.wins) /
                                      static_cast<double>(team.wins + team.losses));
        maxGamesPlayed = std::max(maxGamesPlayed, team.wins + team.losses);
    }
    // Highest percentage first; equal percentages keep the order the teams were met.
    std::stable_sort(teams.begin(), teams.end(),
                     [](const TeamLine& a, const TeamLine& b) { return a.pct > b.pct; });
    return {std::move(teams), thresholdsFor(maxGamesPlayed)};
}

}  // namespace boxtally
