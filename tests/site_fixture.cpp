/*
 * Builds the tests' made-up league as a SiteModel: ten teams in two leagues of two divisions, six
 * batters and three pitchers a team, seasons labelled from 2001, and a few planted persons (one
 * name held by two persons, a name full of markup, a player traded within the American League and
 * one traded to the National). The Builder constructor does all the work in a fixed order: teams,
 * labels and planted persons, rosters, then for each season roster turnover, standings, batting
 * and pitching lines, leaders and downloads, and last the all-time careers, leaders and records.
 * Every number comes from one Random seeded with a constant, so the same arguments always give the
 * same model. Seasons are drawn in order and persons only appended, so asking for more seasons
 * leaves the earlier seasons and person indices as they were.
 */
#include "tests/site_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "league/slug.h"
#include "reports/exports/export_fields.h"
#include "site/archived_lines.h"
#include "site/site_text.h"

namespace boxtally::testing {

using namespace site;

namespace {

using C = BatterRecord::Count;

// A 64-bit linear congruential generator: each call advances state once and reduces its upper bits
// (state >> 33) into low..high inclusive, e.g. between(1, 5) is 1 plus that value % 5. Callers
// keep high at or above low.
struct Random {
    std::uint64_t state;
    int between(int low, int high) {  // low..high
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + static_cast<int>((state >> 33) % static_cast<std::uint64_t>(high - low + 1));
    }
};

// A team's stored name (pushed into league.teams), its full display name and code, and the indices
// of its league and division in each season's leagues list.
struct TeamPlan {
    const char *stored, *name, *code;
    std::size_t league, division;
};

// Teams 0 to 5 play in the American League, 6 to 9 in the National.
const TeamPlan teamPlans[] = {
    {"Blue Jays", "Toronto Blue Jays", "TOR", 0, 0},
    {"Orioles", "Baltimore Orioles", "BAL", 0, 0},
    {SiteFixtureNames::accentedTeam, "Ca\u00F1eros de Mexicali", "CA\u00D1", 0, 0},
    {"Athletics", "Oakland Athletics", "OAK", 0, 1},
    {"Twins", "Minnesota Twins", "MIN", 0, 1},
    {"Rangers", "Texas Rangers", "TEX", 0, 1},
    {"Mets", "New York Mets", "NYM", 1, 0},
    {"Expos", "Montreal Expos", "MON", 1, 0},
    {"Giants", "San Francisco Giants", "SFG", 1, 1},
    {"Padres", "San Diego Padres", "SDP", 1, 1},
};
// The roster arrays hold teamCount vectors, so team indices 0 to 9 follow this table's order
// everywhere.
constexpr std::size_t teamCount = std::size(teamPlans);
constexpr int battersPerTeam = 6, pitchersPerTeam = 3;

// 24 last names by 14 first names give 336 distinct names before fresh() repeats one.
const char* const lastNames[] = {"Adams",  "Baker",  "Clark", "Davis",  "Evans",  "Foster",
                                 "Garcia", "Harris", "Irwin", "Jones",  "King",   "Lopez",
                                 "Moore",  "Nash",   "Ortiz", "Parker", "Quinn",  "Reyes",
                                 "Smith",  "Turner", "Upton", "Vaughn", "Walker", "Young"};
const char* const firstNames[] = {"Al",   "Ben", "Carl", "Dave", "Ed",  "Frank", "Gus",
                                  "Hank", "Ike", "Jim",  "Ken",  "Lou", "Matt",  "Ned"};

class Builder {
public:
    Builder(int seasons, int games) : games_(games) {
        model_.league.name = "Fixture League";
        for (const TeamPlan& plan : teamPlans) model_.league.teams.push_back({plan.stored});
        for (int s = 0; s < seasons; ++s)
            model_.league.seasonLabels.push_back(std::to_string(2001 + s));
        // The planted persons are added before any roster, so they hold indices 0 to 4 with
        // swapper_ highest; turnover() relies on this never to replace them. The shared name gets
        // two explicit ids so its two persons get separate pages.
        sharedFirst_ = person(SiteFixtureNames::sharedName, "robinson-jeff");
        sharedSecond_ = person(SiteFixtureNames::sharedName, "robinson-jeff-2");
        markup_ = person(SiteFixtureNames::markupPlayer, "b-pena");
        // An empty id falls back to slugOf(name).
        trader_ = person(SiteFixtureNames::tradedPlayer, "");
        swapper_ = person("Swap, Sam", "");
        for (std::size_t team = 0; team < teamCount; ++team) {
            for (int i = 0; i < battersPerTeam; ++i) batters_[team].push_back(fresh());
            for (int i = 0; i < pitchersPerTeam; ++i) pitchers_[team].push_back(fresh());
        }
        // The fresh persons made for these slots stay in the person list with no lines; the
        // planted ones play from the first season.
        batters_[0][0] = markup_;
        batters_[1][0] = sharedFirst_;
        pitchers_[6][0] = sharedSecond_;
        // Seasons must be built in index order: each one's turnover changes the rosters the next
        // season starts from, and allTime() reads all of them.
        for (int s = 0; s < seasons; ++s) season(static_cast<std::size_t>(s));
        allTime();
        // The league-wide download sits beside the three each season has.
        model_.league.downloads.push_back(
            text("league.json", "League (JSON)", "{\"league\": 1}\n"));
    }

