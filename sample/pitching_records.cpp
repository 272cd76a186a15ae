#include "sample/pitching_records.h"

#include <algorithm>
#include <cstdint>

#include "sample/player_seasons.h"
#include "sample/random.h"
#include "sample/record_bytes.h"
#include "sample/record_shares.h"

namespace boxtally::sample {
namespace {

// The team's wins and losses from its games, and saves for about half the wins, shared
// among its pitchers (those of numbers t, t + teamCount, ...): at most one decision a
// record. Called before any record is written, when each player's recordsLeft is his
// whole count.
void shareTeamDecisions(Rng& decisions, int t, int teamCount, const TeamSeason& season,
                        const std::vector<Player>& players, std::vector<PitcherPlan>& plans) {
    const std::size_t count = plans.size();
    std::vector<std::size_t> staff;
    std::vector<int> caps;
    std::int64_t capacity = 0;
    for (std::size_t p = static_cast<std::size_t>(t); p < count;
         p += static_cast<std::size_t>(teamCount)) {
        staff.push_back(p);
        caps.push_back(static_cast<int>(std::min<std::int64_t>(players[p].recordsLeft, 20000)));
        capacity += caps.back();
    }
    // Too few records for every decision: wins and losses shrink alike.
    std::int64_t games = season.wins + season.losses;
    std::int64_t decidedGames = std::min(games, capacity);
    int wins = games == 0 ? 0 : static_cast<int>(season.wins * decidedGames / games);
    int losses = static_cast<int>(decidedGames - wins);
    int saves = static_cast<int>(std::min<std::int64_t>(
        roundToInt(wins * decisions.between(0.38, 0.55)), capacity - wins - losses));
    // First the decisions (wins and losses) of each pitcher, then how many of them
    // are wins, then the saves in the records left.
    std::vector<double> decided(staff.size()), winning(staff.size()), saving(staff.size());
    for (std::size_t i = 0; i < staff.size(); ++i) {
        const PitcherPlan& plan = plans[staff[i]];
        decided[i] = plan.winWeight + plan.lossWeight;
        saving[i] = plan.saveWeight;
    }
    std::vector<int> decisionShare = splitWithCaps(decisions, wins + losses, decided, caps);
    for (std::size_t i = 0; i < staff.size(); ++i) {
        const PitcherPlan& plan = plans[staff[i]];
        double total = plan.winWeight + plan.lossWeight;
        winning[i] = decisionShare[i] * (total > 0 ? plan.winWeight / total : 0.5);
    }
    std::vector<int> winShare = splitWithCaps(decisions, wins, winning, decisionShare);
    for (std::size_t i = 0; i < staff.size(); ++i) caps[i] -= decisionShare[i];
    std::vector<int> saveShare = splitWithCaps(decisions, saves, saving, caps);
    for (std::size_t i = 0; i < staff.size(); ++i) {
        PitcherLine& line = plans[staff[i]].line;
        line.wins = winShare[i];
        line.losses = decisionShare[i] - winShare[i];
        line.saves = saveShare[i];
    }
}

// The decision of the next record of a pitcher with n records left ('W', 'L', 'S' or
// blank), taken from what the pitcher still has to be given.
char nextDecision(Rng& rng, PitcherLine& s, std::int64_t n) {
    std::int64_t pending = s.wins + s.losses + s.saves;
    if (pending <= 0 || (pending < n && rng.below(static_cast<std::uint64_t>(n)) >=
                                            static_cast<std::uint64_t>(pending)))
        return ' ';
    std::uint64_t pick = rng.below(static_cast<std::uint64_t>(pending));
    if (pick < static_cast<std::uint64_t>(s.wins)) {
        --s.wins;
        return 'W';
    }
    if (pick < static_cast<std::uint64_t>(s.wins) + static_cast<std::uint64_t>(s.losses)) {
        --s.losses;
        return 'L';
    }
    --s.saves;
    return 'S';
}

}  // namespace

void writePitching(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                   const std::vector<TeamSeason>& teams, const Rosters& rosters,
                   const ChunkWriter& write) {
    const int teamCount = options.teams;
    std::vector<Player> players;
    std::vector<PitcherPlan> plans = seasonLines(
        options, teams, rosters.pitcherNames, pitcherSeasonStream, options.pitchingRecords, players,
        pitcherSeason, [](const PitcherPlan& plan) { return plan.appearances; });

    Rng decisions = stream(options.seed, decisionsStream);
    for (int t = 0; t < teamCount; ++t)
        shareTeamDecisions(decisions, t, teamCount, teams[static_cast<std::size_t>(t)], players,
                           plans);

    Rng rng = stream(options.seed, pitcherRecordsStream);
    RecordBuffer buffer(SeasonFile::pitching, pitcherRecordLength, write);
    roundRobin(players, [&](std::size_t p) {
        PitcherLine& s = plans[p].line;
        std::int64_t n = players[p].recordsLeft;
        PitcherLine r;
        r.outs = softShare(rng, s.outs, 1, n);
        r.hits = softShare(rng, s.hits, r.outs + 1, s.outs + n);
        r.walks = softShare(rng, s.walks, r.outs + 1, s.outs + n);
        r.strikeOuts = cappedShare(rng, s.strikeOuts, r.outs, s.outs);
        r.runs = cappedShare(rng, s.runs, r.hits + r.walks, s.hits + s.walks);
        r.earnedRuns = cappedShare(rng, s.earnedRuns, r.runs, s.runs);
        const char decision = nextDecision(rng, s, n);
        s.outs -= r.outs;
        s.hits -= r.hits;
        s.walks -= r.walks;
        s.strikeOuts -= r.strikeOuts;
        s.runs -= r.runs;
        s.earnedRuns -= r.earnedRuns;

        std::uint8_t* rec = buffer.add();
        putText(rec + 4, 12, teamNames[static_cast<std::size_t>(players[p].team)]);
        putText(rec + 16, 16, players[p].name);
        put16(rec + 32, r.outs / 3);
        put16(rec + 34, r.outs % 3);
        put16(rec + 36, r.runs);
        put16(rec + 38, r.earnedRuns);
        put16(rec + 40, r.hits);
        put16(rec + 42, r.walks);
        put16(rec + 44, r.strikeOuts);
        rec[46] = static_cast<std::uint8_t>(decision);
    });
    buffer.flush();
}

}  // namespace boxtally::sample
