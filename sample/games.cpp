/*
 * Simulates the schedule and writes the games file. Each team gets offense and defense ratings
 * from a seeded stream. For each game, play builds two Matchup tables from the rating differences,
 * then simulates half innings plate appearance by plate appearance, tracking runners as bits.
 * writeGames writes each result as a record and counts every team's games, wins and losses into
 * teams.
 */
#include "sample/games.h"

#include <algorithm>
#include <array>

#include "sample/random.h"
#include "sample/record_bytes.h"
#include "sample/schedule.h"

namespace boxtally::sample {
namespace {

// With quality 0 the limits are the running totals 0.088, 0.246, 0.292, 0.297 and 0.322 scaled by
// 2^32, so a plate appearance is an out with probability 0.678.
struct Matchup {
    // Cumulative thresholds of a 32-bit draw: walk, single, double, triple, home run;
    // a draw at or above the last is an out.
    std::array<std::uint32_t, 5> limit{};
};

struct HalfInning {
    int runs = 0;
    int hits = 0;
};

class GameSimulator {
public:
    // Each rating is the sum of two uniform draws minus one, so it peaks at zero. The ratings come
    // from their own stream, so drawing them does not move the game stream.
    GameSimulator(std::uint64_t seed, int teams) : rng_(stream(seed, gamesStream)) {
        Rng ratings = stream(seed, teamRatingsStream);
        offense_.resize(static_cast<std::size_t>(teams));
        defense_.resize(static_cast<std::size_t>(teams));
        for (std::size_t t = 0; t < offense_.size(); ++t) {
            offense_[t] = ratings.uniform() + ratings.uniform() - 1.0;
            defense_[t] = ratings.uniform() + ratings.uniform() - 1.0;
        }
    }

    struct Result {
        int visitorRuns = 0, visitorHits = 0, visitorErrors = 0;
        int homeRuns = 0, homeHits = 0, homeErrors = 0;
        int innings = 0;
    };

    // The visitor bats in the top half and the home team in the bottom. From the ninth inning on,
    // the game ends once the scores differ after a full inning, or at once when the home team
    // leads after the top half. Through the eighth inning, both halves are always played.
    Result play(int visitor, int home) {
        const Matchup top = matchup(visitor, home);
        const Matchup bottom = matchup(home, visitor);
        Result r;
        for (int inning = 1;; ++inning) {
            HalfInning half = halfInning(top, -1);
            r.visitorRuns += half.runs;
            r.visitorHits += half.hits;
            r.innings = inning;
            // For example, if the home team leads 4 to 3 after the top of the ninth, the loop
            // breaks with innings 9 and the bottom half is never drawn.
            if (inning >= 9 && r.homeRuns > r.visitorRuns)
                break;  // the home team needs no bottom half
            // In the ninth or later, the bottom half is given the visitors' lead. Trailing 3 to 5,
            // it ends as soon as the home team's runs in that half exceed 2. Every run of the play
            // that passes the lead still counts.
            half = halfInning(bottom, inning >= 9 ? r.visitorRuns - r.homeRuns : -1);
            r.homeRuns += half.runs;
            r.homeHits += half.hits;
            if (inning >= 9 && r.homeRuns != r.visitorRuns) break;
            // At 18 innings with the scores still level, the game stops as a tie, and writeGames
            // credits it to the visitor.
            if (inning == 18) break;  // called, a tie
        }
        // Errors are drawn after play ends and do not depend on it.
        r.visitorErrors = errors();
        r.homeErrors = errors();
        return r;
    }

private:
    // Made for each game rather than kept for every pair: a table of pairs would grow
    // with the square of the teams.
    Matchup matchup(int batting, int fielding) const {
        // The ratings lie between -1 and 1, so quality lies between -2 and 2. At 2 the cumulative
        // total stays near 0.39, far below 1, so each limit fits in 32 bits.
        double quality = offense_[static_cast<std::size_t>(batting)] -
                         defense_[static_cast<std::size_t>(fielding)];
        double hit = 1.0 + 0.11 * quality;
        double walk = 1.0 + 0.085 * quality;
        std::array<double, 5> p = {0.088 * walk, 0.158 * hit, 0.046 * hit, 0.005 * hit,
                                   0.025 * hit};
        double total = 0;
        Matchup m;
        for (std::size_t i = 0; i < p.size(); ++i) {
            total += p[i];
            m.limit[i] = static_cast<std::uint32_t>(total * 4294967296.0);
        }
        return m;
    }

    // True with probability p, because a 32-bit draw falls below p times 2^32. p must stay below
    // 1; the calls here pass 0.18, 0.25, 0.4 and 0.6.
    bool chance(double p) { return rng_.next32() < static_cast<std::uint32_t>(p * 4294967296.0); }