    // Moves the model out, leaving the Builder's model empty; siteFixture calls it once on a
    // temporary.
    SiteModel take() { return std::move(model_); }

private:
    // Appends a person and returns its index; duplicate names are allowed, each person keeping its
    // own id.
    PersonIndex person(const std::string& name, std::string id) {
        if (id.empty()) id = slugOf(name);
        model_.league.persons.push_back({name, id});
        return model_.league.persons.size() - 1;
    }
    PersonIndex fresh() {
        // made_ counts fresh persons and picks the name: the last name moves on every call, the
        // first name every 24 calls, so n = 25 gives "Baker, Ben".
        const std::size_t n = made_++;
        return person(std::string(lastNames[n % std::size(lastNames)]) + ", " +
                          firstNames[(n / std::size(lastNames)) % std::size(firstNames)],
                      "");
    }
    static Download text(const std::string& name, const std::string& label,
                         const std::string& bytes) {
        // The lambda holds its own copy of the bytes and hands them to the sink in one call, so
        // the Download can be written any number of times.
        return {name, label, [bytes](const ByteSink& sink) { sink(bytes); }};
    }

    BattingTotals battingSums() {
        BattingTotals sums{};
        // At bats range from 0.4 to 4 a game (24 to 240 for 60 games) and hits are 200 to 330
        // thousandths of them; the other counts follow by integer division, so fewer than three
        // games can give a line with no at bats.
        sums[C::atBats] = random_.between(4 * games_ / 10, 4 * games_);
        sums[C::hits] = sums[C::atBats] * random_.between(200, 330) / 1000;
        sums[C::doubles] = sums[C::hits] / random_.between(4, 7);
        sums[C::triples] = random_.between(0, 3);
        sums[C::homeRuns] = sums[C::hits] / random_.between(4, 12);
        sums[C::runs] = sums[C::hits] / 2 + random_.between(0, 5);
        sums[C::runsBattedIn] = sums[C::hits] / 2 + sums[C::homeRuns];
        sums[C::walks] = sums[C::atBats] / random_.between(8, 14);
        sums[C::strikeOuts] = sums[C::atBats] / random_.between(4, 7);
        sums[C::stolenBases] = random_.between(0, 8);
        sums[C::caughtStealing] = random_.between(0, 3);
        sums[C::errors] = random_.between(0, 6);
        return sums;
    }
    PitchingSums pitchingSums() {
        PitchingSums sums;
        // Outs range from 2 to 8 a game; hits, walks, strikeouts and earned runs are fractions of
        // the outs, and runs are never below the earned runs.
        sums.outs = random_.between(games_ * 2, games_ * 8);
        sums.hits = sums.outs * random_.between(25, 40) / 100;
        sums.walks = sums.outs / random_.between(7, 12);
        sums.strikeOuts = sums.outs / random_.between(3, 5);
        sums.earnedRuns = sums.outs * random_.between(8, 18) / 100;
        sums.runs = sums.earnedRuns + random_.between(0, 4);
        sums.wins = random_.between(0, games_ / 8);
        sums.losses = random_.between(0, games_ / 8);
        sums.saves = random_.between(0, 3);
        return sums;
    }
    // battingRates gives the OPS as text, or nothing when it has none; the text is parsed back,
    // divided by the fixed 0.72 and rounded as a whole percentage, so an OPS of 0.900 shows as
    // 125.
    std::optional<std::string> opsPlus(const BattingTotals& sums) {
        const auto ops = battingRates(sums).onBasePlusSlugging;
        if (!ops) return std::nullopt;
        return std::to_string(static_cast<long long>(std::lround(std::stod(*ops) / 0.72 * 100)));
    }
    // ERA is earned runs per 27 outs; the fixed 4.0 over it, times 100 and rounded, is the shown
    // value: 45 earned runs in 540 outs is an ERA of 2.25 and shows 178. No earned runs gives
    // nothing instead of a division by zero.
    std::optional<std::string> eraPlus(const PitchingSums& sums) {
        if (sums.earnedRuns == 0) return std::nullopt;
        return std::to_string(std::lround(
            4.0 / (27.0 * static_cast<double>(sums.earnedRuns) / static_cast<double>(sums.outs)) *
            100));
    }

