/*
 * Builds each division's standings from the season's game records in one pass. readGames decodes
 * every record and maps both stored team names to season indexes through a caching TeamFinder. It
 * feeds each side's result to that team's TeamRecord and notes the position where the team is
 * first named. finish then settles the last ten and the Pythagorean record. divisionStandings
 * orders each division by first appearance, then stably by winning percentage, and measures games
 * behind from the first team.
 */
#include "league/division_standings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "platform/file_fault.h"
#include "platform/record_reader.h"
#include "reports/exports/export_fields.h"
#include "reports/game_decision.h"

namespace boxtally {

namespace {

// A team's games as they come: totals, and the results for the streak and the last ten.
struct TeamRecord {
    TeamStanding standing;
    // The running count of team mentions at the team's first game; a team never named keeps the
    // maximum.
    std::size_t firstMet = std::numeric_limits<std::size_t>::max();
    std::array<bool, 10> lastTen{};  // won, as a ring
    long long games = 0;

    void addGame(bool won, long long runs, long long runsAllowed) {
        TeamStanding& s = standing;
        (won ? s.wins : s.losses) += 1;
        s.runs += runs;
        s.runsAllowed += runsAllowed;
        const char kind = won ? 'W' : 'L';
        s.streakLength = s.streakKind == kind ? s.streakLength + 1 : 1;
        s.streakKind = kind;
        if (runs - runsAllowed == 1 || runsAllowed - runs == 1)
            (won ? s.oneRunWins : s.oneRunLosses) += 1;
        if (won && runsAllowed == 0) s.shutouts += 1;
        // Slot games % 10 is overwritten, so from ten games on the array holds exactly the last
        // ten results.
        lastTen[static_cast<std::size_t>(games % 10)] = won;
        games += 1;
    }

    void finish() {
        // With fewer than ten games, only the first slots were written: 4 games counts slots 0 to
        // 3.
        const long long counted = std::min<long long>(games, 10);
        standing.lastTenWins =
            static_cast<int>(std::count(lastTen.begin(), lastTen.begin() + counted, true));
        standing.lastTenLosses = static_cast<int>(counted) - standing.lastTenWins;
        const double scored = static_cast<double>(standing.runs);
        const double allowed = static_cast<double>(standing.runsAllowed);
        // With no run either way, or a negative total, the Pythagorean fields stay empty.
        if (scored < 0 || allowed < 0 || scored + allowed == 0) return;
        const double share =
            std::pow(scored, 1.83) / (std::pow(scored, 1.83) + std::pow(allowed, 1.83));
        const long long played = standing.wins + standing.losses;
        standing.pythagWins =
            static_cast<long long>(std::floor(static_cast<double>(played) * share + 0.5));
        standing.pythagLosses = played - *standing.pythagWins;
    }
};

// The season's teams, found by their stored bytes (each spelling turned into a name once).
class TeamFinder {
public:
    TeamFinder(const Season& season, const std::string& path) : season_(season), path_(path) {}