    // One half inning; with walkOffLead >= 0 it ends as soon as the runs exceed it.
    HalfInning halfInning(const Matchup& m, int walkOffLead) {
        HalfInning h;
        int outs = 0;
        unsigned bases = 0;  // bit 0 first base, bit 1 second, bit 2 third
        while (outs < 3) {
            std::uint32_t draw = rng_.next32();
            if (draw >= m.limit[4]) {
                // With fewer than two outs, a runner on third scores on the out 18% of the time.
                if (outs < 2 && (bases & 4u) &&
                    chance(0.18)) {  // sacrifice fly or a run on a grounder
                    ++h.runs;
                    bases &= ~4u;
                }
                ++outs;
                continue;
            }
            // Only forced runners move. A runner on third scores only when first, second and third
            // are all taken.
            if (draw < m.limit[0]) {  // walk: forced runners move up
                if (bases & 1u) {
                    if (bases & 2u) {
                        if (bases & 4u) ++h.runs;
                        bases |= 4u;
                    }
                    bases |= 2u;
                }
                bases |= 1u;
            } else if (draw < m.limit[1]) {  // single
                ++h.hits;
                unsigned next = 1u;
                if (bases & 4u) ++h.runs;
                if (bases & 2u) {
                    if (chance(0.6))
                        ++h.runs;
                    else
                        next |= 4u;
                }
                // A runner from first reaches third a quarter of the time, but only if third is
                // still empty. With runners on first and second and the lead runner held at third,
                // next becomes 5, so the runner from first stops at second.
                if (bases & 1u) next |= (!(next & 4u) && chance(0.25)) ? 4u : 2u;
                bases = next;
            } else if (draw < m.limit[2]) {  // double
                ++h.hits;
                unsigned next = 2u;
                // On a double, runners on second and third always score, and a runner on first
                // scores 40% of the time or else stops at third.
                h.runs += ((bases & 4u) ? 1 : 0) + ((bases & 2u) ? 1 : 0);
                if (bases & 1u) {
                    if (chance(0.4))
                        ++h.runs;
                    else
                        next |= 4u;
                }
                bases = next;
            } else if (draw < m.limit[3]) {  // triple
                ++h.hits;
                // Each occupied base is one bit, so the runs scored are the count of set bits. A
                // home run adds one more run for the batter.
                h.runs += static_cast<int>(((bases >> 0) & 1u) + ((bases >> 1) & 1u) +
                                           ((bases >> 2) & 1u));
                bases = 4u;
            } else {  // home run
                ++h.hits;
                h.runs += static_cast<int>(((bases >> 0) & 1u) + ((bases >> 1) & 1u) +
                                           ((bases >> 2) & 1u)) +
                          1;
                bases = 0;
            }
            // The lead is checked after each walk or hit.
            if (walkOffLead >= 0 && h.runs > walkOffLead) break;
        }
        return h;
    }

    // Gives 0 errors with probability 0.50, 1 with 0.33, 2 with 0.13, 3 with 0.03 and 4 with 0.01.
    int errors() {
        double u = rng_.uniform();
        if (u < 0.50) return 0;
        if (u < 0.83) return 1;
        if (u < 0.96) return 2;
        if (u < 0.99) return 3;
        return 4;
    }

    Rng rng_;
    std::vector<double> offense_, defense_;
};

}  // namespace

void writeGames(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                std::vector<TeamSeason>& teams, const ChunkWriter& write) {
    GameSimulator simulator(options.seed, options.teams);
    RecordBuffer buffer(SeasonFile::games, gameRecordLength, write);
    Schedule(options.teams).forEach(options.games, [&](const Schedule::Game& game) {
        GameSimulator::Result r = simulator.play(game.visitor, game.home);
        std::uint8_t* rec = buffer.add();
        // The day number starts at 1 and is capped at 32767 so it fits the signed 16-bit field.
        put16(rec + 0, std::min<std::int64_t>(game.day + 1, 32767));
        putText(rec + 4, 12, teamNames[static_cast<std::size_t>(game.visitor)]);
        put16(rec + 16, r.visitorRuns);
        put16(rec + 18, r.visitorHits);
        put16(rec + 20, r.visitorErrors);
        putText(rec + 24, 12, teamNames[static_cast<std::size_t>(game.home)]);
        put16(rec + 36, r.homeRuns);
        put16(rec + 38, r.homeHits);
        put16(rec + 40, r.homeErrors);
        // The three 14-byte text fields at 44, 58 and 72 are written from empty text. The innings
        // go at 86, so bytes 88 and 89 are not written here.
        putText(rec + 44, 14, "");
        putText(rec + 58, 14, "");
        putText(rec + 72, 14, "");
        put16(rec + 86, r.innings);
        TeamSeason& v = teams[static_cast<std::size_t>(game.visitor)];
        TeamSeason& h = teams[static_cast<std::size_t>(game.home)];
        ++v.games;
        ++h.games;
        // A tie counts as a win for the visitor, which is the first team in the record.
        if (r.visitorRuns >= r.homeRuns) {  // the first team wins a tie
            ++v.wins;
            ++h.losses;
        } else {
            ++h.wins;
            ++v.losses;
        }
    });
    buffer.flush();
}

}  // namespace boxtally::sample