    // Each roster slot holding a person above swapper_ has a one in five chance to pass to a new
    // person; the planted persons, indices 0 to 4, always stay. The walk order is fixed, so the
    // draws are too.
    void turnover() {
        for (auto* rosters : {&batters_, &pitchers_})
            for (auto& roster : *rosters)
                for (PersonIndex& player : roster)
                    if (player > swapper_ && random_.between(1, 5) == 1) player = fresh();
    }

    void standings(SeasonData& season) {
        season.leagues = {{"American League", "AL", {{"East", {}}, {"West", {}}}, {}},
                          {"National League", "NL", {{"East", {}}, {"West", {}}}, {}}};
        // Each team plays games_ games and wins each with its strength (35 to 65) as a percent
        // chance; the W/L string then gives wins, streak and last ten. Rows go to the league and
        // division named in the team's plan.
        for (std::size_t team = 0; team < teamCount; ++team) {
            StandingRow row;
            row.team = team;
            const int strength = random_.between(35, 65);
            for (int game = 0; game < games_; ++game)
                row.results += random_.between(1, 100) <= strength ? 'W' : 'L';
            row.wins = std::count(row.results.begin(), row.results.end(), 'W');
            row.losses = games_ - row.wins;
            // Strength moves runs scored up and runs allowed down by (strength - 50) * games / 15:
            // strength 65 over 60 games adds 60 to one and takes 60 from the other, before up to
            // 20 more each.
            row.runs = 4 * games_ + (strength - 50) * games_ / 15 + random_.between(0, 20);
            row.runsAllowed = 4 * games_ - (strength - 50) * games_ / 15 + random_.between(0, 20);
            // Expected wins are games * rs / (rs + ra) with runs raised to 1.83, rounded; expected
            // losses are the rest.
            const double rs = std::pow(static_cast<double>(row.runs), 1.83);
            const double ra = std::pow(static_cast<double>(row.runsAllowed), 1.83);
            row.pythagWins = std::lround(games_ * rs / (rs + ra));
            row.pythagLosses = games_ - *row.pythagWins;
            row.streakKind = row.results.back();
            // The streak counts back from the last game while results match it, never past games_;
            // the last-ten slice below needs at least ten games.
            while (
                row.streakLength < games_ &&
                row.results[row.results.size() - 1 - static_cast<std::size_t>(row.streakLength)] ==
                    row.streakKind)
                ++row.streakLength;
            const std::string lastTen = row.results.substr(row.results.size() - 10);
            row.lastTenWins = static_cast<int>(std::count(lastTen.begin(), lastTen.end(), 'W'));
            row.lastTenLosses = 10 - row.lastTenWins;
            season.leagues[teamPlans[team].league]
                .divisions[teamPlans[team].division]
                .standings.push_back(row);
        }
        for (SeasonLeague& league : season.leagues) {
            for (SeasonDivision& division : league.divisions) {
                auto& rows = division.standings;
                // A stable sort by wins keeps plan order between ties. Games behind are kept in
                // halves: a leader at 40-20 and a team at 35-25 give 5 + 5 = 10 halves, five
                // games.
                std::stable_sort(
                    rows.begin(), rows.end(),
                    [](const StandingRow& a, const StandingRow& b) { return a.wins > b.wins; });
                for (StandingRow& row : rows)
                    row.gamesBehindHalves =
                        (rows.front().wins - row.wins) + (row.losses - rows.front().losses);
            }
        }
    }

