/*
 * Generates a sample season as three fixed-length binary record files (games, batting, pitching)
 * from the seed and counts in SeasonOptions. Every random purpose draws from its own splitmix64
 * stream derived from the seed, so the bytes depend only on the options. generateSeason first
 * makes team names and plays the schedule, which fills each team's games, wins and losses. It then
 * builds rosters and splits invented season lines over the requested record counts, handing record
 * bytes to a ChunkWriter about a megabyte at a time. writeSampleSeason sends those chunks to three
 * OutputFiles and commits them after the whole season is written, while generateSeasonBytes
 * gathers them in memory.
 */
#include "tools/sample_season.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "platform/file_fault.h"
#include "platform/output_file.h"
#include "platform/path_lookup.h"

namespace boxtally::sample {
namespace {

// ---------------------------------------------------------------------------
// Random numbers: splitmix64, one stream per purpose, so that a seed gives the same
// bytes with every compiler and library.

class Rng {
public:
    // The seed becomes the state as it is; a zero seed still gives varied output, because next()
    // adds the constant before mixing.
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // Each call advances the state by a fixed odd constant and mixes a copy with two
    // multiply-xorshift rounds. Everything is unsigned 64-bit arithmetic that wraps, so the
    // sequence is the same on every platform.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Takes the high 32 bits of next(); Matchup thresholds and chance() compare against draws of
    // this width.
    std::uint32_t next32() { return static_cast<std::uint32_t>(next() >> 32); }
    // [0, 1)
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // For example, between(470, 640) with uniform() at 0.5 gives 555; hi itself is never returned,
    // because uniform() stays below 1.
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // 0 .. n-1 (n > 0); the modulo bias is far below anything a season shows.
    std::uint64_t below(std::uint64_t n) { return next() % n; }

private:
    std::uint64_t state_;
};

// Each value picks a separate stream in stream(). Inserting or reordering values changes the
// numbers of the purposes after them, and so the bytes every seed produces.
enum Purpose : std::uint64_t {
    teamNamesStream = 1,
    teamRatingsStream,
    gamesStream,
    playerNamesStream,
    batterSeasonStream,
    batterRecordsStream,
    pitcherSeasonStream,
    pitcherRecordsStream,
    decisionsStream,
};

// The seed, purpose and index (a team or player number) are combined with odd multipliers, and
// index + 1 keeps index 0 from dropping out. The new Rng starts from the mixer's second output
// rather than from the combined value itself.
Rng stream(std::uint64_t seed, std::uint64_t purpose, std::uint64_t index = 0) {
    Rng mixer(seed ^ (purpose * 0xD1B54A32D192ED03ULL) ^ ((index + 1) * 0x8CB92BA72F3D8DD7ULL));
    mixer.next();
    return Rng(mixer.next());
}

// The generator's values are never negative: halves up, the same on every platform.
int roundToInt(double value) {
    // For example, 2.5 gives 3 and 2.49 gives 2; the result depends on the conversion truncating
    // toward zero.
    return static_cast<int>(value + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// ---------------------------------------------------------------------------
// Record bytes.

void put16(std::uint8_t* at, long long value) {
    // The value goes through int16 and then uint16, so it is stored as 16-bit two's complement;
    // callers keep values within that range, as writeGames does by clamping the day to 32767.
    auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    // The low byte comes first: 300 (0x012C) is stored as 0x2C, 0x01.
    at[0] = static_cast<std::uint8_t>(bits & 0xFF);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

// Text longer than width is cut off, and shorter text is padded with spaces, with no terminating
// zero. For example, "Harbor Cats" in 12 bytes gets one trailing space.
void putText(std::uint8_t* at, std::size_t width, std::string_view text) {
    std::size_t length = std::min(width, text.size());
    std::memcpy(at, text.data(), length);
    std::memset(at + length, ' ', width - length);
}

// Collects whole records and hands them on about a megabyte at a time.
class RecordBuffer {
public:
    // The capacity is rounded down to whole records, so a chunk never splits one. With a record
    // length of 88, the capacity is 11,915 records, or 1,048,520 bytes. write_ is held by
    // reference, so the ChunkWriter must outlive the buffer.
    RecordBuffer(SeasonFile file, std::size_t recordLength, const ChunkWriter& write)
        : file_(file), recordLength_(recordLength), write_(write),
          bytes_(((std::size_t{1} << 20) / recordLength) * recordLength) {}

    // The next record, zero filled.
    std::uint8_t* add() {
        // The buffer is flushed only when full, just before a slot is handed out, so a returned
        // pointer stays valid only until the next add().
        if (used_ == bytes_.size()) flush();
        std::uint8_t* record = bytes_.data() + used_;
        // The zero fill leaves every field a writer does not set at zero, such as bytes 0 to 3 of
        // batting and pitching records.
        std::memset(record, 0, recordLength_);
        used_ += recordLength_;
        return record;
    }
    void flush() {
        // Only the used bytes are passed on, and an empty buffer writes nothing. Callers must
        // flush once at the end, or the last partial chunk is lost.
        if (used_ > 0) write_(file_, std::span<const std::uint8_t>(bytes_.data(), used_));
        used_ = 0;
    }

private:
    SeasonFile file_;
    std::size_t recordLength_;
    const ChunkWriter& write_;
    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
};

// ---------------------------------------------------------------------------
// Names. All invented; none is a major league's nickname.

constexpr std::array<std::string_view, 40> teamNicknames = {
    "Comets",     "Harbor Cats", "Ironclads",    "Foxhounds",   "Night Owls",   "Gray Wolves",
    "Skippers",   "Copperheads", "Millers",      "Kestrels",    "Blue Herons",  "Prospectors",
    "Riverhawks", "Sandpipers",  "Lamplighters", "Ospreys",     "Tinkers",      "Boatmen",
    "Quarrymen",  "Ridgebacks",  "Red Foxes",    "Steamers",    "Whippets",     "Yardbirds",
    "Gulls",      "Peregrines",  "Larks",        "Tumbleweeds", "Drovers",      "Wranglers",
    "Sea Lions",  "Moonrakers",  "Nightjars",    "Badlanders",  "Stonecutters", "Ploughmen",
    "Tanagers",   "Kingfishers", "Timberjacks",  "Ferrymen",
};
constexpr std::array<std::string_view, 14> teamAdjectives = {
    "Red",  "Gold", "Gray", "Green",  "Silver", "North",  "South",
    "East", "West", "Iron", "Harbor", "River",  "Valley", "Coast",
};
constexpr std::array<std::string_view, 12> teamNouns = {
    "Elk",   "Otters", "Cranes", "Terns", "Pikes", "Minks",
    "Loons", "Wrens",  "Stoats", "Voles", "Moose", "Finches",
};

constexpr std::array<std::string_view, 40> surnameStarts = {
    "Ash",  "Brad", "Cal", "Dun",  "Fair",  "Gar",   "Hal", "Kin",   "Lang", "Mar",
    "Nor",  "Pen",  "Ral", "Stan", "Thorn", "Wel",   "Ver", "Ros",   "Bel",  "Cor",
    "Hart", "Mel",  "Dal", "Win",  "Har",   "Stock", "Sel", "Brenn", "Fen",  "Gil",
    "Tol",  "Mack", "Rad", "Whit", "Pel",   "Quin",  "Sum", "Tam",   "Yar",  "Ald",
};
constexpr std::array<std::string_view, 30> surnameEnds = {
    "ford",  "ley",   "ton",  "wick", "man",   "son",  "by",    "well", "ridge", "more",
    "stead", "field", "ner",  "ling", "ham",   "dale", "croft", "ett",  "ins",   "ock",
    "er",    "ow",    "berg", "holt", "combe", "ard",  "ish",   "way",  "ney",   "sby",
};
constexpr std::array<std::string_view, 60> firstNames = {
    "Al",    "Bart",  "Carl",  "Dale",  "Ed",    "Frank", "Gus",    "Hank",  "Ike",   "Jack",
    "Ken",   "Lou",   "Mel",   "Ned",   "Otis",  "Pete",  "Ray",    "Sam",   "Ted",   "Vic",
    "Walt",  "Zeke",  "Andy",  "Ben",   "Cliff", "Dave",  "Eli",    "Floyd", "Glenn", "Hal",
    "Jim",   "Kurt",  "Lyle",  "Mike",  "Nate",  "Ollie", "Phil",   "Rick",  "Stu",   "Tom",
    "Wade",  "Bobby", "Chuck", "Danny", "Eddie", "Fred",  "Gary",   "Herb",  "Joe",   "Larry",
    "Marty", "Norm",  "Roger", "Steve", "Terry", "Wally", "Dwight", "Clint", "Manny", "Rudy",
};

// Lowers ASCII letters only; the result is used solely as the case-blind key for uniqueness
// checks.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The invented names first (about 200); a larger league numbers them ("Comets 2",
// "Red Elk 17") as far as 12 bytes allow, which is far beyond maxTeams.
std::vector<std::string> makeTeamNames(std::uint64_t seed, int count) {
    Rng rng = stream(seed, teamNamesStream);
    std::vector<std::string> pool(teamNicknames.begin(), teamNicknames.end());
    // Fisher-Yates shuffle: each position i, from the last down to 1, swaps with a position drawn
    // from 0 to i, all from the team-names stream.
    for (std::size_t i = pool.size() - 1; i > 0; --i) std::swap(pool[i], pool[rng.below(i + 1)]);
    std::vector<std::string> combined;
    for (std::string_view adjective : teamAdjectives) {
        for (std::string_view noun : teamNouns) {
            std::string name = std::string(adjective) + " " + std::string(noun);
            // Pairs longer than the 12-byte team field are dropped, for example "Silver Finches"
            // at 14 bytes.
            if (name.size() <= 12) combined.push_back(name);
        }
    }
    for (std::size_t i = combined.size() - 1; i > 0; --i)
        std::swap(combined[i], combined[rng.below(i + 1)]);
    pool.insert(pool.end(), combined.begin(), combined.end());

    std::vector<std::string> names;
    std::unordered_set<std::string> used;
    // A name is taken only if it fits 12 bytes and is new ignoring case; the lambda returns true
    // once exactly count names are held.
    auto offer = [&](const std::string& name) {
        if (name.size() <= 12 && used.insert(lowered(name)).second) names.push_back(name);
        return static_cast<int>(names.size()) == count;
    };
    for (const std::string& name : pool) {
        if (offer(name)) return names;
    }
    // Numbered names are offered in pool order for each number. A numbered name that outgrows 12
    // bytes is refused, for example "Lamplighters 2" at 14.
    for (int number = 2; number < 100000; ++number) {
        for (const std::string& name : pool) {
            if (offer(name + " " + std::to_string(number))) return names;
        }
    }
    // Reached only if count is more than every plain and numbered name under 100000 can supply.
    throw std::logic_error("too few team names");
}

// The names of one team's players: unique within the team, ignoring letter case.
class NameMaker {
public:
    // Each team draws from its own stream, keyed by team number, so one team's names do not depend
    // on how many names other teams used. Uniqueness holds only within one NameMaker, so two teams
    // may share a player name.
    NameMaker(std::uint64_t seed, int team)
        : rng_(stream(seed, playerNamesStream, static_cast<std::uint64_t>(team))) {}

    std::string next() {
        // The first 64 draws are random; once a team is crowded, the scan below gives a
        // deterministic fallback.
        for (int attempt = 0; attempt < 64; ++attempt) {
            std::string name =
                compose(rng_.below(surnameStarts.size()), rng_.below(surnameEnds.size()),
                        rng_.below(firstNames.size()));
            // Uniqueness is checked on the name after compose() has cut it to 16 bytes, so two
            // names that differ only beyond byte 16 count as one.
            if (used_.insert(lowered(name)).second) return name;
        }
        // Crowded: the first free name in a fixed order.
        for (std::size_t f = 0; f < firstNames.size(); ++f) {
            for (std::size_t s = 0; s < surnameStarts.size(); ++s) {
                for (std::size_t e = 0; e < surnameEnds.size(); ++e) {
                    std::string name = compose(s, e, f);
                    if (used_.insert(lowered(name)).second) return name;
                }
            }
        }
        throw std::logic_error("too few player names");
    }

private:
    static std::string compose(std::size_t start, std::size_t end, std::size_t first) {
        std::string_view ending = surnameEnds[end];
        // A doubled letter at the join is dropped, so "Brenn" and "ney" make "Brenney".
        if (surnameStarts[start].back() == ending.front())
            ending.remove_prefix(1);  // "Brenn" + "ney"
        std::string name = std::string(surnameStarts[start]) + std::string(ending) + ", " +
                           std::string(firstNames[first]);
        // Cut to the 16-byte name field of batting and pitching records; for example, "Stockridge,
        // Dwight" becomes "Stockridge, Dwig".
        if (name.size() > 16) name.resize(16);
        return name;
    }

    Rng rng_;
    std::unordered_set<std::string> used_;
};

// ---------------------------------------------------------------------------
// The schedule: a round robin played in three-game series, day after day, until
// the games asked for are written. Every team plays within one game of the others.

class Schedule {
public:
    // An odd league gets an extra phantom slot: 5 teams give 6 slots and 5 rounds, and whoever
    // meets slot 5 sits out that series.
    explicit Schedule(int teams) : teams_(teams), slots_(teams + teams % 2) {}

    struct Game {
        std::int64_t day;
        int visitor, home;
    };

    // Calls visit(game) for the first count games.
    template <typename Visit> void forEach(std::int64_t count, Visit visit) const {
        // Circle method: position 0 always holds slot slots_ - 1, and the other slots rotate by
        // one each round.
        const int rounds = slots_ - 1;
        std::vector<int> position(static_cast<std::size_t>(slots_));
        std::int64_t written = 0;
        for (std::int64_t day = 0; written < count; ++day) {
            // Every pairing lasts three days (a series). round runs through the rounds, and cycle
            // counts how many times all rounds have been played.
            std::int64_t series = day / 3;
            int round = static_cast<int>(series % rounds);
            std::int64_t cycle = series / rounds;
            position[0] = slots_ - 1;
            for (int i = 1; i < slots_; ++i)
                position[static_cast<std::size_t>(i)] = (round + i - 1) % rounds;
            for (int pair = 0; pair < slots_ / 2 && written < count; ++pair) {
                int a = position[static_cast<std::size_t>(pair)];
                int b = position[static_cast<std::size_t>(slots_ - 1 - pair)];
                // Only the phantom slot can reach teams_, and skipping it does not count as a
                // written game.
                if (a >= teams_ || b >= teams_) continue;  // the idle team of an odd league
                // The next cycle repeats the same pairs with cycle one larger, so each pair's home
                // team swaps from one cycle to the next.
                bool flip = ((pair + round + cycle) % 2) == 1;
                // written is checked inside the pair loop as well, so the count can end partway
                // through a day.
                visit(Game{day, flip ? b : a, flip ? a : b});
                ++written;
            }
        }
    }

private:
    int teams_;
    int slots_;
};

// ---------------------------------------------------------------------------
// Games: plate appearance by plate appearance, with team ratings for a spread of
// winning percentages.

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
    // Ratings come from their own stream, so they do not depend on the number of games. Each is
    // the sum of two uniforms minus 1, which peaks at 0 within (-1, 1). Game draws all come from
    // rng_ in schedule order.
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

    // The visitor bats in the top half, facing the home defense, and the home team in the bottom
    // half.
    Result play(int visitor, int home) {
        const Matchup top = matchup(visitor, home);
        const Matchup bottom = matchup(home, visitor);
        Result r;
        for (int inning = 1;; ++inning) {
            HalfInning half = halfInning(top, -1);
            r.visitorRuns += half.runs;
            r.visitorHits += half.hits;
            r.innings = inning;
            // From the ninth inning on, a home team already ahead after the top half does not bat.
            if (inning >= 9 && r.homeRuns > r.visitorRuns)
                break;  // the home team needs no bottom half
            // From the ninth on, the home team bats at or behind, and its half stops at the
            // winning run. For example, down 5 to 3, the half ends on its third run.
            half = halfInning(bottom, inning >= 9 ? r.visitorRuns - r.homeRuns : -1);
            r.homeRuns += half.runs;
            r.homeHits += half.hits;
            // A ninth or later inning that ends tied goes on to the next.
            if (inning >= 9 && r.homeRuns != r.visitorRuns) break;
            // An 18-inning tie is recorded as it stands, with innings = 18.
            if (inning == 18) break;  // called, a tie
        }
        // Errors are drawn after the game and have no link to the runs scored.
        r.visitorErrors = errors();
        r.homeErrors = errors();
        return r;
    }

private:
    // Made for each game rather than kept for every pair: a table of pairs would grow
    // with the square of the teams.
    Matchup matchup(int batting, int fielding) const {
        // quality = offense minus defense and lies in (-2, 2), so the hit factor lies in (0.78,
        // 1.22).
        double quality = offense_[static_cast<std::size_t>(batting)] -
                         defense_[static_cast<std::size_t>(fielding)];
        double hit = 1.0 + 0.11 * quality;
        double walk = 1.0 + 0.085 * quality;
        // Base chances per plate appearance: walk .088, single .158, double .046, triple .005,
        // home run .025. At quality 0 they sum to .322, so an out comes with probability .678.
        std::array<double, 5> p = {0.088 * walk, 0.158 * hit, 0.046 * hit, 0.005 * hit,
                                   0.025 * hit};
        double total = 0;
        Matchup m;
        for (std::size_t i = 0; i < p.size(); ++i) {
            total += p[i];
            // Running sums are scaled to 2^32; at quality 0, limit[0] is about 377,957,122. Even
            // at the highest quality the sum stays below 0.39, so every limit fits in 32 bits.
            m.limit[i] = static_cast<std::uint32_t>(total * 4294967296.0);
        }
        return m;
    }

    // p is scaled to 2^32 and compared with a fresh 32-bit draw; for example, 0.25 gives the
    // threshold 1,073,741,824.
    bool chance(double p) { return rng_.next32() < static_cast<std::uint32_t>(p * 4294967296.0); }

    // One half inning; with walkOffLead >= 0 it ends as soon as the runs exceed it.
    HalfInning halfInning(const Matchup& m, int walkOffLead) {
        HalfInning h;
        int outs = 0;
        unsigned bases = 0;  // bit 0 first base, bit 1 second, bit 2 third
        while (outs < 3) {
            std::uint32_t draw = rng_.next32();
            if (draw >= m.limit[4]) {
                // A runner on third scores on an out only with fewer than two outs, and then only
                // 18% of the time.
                if (outs < 2 && (bases & 4u) &&
                    chance(0.18)) {  // sacrifice fly or a run on a grounder
                    ++h.runs;
                    bases &= ~4u;
                }
                ++outs;
                continue;
            }
            // Runners move only when forced: with the bases loaded, the runner on third scores,
            // and the bases stay full.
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
                // On a single, a runner on third always scores; a runner on second scores 60% of
                // the time and otherwise stops at third.
                if (bases & 4u) ++h.runs;
                if (bases & 2u) {
                    if (chance(0.6))
                        ++h.runs;
                    else
                        next |= 4u;
                }
                // A runner on first reaches third 25% of the time, but only if third is still
                // empty; otherwise he stops at second.
                if (bases & 1u) next |= (!(next & 4u) && chance(0.25)) ? 4u : 2u;
                bases = next;
            } else if (draw < m.limit[2]) {  // double
                ++h.hits;
                unsigned next = 2u;
                // On a double, runners on second and third score; a runner on first scores 40% of
                // the time and otherwise stops at third.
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
                // Every runner scores on a triple, counted by testing the three base bits.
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
            // Checked after every plate appearance except outs, since an out scores at most a run
            // that cannot pass the lead on its own.
            if (walkOffLead >= 0 && h.runs > walkOffLead) break;
        }
        return h;
    }

    // Errors per team per game: 0 with 50%, 1 with 33%, 2 with 13%, 3 with 3%, and 4 with 1%.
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

struct TeamSeason {
    std::int64_t games = 0, wins = 0, losses = 0;
};

// Besides writing the games file, fills teams with each team's games, wins and losses, which later
// set player season sizes and the pitchers' decisions.
void writeGames(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                std::vector<TeamSeason>& teams, const ChunkWriter& write) {
    GameSimulator simulator(options.seed, options.teams);
    RecordBuffer buffer(SeasonFile::games, gameRecordLength, write);
    Schedule(options.teams).forEach(options.games, [&](const Schedule::Game& game) {
        GameSimulator::Result r = simulator.play(game.visitor, game.home);
        std::uint8_t* rec = buffer.add();
        // The day is stored counting from 1 and held at 32767 to fit its 16-bit field.
        put16(rec + 0, std::min<std::int64_t>(game.day + 1, 32767));
        putText(rec + 4, 12, teamNames[static_cast<std::size_t>(game.visitor)]);
        put16(rec + 16, r.visitorRuns);
        put16(rec + 18, r.visitorHits);
        put16(rec + 20, r.visitorErrors);
        putText(rec + 24, 12, teamNames[static_cast<std::size_t>(game.home)]);
        put16(rec + 36, r.homeRuns);
        put16(rec + 38, r.homeHits);
        put16(rec + 40, r.homeErrors);
        // Three 14-byte text fields are written as spaces; bytes 2-3, 22-23 and 42-43 stay zero
        // from add().
        putText(rec + 44, 14, "");
        putText(rec + 58, 14, "");
        putText(rec + 72, 14, "");
        put16(rec + 86, r.innings);
        TeamSeason& v = teams[static_cast<std::size_t>(game.visitor)];
        TeamSeason& h = teams[static_cast<std::size_t>(game.home)];
        ++v.games;
        ++h.games;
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

// ---------------------------------------------------------------------------
// Players: a season line each, then that line split over the player's records.

// Players a team has in a file of that many records: few records, few players with
// about four records each; then the natural roster; past 40 records a player the
// roster grows until the league has about 1,200 players in the file.
int playersPerTeam(std::int64_t records, int teams, int natural) {
    // With 20 teams and a natural 24, the threshold is 1,920 records. 100 records give 2 players a
    // team (100 / 80 rounded up); 10,000 give 13, raised to 24; 50,000 give 63, held to 60 (1,200
    // / 20).
    if (records <= std::int64_t{teams} * natural * 4) {
        const std::int64_t perTeam = 4 * std::int64_t{teams};
        // Zero records still give one player a team.
        return static_cast<int>(std::max<std::int64_t>(1, (records + perTeam - 1) / perTeam));
    }
    std::int64_t grown = (records + 40 * std::int64_t{teams} - 1) / (40 * std::int64_t{teams});
    std::int64_t most = std::max<std::int64_t>(natural, (1200 + teams - 1) / teams);
    return static_cast<int>(std::clamp<std::int64_t>(grown, natural, most));
}

// Records of each player: one each while they last, the rest in proportion to the
// weights (largest remainders first).
std::vector<std::int64_t> recordCounts(std::int64_t records,
                                       const std::vector<std::int64_t>& weights) {
    std::size_t n = weights.size();
    std::vector<std::int64_t> counts(n, 0);
    // When records run short, the first records players get one each. Players are ordered slot by
    // slot across teams, so the top slot of every team comes first.
    if (records <= static_cast<std::int64_t>(n)) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(records); ++i) counts[i] = 1;
        return counts;
    }
    std::int64_t extra = records - static_cast<std::int64_t>(n);
    std::int64_t totalWeight = 0;
    for (std::int64_t w : weights) totalWeight += w;
    if (totalWeight == 0)
        totalWeight = 1;  // no weights: the extra records by the remainders' order
    std::vector<std::pair<std::int64_t, std::size_t>> remainders;
    std::int64_t given = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // extra < 2^31 and weights < 2^20: the product fits.
        std::int64_t product = extra * weights[i];
        // Example: 5 records over weights [1,1,1] leave 2 extra; each product is 2, giving 0 with
        // remainder 2, so the two lowest indices get one more each, making [2,2,1].
        counts[i] = 1 + product / totalWeight;
        given += product / totalWeight;
        remainders.emplace_back(product % totalWeight, i);
    }
    std::sort(remainders.begin(), remainders.end(), [](const auto& x, const auto& y) {
        // Equal remainders go to the lower index, so the split is deterministic.
        return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
    for (std::size_t k = 0; given < extra; ++k, ++given) ++counts[remainders[k].second];
    return counts;
}

// Splitting a season total over records, one record at a time, so that only the
// remainders need to be kept. A soft share follows a weight; a capped share also
// stays within a per-record cap whose remaining sum is known.
int softShare(Rng& rng, int remaining, std::int64_t weight, std::int64_t remainingWeight) {
    // A record whose weight covers all the remaining weight takes the whole remainder, which is
    // how the last record uses up every total. Otherwise, with 500 at-bats over 10 records, the
    // expected 50 becomes a draw from 25 to 75.
    if (remaining <= 0) return 0;
    if (weight >= remainingWeight) return remaining;
    double expected = static_cast<double>(remaining) * static_cast<double>(weight) /
                      static_cast<double>(remainingWeight);
    double draw = expected * (0.5 + rng.uniform()) + rng.uniform();
    return static_cast<int>(std::min<double>(draw, remaining));
}

int cappedShare(Rng& rng, int remaining, int cap, int remainingCaps) {
    // lo is what the later records' caps cannot hold, and hi is this record's cap. When
    // remainingCaps equals cap, as on the last record, lo equals remaining and all of it is given.
    // This relies on remaining never exceeding remainingCaps.
    int lo = std::max(0, remaining - (remainingCaps - cap));
    int hi = std::min(cap, remaining);
    if (lo >= hi) return lo;
    // Example: 150 hits left, 4 at-bats in this record and 500 left in total give an expected 1.2,
    // drawn from about 0.72 to 2.68 and then clamped to 0..4.
    double expected = static_cast<double>(remaining) * cap / remainingCaps;
    double draw = expected * (0.6 + 0.8 * rng.uniform()) + rng.uniform();
    return std::clamp(static_cast<int>(draw), lo, hi);
}

// Effective games of a team for the size of its players' seasons: 162 gives a
// familiar season; very long seasons stop growing at twenty of them, so that no
// player total comes near 32,767.
double seasonScale(std::int64_t games) {
    // Example: 81 games give a scale of 0.5, a season of 162 games or more up to 3,240 scales by
    // games / 162, and 0 games count as 1.
    return static_cast<double>(std::clamp<std::int64_t>(games, 1, std::int64_t{162} * 20)) / 162.0;
}

struct BatterLine {
    int atBats = 0, runs = 0, hits = 0, runsBattedIn = 0, doubles = 0, triples = 0, homeRuns = 0,
        stolenBases = 0, caughtStealing = 0, walks = 0, strikeOuts = 0, errors = 0;
};

// slot picks the role: 0 to 7 regulars, 8 the catcher, 9 to 13 the bench, and 14 on the reserves.
BatterLine batterSeason(Rng& rng, int slot, double scale) {
    double baseAtBats;
    double average;
    double talent = rng.uniform() + rng.uniform() - 1.0;
    if (slot < 8) {
        baseAtBats = rng.between(470, 640);
        average = std::clamp(0.266 + 0.035 * talent + rng.between(-0.015, 0.015), 0.222, 0.328);
    } else if (slot == 8) {  // the catcher
        baseAtBats = rng.between(360, 520);
        average = std::clamp(0.250 + 0.030 * talent + rng.between(-0.015, 0.015), 0.222, 0.310);
    } else if (slot < 14) {  // the bench
        baseAtBats = rng.between(120, 380);
        average = rng.between(0.215, 0.300);
    } else {  // call-ups and reserves
        baseAtBats = rng.between(4, 150);
        average = rng.between(0.150, 0.300);
    }
    double power = rng.uniform();
    // Squaring a uniform draw makes low power common and high power rare.
    power *= power;
    double speed = rng.uniform();

    BatterLine b;
    b.atBats = roundToInt(baseAtBats * scale);
    b.hits = std::min(b.atBats, roundToInt(b.atBats * average));
    b.homeRuns = roundToInt(b.hits * (0.02 + 0.20 * power));
    b.doubles = roundToInt(b.hits * rng.between(0.14, 0.24));
    b.triples = roundToInt(b.hits * (0.004 + 0.04 * speed * speed));
    // The corrections keep doubles + triples + home runs within hits, so each nested cap that
    // writeBatting gives cappedShare can hold its total.
    if (b.doubles + b.triples + b.homeRuns > b.hits)
        b.doubles = std::max(0, b.hits - b.triples - b.homeRuns);
    if (b.doubles + b.triples + b.homeRuns > b.hits) b.triples = std::max(0, b.hits - b.homeRuns);
    b.homeRuns = std::min(b.homeRuns, b.hits);
    b.walks = roundToInt(b.atBats * rng.between(0.05, 0.13));
    // Strikeouts fit the outs made at bat (at-bats - hits), the cap writeBatting uses for them;
    // runs, RBI, steals and caught stealing below are likewise limited to their caps there.
    b.strikeOuts = std::min(b.atBats - b.hits,
                            roundToInt(b.atBats * (rng.between(0.09, 0.18) + 0.07 * power)));
    b.runs = std::min(b.hits + b.walks,
                      roundToInt((b.hits + b.walks) * rng.between(0.33, 0.45) + b.homeRuns * 0.35));
    b.runsBattedIn =
        std::min(b.atBats + b.walks,
                 roundToInt((b.hits - b.homeRuns) * rng.between(0.28, 0.40) + b.homeRuns * 1.55));
    int onBase = b.hits + b.walks;
    // Speed is cubed, so only the fastest players steal much; home runs are left out of the
    // chances on base.
    b.stolenBases =
        std::min(onBase, roundToInt((onBase - b.homeRuns) * speed * speed * speed * 0.28));
    b.caughtStealing =
        std::min(onBase - b.stolenBases, roundToInt(b.stolenBases * rng.between(0.22, 0.45)));
    b.errors = roundToInt(b.atBats * rng.between(0.004, 0.035));
    return b;
}

struct PitcherLine {
    int outs = 0, runs = 0, earnedRuns = 0, hits = 0, walks = 0, strikeOuts = 0;
    int wins = 0, losses = 0, saves = 0;
};

struct PitcherPlan {
    PitcherLine line;
    std::int64_t appearances = 0;  // weight of the share of records: room for the decisions
    double winWeight = 0, lossWeight = 0, saveWeight = 0;
};

// slot picks the role: 0 to 3 starters, 4 the fifth starter, 5 the closer, 6 to 11 the bullpen,
// and 12 on spot starters and call-ups.
PitcherPlan pitcherSeason(Rng& rng, int slot, double scale) {
    double innings;
    PitcherPlan plan;
    double quality = rng.uniform() + rng.uniform() - 1.0;
    if (slot < 5) {  // the rotation
        innings = slot < 4 ? rng.between(165, 245) : rng.between(110, 190);
        plan.appearances = 50;
    } else if (slot == 5) {  // the closer
        innings = rng.between(55, 88);
        plan.appearances = 60;
    } else if (slot < 12) {  // the bullpen
        innings = rng.between(35, 95);
        plan.appearances = 30 + static_cast<std::int64_t>(rng.below(16));
    } else {  // spot starters and call-ups
        innings = rng.between(4, 60);
        plan.appearances = 6 + static_cast<std::int64_t>(rng.below(25));
    }
    PitcherLine& p = plan.line;
    // For example, 200 innings at scale 1 give 600 outs.
    p.outs = roundToInt(innings * 3 * scale);
    double ninths = p.outs / 27.0;
    double era = std::clamp(3.95 - 0.85 * quality + rng.between(-0.5, 0.5), 1.8, 7.5);
    // ERA is runs per nine innings: an ERA of 3.6 over 600 outs (22.2 nines) gives 80 earned runs.
    p.earnedRuns = roundToInt(era * ninths);
    p.runs = p.earnedRuns + roundToInt(p.earnedRuns * rng.between(0.04, 0.15));
    p.hits = roundToInt(p.outs / 3.0 * (rng.between(0.86, 1.06) - 0.06 * quality));
    p.walks = roundToInt(p.outs / 3.0 * rng.between(0.25, 0.45));
    p.strikeOuts =
        std::min(p.outs, roundToInt(p.outs / 3.0 * (rng.between(0.45, 0.85) + 0.1 * quality)));
    // Runs fit hits + walks, and earned runs fit runs, matching the caps writePitching gives
    // cappedShare.
    p.runs = std::min(p.runs, p.hits + p.walks);
    p.earnedRuns = std::min(p.earnedRuns, p.runs);
    if (slot < 5) {
        plan.winWeight = p.outs * (1.0 + 0.5 * quality);
        plan.lossWeight = p.outs * (1.0 - 0.5 * quality);
    } else if (slot < 12) {
        plan.winWeight = p.outs * 0.25 * (1.0 + 0.3 * quality);
        plan.lossWeight = p.outs * 0.25 * (1.0 - 0.3 * quality);
        // The closer, slot 5, falls in this branch and gets the heavy save weight.
        plan.saveWeight = slot == 5 ? 200.0 : 6.0;
    } else {
        plan.winWeight = p.outs * 0.3;
        plan.lossWeight = p.outs * 0.4;
        plan.saveWeight = 0.5;
    }
    return plan;
}

// Splits total over the players in proportion to the weights, each within its cap
// (the total is at most the sum of the caps).
std::vector<int> splitWithCaps(Rng& rng, int total, const std::vector<double>& weights,
                               const std::vector<int>& caps) {
    // Example: total 10, caps [3,3,10] and equal weights. The first player's expected 3.3 is
    // clamped to at most 3; the last has no later caps left, so lo equals what remains and it
    // takes all of it.
    std::vector<int> out(weights.size(), 0);
    std::int64_t capsLeft = 0;
    double weightLeft = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        capsLeft += caps[i];
        weightLeft += weights[i];
    }
    int remaining = total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        capsLeft -= caps[i];
        int lo = static_cast<int>(std::max<std::int64_t>(0, remaining - capsLeft));
        int hi = std::min(caps[i], remaining);
        // When no weight is left, the expected share is 0, so only the forced amount lo is given.
        double expected = weightLeft > 0 ? remaining * weights[i] / weightLeft : 0.0;
        weightLeft -= weights[i];
        int x = static_cast<int>(expected * rng.between(0.75, 1.25) + rng.uniform());
        // std::max(lo, hi) keeps the bounds in order for std::clamp even when lo exceeds hi.
        out[i] = std::clamp(x, lo, std::max(lo, hi));
        remaining -= out[i];
    }
    return out;
}

struct Player {
    int team = 0;
    std::string name;
    std::int64_t recordsLeft = 0;
};

// Writes the records round by round: the first record of every player, then the
// second of those that have one, and so on, as a simulation writes game by game.
template <typename Emit> void roundRobin(std::vector<Player>& players, Emit emit) {
    // Example: players with 3, 1 and 2 records are emitted as 0, 1, 2, 0, 2, 0.
    std::vector<std::size_t> active;
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (players[i].recordsLeft > 0) active.push_back(i);
    }
    while (!active.empty()) {
        std::size_t kept = 0;
        for (std::size_t i : active) {
            emit(i);
            // Players with records left are compacted to the front in place, keeping their order.
            if (--players[i].recordsLeft > 0) active[kept++] = i;
        }
        active.resize(kept);
    }
}

struct Rosters {
    int battersPerTeam = 0;
    int pitchersPerTeam = 0;
    // Player p is slot p / teams of team p % teams.
    std::vector<std::string> batterNames, pitcherNames;
};

// Each team's single NameMaker serves its batters and pitchers alternately by slot, so no batter
// and pitcher of one team share a name ignoring case. The fixed call order keeps names the same
// for a seed.
Rosters makeRosters(const SeasonOptions& options) {
    Rosters r;
    int teams = options.teams;
    r.battersPerTeam = playersPerTeam(options.battingRecords, teams, 24);
    r.pitchersPerTeam = playersPerTeam(options.pitchingRecords, teams, 18);
    r.batterNames.resize(static_cast<std::size_t>(r.battersPerTeam) * teams);
    r.pitcherNames.resize(static_cast<std::size_t>(r.pitchersPerTeam) * teams);
    for (int t = 0; t < teams; ++t) {
        NameMaker names(options.seed, t);
        for (int slot = 0; slot < std::max(r.battersPerTeam, r.pitchersPerTeam); ++slot) {
            // Example: with 20 teams, slot 2 of team 5 is player 45.
            std::size_t p = static_cast<std::size_t>(slot) * teams + t;
            if (slot < r.battersPerTeam) r.batterNames[p] = names.next();
            if (slot < r.pitchersPerTeam) r.pitcherNames[p] = names.next();
        }
    }
    return r;
}

void writeBatting(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                  const std::vector<TeamSeason>& teams, const Rosters& rosters,
                  const ChunkWriter& write) {
    const int teamCount = options.teams;
    std::size_t count = rosters.batterNames.size();
    std::vector<Player> players(count);
    std::vector<BatterLine> left(count);
    std::vector<std::int64_t> weights(count);
    for (std::size_t p = 0; p < count; ++p) {
        int team = static_cast<int>(p % teamCount);
        int slot = static_cast<int>(p / teamCount);
        // Each player's season comes from a stream keyed by player number, drawn before any record
        // exists.
        Rng rng = stream(options.seed, batterSeasonStream, p);
        left[p] = batterSeason(rng, slot, seasonScale(teams[static_cast<std::size_t>(team)].games));
        players[p].team = team;
        players[p].name = rosters.batterNames[p];
        // Adding 15 to the weight gives players with few at-bats some records too.
        weights[p] = left[p].atBats + 15;
    }
    std::vector<std::int64_t> counts = recordCounts(options.battingRecords, weights);
    for (std::size_t p = 0; p < count; ++p) players[p].recordsLeft = counts[p];

    // One stream serves every record split, consumed in roundRobin order.
    Rng rng = stream(options.seed, batterRecordsStream);
    RecordBuffer buffer(SeasonFile::batting, batterRecordLength, write);
    roundRobin(players, [&](std::size_t p) {
        BatterLine& s = left[p];
        std::int64_t n = players[p].recordsLeft;
        BatterLine r;
        // With weight 1 over n records left, at-bats spread about evenly, and the last record (n =
        // 1) takes all that remain.
        r.atBats = softShare(rng, s.atBats, 1, n);
        // Weighting by this record's at-bats + 1 against at-bats left + n keeps zero-at-bat
        // records eligible. On the last record the two are equal, so every remaining walk is
        // placed.
        r.walks = softShare(rng, s.walks, r.atBats + 1, s.atBats + n);
        // The remaining caps are the at-bats left before this record is subtracted, including its
        // own; because hits never exceed at-bats, the last record takes every hit left.
        r.hits = cappedShare(rng, s.hits, r.atBats, s.atBats);
        r.doubles = cappedShare(rng, s.doubles, r.hits, s.hits);
        r.triples = cappedShare(rng, s.triples, r.hits - r.doubles, s.hits - s.doubles);
        r.homeRuns = cappedShare(rng, s.homeRuns, r.hits - r.doubles - r.triples,
                                 s.hits - s.doubles - s.triples);
        r.runs = cappedShare(rng, s.runs, r.hits + r.walks, s.hits + s.walks);
        r.runsBattedIn = cappedShare(rng, s.runsBattedIn, r.atBats + r.walks, s.atBats + s.walks);
        r.strikeOuts = cappedShare(rng, s.strikeOuts, r.atBats - r.hits, s.atBats - s.hits);
        r.stolenBases = cappedShare(rng, s.stolenBases, r.hits + r.walks, s.hits + s.walks);
        r.caughtStealing = cappedShare(rng, s.caughtStealing, r.hits + r.walks - r.stolenBases,
                                       s.hits + s.walks - s.stolenBases);
        r.errors = softShare(rng, s.errors, r.atBats + 1, s.atBats + n);

        // Totals are reduced only after all shares are drawn, because the caps above read the
        // totals from before this record.
        s.atBats -= r.atBats;
        s.runs -= r.runs;
        s.hits -= r.hits;
        s.runsBattedIn -= r.runsBattedIn;
        s.doubles -= r.doubles;
        s.triples -= r.triples;
        s.homeRuns -= r.homeRuns;
        s.stolenBases -= r.stolenBases;
        s.caughtStealing -= r.caughtStealing;
        s.walks -= r.walks;
        s.strikeOuts -= r.strikeOuts;
        s.errors -= r.errors;

        // Layout: bytes 0 to 3 zero, team in 4 to 15, name in 16 to 31, then twelve 16-bit counts
        // from byte 32 to 55.
        std::uint8_t* rec = buffer.add();
        putText(rec + 4, 12, teamNames[static_cast<std::size_t>(players[p].team)]);
        putText(rec + 16, 16, players[p].name);
        const int values[] = {r.atBats,         r.runs,    r.hits,       r.runsBattedIn,
                              r.doubles,        r.triples, r.homeRuns,   r.stolenBases,
                              r.caughtStealing, r.walks,   r.strikeOuts, r.errors};
        for (std::size_t i = 0; i < std::size(values); ++i) put16(rec + 32 + 2 * i, values[i]);
    });
    buffer.flush();
}

// The team's wins and losses from its games, and saves for about half the wins, shared
// among its pitchers (those of numbers t, t + teamCount, ...): at most one decision a
// record.
void shareTeamDecisions(Rng& decisions, int t, int teamCount, const TeamSeason& season,
                        const std::vector<std::int64_t>& counts, std::vector<PitcherPlan>& plans) {
    const std::size_t count = plans.size();
    std::vector<std::size_t> staff;
    std::vector<int> caps;
    std::int64_t capacity = 0;
    for (std::size_t p = static_cast<std::size_t>(t); p < count;
         p += static_cast<std::size_t>(teamCount)) {
        staff.push_back(p);
        // A pitcher can hold at most one decision per record, and its cap is kept within 20,000 so
        // it fits an int.
        caps.push_back(static_cast<int>(std::min<std::int64_t>(counts[p], 20000)));
        capacity += caps.back();
    }
    // Too few records for every decision: wins and losses shrink alike.
    std::int64_t games = season.wins + season.losses;
    // Example: 90 wins and 72 losses with capacity 100 give 100 decisions, 55 wins (90 × 100 /
    // 162) and 45 losses.
    std::int64_t decidedGames = std::min(games, capacity);
    int wins = games == 0 ? 0 : static_cast<int>(season.wins * decidedGames / games);
    int losses = static_cast<int>(decidedGames - wins);
    // Saves fit the records left after wins and losses; that room is never negative, because
    // decidedGames is at most capacity.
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
    // Capping each pitcher's wins at its decision share keeps wins within decisions, and the
    // losses are the difference.
    std::vector<int> winShare = splitWithCaps(decisions, wins, winning, decisionShare);
    // Lowering caps by the decisions leaves saves only in records without a win or a loss.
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
    // With fewer decisions pending than records left, this record gets one with chance pending /
    // n, for example 3 in 10. Otherwise it always gets one.
    if (pending <= 0 || (pending < n && rng.below(static_cast<std::uint64_t>(n)) >=
                                            static_cast<std::uint64_t>(pending)))
        return ' ';
    // The kind is drawn in proportion to what remains: wins, then losses, then saves.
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

void writePitching(const SeasonOptions& options, const std::vector<std::string>& teamNames,
                   const std::vector<TeamSeason>& teams, const Rosters& rosters,
                   const ChunkWriter& write) {
    const int teamCount = options.teams;
    std::size_t count = rosters.pitcherNames.size();
    std::vector<Player> players(count);
    std::vector<PitcherPlan> plans(count);
    std::vector<std::int64_t> weights(count);
    for (std::size_t p = 0; p < count; ++p) {
        int team = static_cast<int>(p % teamCount);
        int slot = static_cast<int>(p / teamCount);
        Rng rng = stream(options.seed, pitcherSeasonStream, p);
        plans[p] =
            pitcherSeason(rng, slot, seasonScale(teams[static_cast<std::size_t>(team)].games));
        players[p].team = team;
        players[p].name = rosters.pitcherNames[p];
        // Records are shared by planned appearances, which sets each pitcher's room for decisions.
        weights[p] = plans[p].appearances;
    }
    std::vector<std::int64_t> counts = recordCounts(options.pitchingRecords, weights);
    for (std::size_t p = 0; p < count; ++p) players[p].recordsLeft = counts[p];

    Rng decisions = stream(options.seed, decisionsStream);
    // Decisions are shared before any record is written: they need the record counts and the wins
    // and losses writeGames filled in.
    for (int t = 0; t < teamCount; ++t)
        shareTeamDecisions(decisions, t, teamCount, teams[static_cast<std::size_t>(t)], counts,
                           plans);

    Rng rng = stream(options.seed, pitcherRecordsStream);
    RecordBuffer buffer(SeasonFile::pitching, pitcherRecordLength, write);
    roundRobin(players, [&](std::size_t p) {
        PitcherLine& s = plans[p].line;
        std::int64_t n = players[p].recordsLeft;
        PitcherLine r;
        // Outs spread about evenly, and the last record takes the rest; hits and walks follow outs
        // the way walks follow at-bats in writeBatting.
        r.outs = softShare(rng, s.outs, 1, n);
        r.hits = softShare(rng, s.hits, r.outs + 1, s.outs + n);
        r.walks = softShare(rng, s.walks, r.outs + 1, s.outs + n);
        r.strikeOuts = cappedShare(rng, s.strikeOuts, r.outs, s.outs);
        r.runs = cappedShare(rng, s.runs, r.hits + r.walks, s.hits + s.walks);
        r.earnedRuns = cappedShare(rng, s.earnedRuns, r.runs, s.runs);
        // The decision is drawn from the same stream after the shares; nextDecision reduces its
        // count in s directly.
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
        // Outs are stored as whole innings and extra outs: 20 outs become 6 and 2.
        put16(rec + 32, r.outs / 3);
        put16(rec + 34, r.outs % 3);
        put16(rec + 36, r.runs);
        put16(rec + 38, r.earnedRuns);
        put16(rec + 40, r.hits);
        put16(rec + 42, r.walks);
        put16(rec + 44, r.strikeOuts);
        // The decision character goes in byte 46.
        rec[46] = static_cast<std::uint8_t>(decision);
    });
    buffer.flush();
}

// ---------------------------------------------------------------------------
// Files. Each is written as the program writes its reports: to a new temporary file
// beside it, renamed into place once the whole season is written, so that a run that
// fails changes nothing.

// Where OUTBASE points: its folder, the text before its last component, and that component.
struct SeasonPlace {
    std::string folder, prefix, leaf;
};

// Only '/' counts as a separator. "out/season" gives out, out/ and season; "/season" gives /, /
// and season; "season" gives ., an empty prefix and season; "out/" leaves the leaf empty.
SeasonPlace placeOf(const std::string& outBase) {
    std::size_t slash = outBase.rfind('/');
    if (slash == std::string::npos) return {".", "", outBase};
    std::string folder = slash == 0 ? "/" : outBase.substr(0, slash);
    return {folder, outBase.substr(0, slash + 1), outBase.substr(slash + 1)};
}

// writeSampleSeason opens its files in this order and looks them up by SeasonFile value, so each
// position must match the file that value stands for.
constexpr std::array<std::string_view, 3> seasonExtensions = {".sts", ".stb", ".stp"};

// The files of the folder that boxtally would take for the season, in any letter case,
// games first, then batting, then pitching.
std::vector<std::string> existingSeasonFiles(const SeasonPlace& place) {
    std::vector<std::string> paths;
    for (std::string_view extension : seasonExtensions) {
        for (const std::string& name :
             namesIgnoringCase(place.folder, place.leaf + std::string(extension)))
            paths.push_back(place.prefix + name);
    }
    return paths;
}

// The earlier files under other spellings, once the new ones are in place. On a file
// system that ignores letter case they are the new files themselves, and stay.
void removeOtherSpellings(const std::vector<std::string>& earlier,
                          const std::vector<std::string>& written) {
    // An earlier file is kept when it is one of the written paths or refers to the same file as
    // one of them; every other spelling is removed.
    for (const std::string& path : earlier) {
        auto isWritten = [&](const std::string& target) {
            return target == path || sameFile(target, path);
        };
        if (std::none_of(written.begin(), written.end(), isWritten)) removeFile(path);
    }
}

}  // namespace

// Returns the first fault found, checking teams, then games, batting and pitching counts, or an
// empty string when all are in range.
std::string optionsFault(const SeasonOptions& options) {
    if (options.teams < minTeams || options.teams > maxTeams) {
        return "--teams must be " + std::to_string(minTeams) + " to " + std::to_string(maxTeams);
    }
    auto countFault = [](std::int64_t value, const char* name) -> std::string {
        if (value < 0 || value > maxCount)
            return std::string(name) + " must be 0 to " + std::to_string(maxCount);
        return {};
    };
    if (auto fault = countFault(options.games, "--games"); !fault.empty()) return fault;
    if (auto fault = countFault(options.battingRecords, "--batting-records"); !fault.empty())
        return fault;
    if (auto fault = countFault(options.pitchingRecords, "--pitching-records"); !fault.empty())
        return fault;
    return {};
}

// The order matters: games fill the team seasons before rosters, batting and pitching read their
// games, wins and losses.
void generateSeason(const SeasonOptions& options, const ChunkWriter& write) {
    if (std::string fault = optionsFault(options); !fault.empty())
        throw std::invalid_argument(fault);
    std::vector<std::string> teamNames = makeTeamNames(options.seed, options.teams);
    std::vector<TeamSeason> teams(static_cast<std::size_t>(options.teams));
    writeGames(options, teamNames, teams, write);
    Rosters rosters = makeRosters(options);
    writeBatting(options, teamNames, teams, rosters, write);
    writePitching(options, teamNames, teams, rosters, write);
}

// Each chunk is appended to the vector for its file; any value other than games or batting lands
// in pitching.
SeasonBytes generateSeasonBytes(const SeasonOptions& options) {
    SeasonBytes bytes;
    generateSeason(options, [&](SeasonFile file, std::span<const std::uint8_t> chunk) {
        std::vector<std::uint8_t>& target = file == SeasonFile::games     ? bytes.games
                                            : file == SeasonFile::batting ? bytes.batting
                                                                          : bytes.pitching;
        target.insert(target.end(), chunk.begin(), chunk.end());
    });
    return bytes;
}

void writeSampleSeason(const std::string& outBase, const SeasonOptions& options,
                       ExistingSeason existing) {
    if (std::string fault = optionsFault(options); !fault.empty())
        throw std::invalid_argument(fault);
    SeasonPlace place = placeOf(outBase);
    // Without a leaf the names would be just the extensions, so the run is refused before anything
    // is touched.
    if (place.leaf.empty())
        throw std::invalid_argument("OUTBASE ends in '/': give the files a base name");
    std::vector<std::string> earlier = existingSeasonFiles(place);
    // With refuse, the fault names the first existing file in games, batting, pitching order.
    if (!earlier.empty() && existing == ExistingSeason::refuse) {
        throw FileFault::of("File exists (--force replaces it)", earlier.front());
    }
    // Every existing spelling is checked before any OutputFile is made, so a folder under a season
    // name stops the run with nothing written.
    for (const std::string& path : earlier) {
        if (nameKind(path) == NameKind::folder) throw FileFault::of("Is a directory", path);
    }

    std::vector<std::unique_ptr<OutputFile>> files;
    std::vector<std::string> written;
    // All three files are opened before the season is generated, so a name refused at construction
    // fails before any game is simulated.
    for (std::string_view extension : seasonExtensions) {
        written.push_back(outBase + std::string(extension));
        files.push_back(std::make_unique<OutputFile>(written.back()));
    }
    generateSeason(options, [&](SeasonFile file, std::span<const std::uint8_t> chunk) {
        files[static_cast<std::size_t>(file)]->write(
            {reinterpret_cast<const char*>(chunk.data()), chunk.size()});
    });
    for (const auto& file : files) file->commit();
    // Runs only after every commit, so that sameFile can match older spellings against the new
    // files in place.
    removeOtherSpellings(earlier, written);
}

}  // namespace boxtally::sample