    // exportName and the season lookup run once per distinct stored name; later games are answered
    // from the map.
    std::size_t find(const TeamName& stored) {
        auto known = indexes_.find(stored);
        if (known != indexes_.end()) return known->second;
        const std::optional<std::size_t> index = season_.teamIndex(exportName(stored));
        if (!index)
            throw FileFault::of("A team the league file does not align (the file changed?)", path_);
        indexes_.emplace(stored, *index);
        return *index;
    }

private:
    const Season& season_;
    // Held by reference, so the finder must not outlive the string it was given.
    const std::string& path_;
    std::map<TeamName, std::size_t> indexes_;
};

std::vector<TeamRecord> readGames(const Season& season) {
    std::vector<TeamRecord> records(season.teams.size());
    // Each record carries its season index, so it stays identified after the division sort.
    for (std::size_t i = 0; i < records.size(); ++i) records[i].standing.team = i;
    TeamFinder finder(season, season.files.games);
    std::size_t met = 0;
    RecordReader games(season.files.games, gameRecordLength);
    games.read(1, games.recordCount(), [&](std::span<const std::uint8_t> block) {
        for (std::size_t at = 0; at < block.size(); at += gameRecordLength) {
            const GameRecord game = GameRecord::decode(block.subspan(at, gameRecordLength));
            TeamRecord& first = records[finder.find(game.firstTeam)];
            TeamRecord& second = records[finder.find(game.secondTeam)];
            // Two mentions per game, the first team first, so firstMet ranks teams by where the
            // file first names them.
            first.firstMet = std::min(first.firstMet, met++);
            second.firstMet = std::min(second.firstMet, met++);
            const bool firstWon = firstTeamWon(game);
            first.addGame(firstWon, game.firstRuns, game.secondRuns);
            second.addGame(!firstWon, game.secondRuns, game.firstRuns);
        }
    });
    // Runs only after every game is added, since the last ten and the Pythagorean record need the
    // full totals.
    for (TeamRecord& record : records) record.finish();
    return records;
}

// a's winning percentage above b's, exactly; a team without a game below every other.
bool higherPercentage(const TeamStanding& a, const TeamStanding& b) {
    __extension__ using Int128 = __int128;
    const long long gamesA = a.wins + a.losses, gamesB = b.wins + b.losses;
    // Both without games are equal, so the stable sort keeps their order.
    if (gamesA == 0 || gamesB == 0) return gamesA != 0 && gamesB == 0;
    // Cross-multiplying compares the percentages without rounding, and 128-bit products cannot
    // overflow. For 9-3 against 6-2, 9 × 8 = 72 and 6 × 12 = 72, so neither is higher.
    return Int128(a.wins) * gamesB > Int128(b.wins) * gamesA;
}

}  // namespace

std::vector<DivisionStandings> divisionStandings(const Season& season) {
    std::vector<TeamRecord> records = readGames(season);
    std::vector<DivisionStandings> standings;
    for (std::size_t l = 0; l < season.leagues.size(); ++l) {
        for (std::size_t d = 0; d < season.leagues[l].divisions.size(); ++d) {
            std::vector<const TeamRecord*> order;
            for (std::size_t team : season.leagues[l].divisions[d].teams)
                order.push_back(&records[team]);
            std::stable_sort(
                order.begin(), order.end(),
                [](const TeamRecord* a, const TeamRecord* b) { return a->firstMet < b->firstMet; });
            // Stable, so teams with equal percentages keep the first-appearance order from the
            // sort above.
            std::stable_sort(order.begin(), order.end(),
                             [](const TeamRecord* a, const TeamRecord* b) {
                                 return higherPercentage(a->standing, b->standing);
                             });
            DivisionStandings division{l, d, {}};
            for (const TeamRecord* record : order) {
                TeamStanding standing = record->standing;
                const TeamStanding& leader = order.front()->standing;
                // Half games: a leader at 10-5 and a team at 8-6 give 2 + 1 = 3, one and a half
                // games.
                standing.gamesBehindHalves =
                    (leader.wins - standing.wins) + (standing.losses - leader.losses);
                division.teams.push_back(standing);
            }
            standings.push_back(std::move(division));
        }
    }
    return standings;
}

long long mostGamesPlayed(const std::vector<DivisionStandings>& standings, std::size_t league) {
    // Stays 0 when no division of the league is in the standings.
    long long most = 0;
    for (const DivisionStandings& division : standings) {
        if (division.league != league) continue;
        for (const TeamStanding& team : division.teams)
            most = std::max(most, team.wins + team.losses);
    }
    return most;
}

std::vector<TeamSeason> teamSeasons(const Season& season,
                                    const std::vector<DivisionStandings>& standings) {
    std::vector<TeamSeason> seasons;
    for (const DivisionStandings& division : standings) {
        for (const TeamStanding& team : division.teams)
            seasons.push_back(
                {season.label, season.teams[team.team].storedName, team.wins, team.losses});
    }
    return seasons;
}

}  // namespace boxtally