    // A one-team line owner for person on team, placed in that team's league.
    LineOwner owner(PersonIndex person, std::size_t team) {
        return {person, team, false, {}, teamPlans[team].league, false};
    }

    // Gives person a line on each of the two teams, then a total line summing them. The total has
    // no single team and names both; it gets a league only when both teams share one, so a
    // cross-league total matches neither league's leaders.
    void trade(SeasonData& season, PersonIndex person, std::size_t from, std::size_t to) {
        BattingTotals total{};
        for (std::size_t team : {from, to}) {
            SeasonBatting line{owner(person, team), battingSums(), std::nullopt};
            line.opsPlus = opsPlus(line.sums);
            for (std::size_t i = 0; i < total.size(); ++i) total[i] += line.sums[i];
            season.batting.push_back(line);
        }
        LineOwner both{person, 0, true, {from, to}, std::nullopt, true};
        if (teamPlans[from].league == teamPlans[to].league) both.league = teamPlans[from].league;
        season.batting.push_back({both, total, opsPlus(total)});
    }

    void lines(SeasonData& season) {
        // Qualifying takes 3.1 plate appearances a game, counted as at bats plus walks, or three
        // outs a game: 186 and 180 for 60 games, by integer arithmetic.
        const long long minimumPlateAppearances = games_ * 31 / 10, minimumOuts = games_ * 3;
        for (std::size_t team = 0; team < teamCount; ++team) {
            for (PersonIndex player : batters_[team]) {
                SeasonBatting line{owner(player, team), battingSums(), std::nullopt};
                line.opsPlus = opsPlus(line.sums);
                line.owner.qualified =
                    line.sums[C::atBats] + line.sums[C::walks] >= minimumPlateAppearances;
                season.batting.push_back(line);
            }
            // The first pitcher bats once in a while: a line without an at bat.
            season.batting.push_back({owner(pitchers_[team].front(), team), {}, std::nullopt});
            for (PersonIndex player : pitchers_[team]) {
                SeasonPitching line{owner(player, team), pitchingSums(), std::nullopt};
                line.eraPlus = eraPlus(line.sums);
                line.owner.qualified = line.sums.outs >= minimumOuts;
                season.pitching.push_back(line);
            }
        }
        // The traded player moves each season from team index % 3 to the team three places on,
        // e.g. season 0 from the Blue Jays to the Athletics; the swapper goes from team 4 to one
        // of teams 6 to 9. Neither is on a roster, so these are their only lines.
        const std::size_t from = season.index % 3;         // American League
        trade(season, trader_, from, from + 3);            // within it
        trade(season, swapper_, 4, 6 + season.index % 4);  // to the National
    }

    void leaders(SeasonData& season) {
        for (std::size_t l = 0; l < season.leagues.size(); ++l) {
            SeasonLeague& league = season.leagues[l];
            // A line counts for league l only when its league is set and equal; a cross-league
            // total has none and is left out.
            const auto inLeague = [&](const LineOwner& o) { return o.league == l; };
            // Batting average ranks only qualified lines; home runs rank every line with an at
            // bat.
            league.leaders.push_back(battingList(
                season, "Batting average", "3.1 PA a game", inLeague, true,
                [](const BattingTotals& s) {
                    return static_cast<double>(s[C::hits]) / static_cast<double>(s[C::atBats]);
                },
                [](const BattingTotals& s) { return shownRate(battingRates(s).average, true); }));
            league.leaders.push_back(battingList(
                season, "Home runs", "", inLeague, false,
                [](const BattingTotals& s) { return static_cast<double>(s[C::homeRuns]); },
                [](const BattingTotals& s) { return std::to_string(s[C::homeRuns]); }));
            league.leaders.push_back(pitchingList(
                season, "Strikeouts", inLeague,
                [](const PitchingSums& s) { return static_cast<double>(s.strikeOuts); },
                [](const PitchingSums& s) { return std::to_string(s.strikeOuts); }));
            league.leaders.push_back(pitchingList(
                season, "Innings pitched", inLeague,
                [](const PitchingSums& s) { return static_cast<double>(s.outs); },
                [](const PitchingSums& s) { return inningsText(s.outs); }));
        }
    }

    template <typename Keep, typename Value, typename Shown>
    LeaderList battingList(const SeasonData& season, const std::string& title,
                           const std::string& basis, Keep keep, bool qualifiedOnly, Value value,
                           Shown shown) {
        // Keeps the lines the filter accepts that have at least one at bat, which also keeps the
        // average's division defined, sorts them stably by value, highest first, and lists the top
        // five with their shown text.
        std::vector<const SeasonBatting*> lines;
        for (const SeasonBatting& line : season.batting)
            if (keep(line.owner) && (!qualifiedOnly || line.owner.qualified) &&
                line.sums[C::atBats] > 0)
                lines.push_back(&line);
        std::stable_sort(lines.begin(), lines.end(),
                         [&](auto a, auto b) { return value(a->sums) > value(b->sums); });
        LeaderList list{title, basis, false, {}};
        for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 5); ++i)
            list.entries.push_back(entryOf(season, lines[i]->owner, shown(lines[i]->sums)));
        return list;
    }

    template <typename Keep, typename Value, typename Shown>
    LeaderList pitchingList(const SeasonData& season, const std::string& title, Keep keep,
                            Value value, Shown shown) {
        // The same for pitching, with no qualification or at-bat filter, and the flag the batting
        // lists leave false set to true.
        std::vector<const SeasonPitching*> lines;
        for (const SeasonPitching& line : season.pitching)
            if (keep(line.owner)) lines.push_back(&line);
        std::stable_sort(lines.begin(), lines.end(),
                         [&](auto a, auto b) { return value(a->sums) > value(b->sums); });
        LeaderList list{title, "", true, {}};
        for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 5); ++i)
            list.entries.push_back(entryOf(season, lines[i]->owner, shown(lines[i]->sums)));
        return list;
    }

    LeaderEntry entryOf(const SeasonData& season, const LineOwner& o, const std::string& value) {
        // Total lines show TOT and carry no team index; the others show the team's short text and
        // index.
        if (o.total) return {o.person, "TOT", std::nullopt, std::nullopt, value};
        return {o.person, teamShown(season.teams[o.team]), o.team, std::nullopt, value};
    }

    void season(std::size_t index) {
        // Seasons after the first begin with turnover. Dates step 365 days a season from a fixed
        // start, and each season gets three downloads, the PRN report first.
        if (index > 0) turnover();
        SeasonData data;
        data.index = index;
        data.date = 1000000000 + static_cast<std::int64_t>(index) * 86400 * 365;
        for (std::size_t team = 0; team < teamCount; ++team)
            data.teams.push_back({team, teamPlans[team].name, teamPlans[team].code});
        standings(data);
        lines(data);
        leaders(data);
        const std::string& label = model_.league.seasonLabels[index];
        data.downloads = {
            text(label + ".prn", "Report (PRN)", "The report of " + label + "\r\n"),
            text(label + "-batting.csv", "Batting (CSV)", "player,team\r\n"),
            text(label + ".json", "Season (JSON)", "{\"season\": \"" + label + "\"}\n")};
        model_.seasons.push_back(std::move(data));
    }

    void allTime() {
        std::map<PersonIndex, BattingTotals> batting;
        std::map<PersonIndex, PitchingSums> pitching;
        std::vector<std::pair<const SeasonBatting*, std::size_t>> seasonLines;
        for (const SeasonData& season : model_.seasons) {
            for (const SeasonBatting& line : season.batting) {
                // Career sums skip total lines, since their team lines already hold the same
                // counts; the season records take both, so a traded season's total competes with
                // its own team lines.
                if (line.owner.total) {
                    seasonLines.emplace_back(&line, season.index);
                    continue;
                }
                BattingTotals& sums = batting[line.owner.person];
                for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += line.sums[i];
                seasonLines.emplace_back(&line, season.index);
            }
            for (const SeasonPitching& line : season.pitching) {
                // Only outs, earned runs and strikeouts are summed, all that eraPlus and the
                // strikeout leaders read.
                PitchingSums& sums = pitching[line.owner.person];
                sums.outs += line.sums.outs;
                sums.earnedRuns += line.sums.earnedRuns;
                sums.strikeOuts += line.sums.strikeOuts;
            }
        }
        AllTime& all = model_.allTime;
        // careers gets a slot for every person, with lines or not, so any PersonIndex can index
        // it.
        all.careers.resize(model_.league.persons.size());
        for (const auto& [person, sums] : batting) all.careers[person].opsPlus = opsPlus(sums);
        for (const auto& [person, sums] : pitching) all.careers[person].eraPlus = eraPlus(sums);
        all.careerBasis = "Rates need 300 plate appearances or 100 innings.";
        std::vector<std::pair<PersonIndex, long long>> homeRuns;
        for (const auto& [person, sums] : batting) homeRuns.emplace_back(person, sums[C::homeRuns]);
        // Ties keep map order, lowest person index first; the top ten make each career list.
        std::stable_sort(homeRuns.begin(), homeRuns.end(),
                         [](auto a, auto b) { return a.second > b.second; });
        LeaderList careerHomeRuns{"Home runs", "", false, {}};
        for (std::size_t i = 0; i < std::min<std::size_t>(homeRuns.size(), 10); ++i)
            careerHomeRuns.entries.push_back({homeRuns[i].first, "", std::nullopt, std::nullopt,
                                              std::to_string(homeRuns[i].second)});
        all.careerLeaders.push_back(careerHomeRuns);
        std::vector<std::pair<PersonIndex, long long>> strikeOuts;
        for (const auto& [person, sums] : pitching)
            strikeOuts.emplace_back(person, sums.strikeOuts);
        std::stable_sort(strikeOuts.begin(), strikeOuts.end(),
                         [](auto a, auto b) { return a.second > b.second; });
        LeaderList careerStrikeOuts{"Strikeouts", "", true, {}};
        for (std::size_t i = 0; i < std::min<std::size_t>(strikeOuts.size(), 10); ++i)
            careerStrikeOuts.entries.push_back({strikeOuts[i].first, "", std::nullopt, std::nullopt,
                                                std::to_string(strikeOuts[i].second)});
        all.careerLeaders.push_back(careerStrikeOuts);
        // The pointers into each season's batting stay valid because no season changes after this
        // point.
        std::stable_sort(seasonLines.begin(), seasonLines.end(), [](auto a, auto b) {
            return a.first->sums[C::homeRuns] > b.first->sums[C::homeRuns];
        });
        LeaderList records{"Home runs", "", false, {}};
        for (std::size_t i = 0; i < std::min<std::size_t>(seasonLines.size(), 10); ++i) {
            const auto& [line, season] = seasonLines[i];
            // A record's team text comes from the season the line was played in.
            const std::string team =
                line->owner.total ? "TOT"
                                  : teamShown(model_.seasons[season].teams[line->owner.team]);
            records.entries.push_back({line->owner.person, team, std::nullopt, season,
                                       std::to_string(line->sums[C::homeRuns])});
        }
        all.records.push_back(records);
    }

    // Games per season, used by every draw's range and by the qualifying minimums.
    int games_;
    // The constant seed makes every build of the same size draw the same numbers.
    Random random_{20010401};
    SiteModel model_;
    // Counter of fresh persons, which picks their names.
    std::size_t made_ = 0;
    PersonIndex sharedFirst_ = 0, sharedSecond_ = 0, markup_ = 0, trader_ = 0, swapper_ = 0;
    std::vector<PersonIndex> batters_[teamCount], pitchers_[teamCount];
};

}  // namespace

SiteModel siteFixture(int seasons, int games) {
    return Builder(seasons, games).take();
}

}  // namespace boxtally::testing
