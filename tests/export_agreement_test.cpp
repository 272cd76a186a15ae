// Generated seasons: every standings, batting and pitching row and every leader place
// of the CSV and JSON exports agrees with the report's own line, read back from the
// report's text, and every rate with its exact quotient rounded half up.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "console/report_run.h"
#include "console/season_exports.h"
#include "platform/keyboard.h"
#include "platform/status_display.h"
#include "reports/exports/export_fields.h"
#include "sample/season_files.h"
#include "tests/environment.h"
#include "tests/test_support.h"

namespace boxtally {
namespace {

using namespace boxtally::testing;
using Json = nlohmann::json;
using Lines = std::vector<std::string>;

// Cuts the text at every occurrence of `end` and keeps the pieces between, so empty lines survive
// as empty strings. Text after the last separator is dropped, so a report ending in "\r\n" gives
// no trailing empty line.
Lines splitLines(const std::string& text, const std::string& end) {
    Lines lines;
    for (std::size_t start = 0, at; (at = text.find(end, start)) != std::string::npos;
         start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    return lines;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // Only spaces are stripped, from both ends; an empty or all-blank text gives "".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// A number as the report prints it: ".313", "%109.091".
double reportNumber(const std::string& text) {
    // Strips one leading '%' and parses the rest, so ".313" gives 0.313 and "%109.091" gives
    // 109.091.
    return std::stod(text[0] == '%' ? text.substr(1) : text);
}

// numerator / denominator (both 0 or more) to `decimals` places, an exact half rounded up:
// the rounding every export rate must show, worked out here on its own.
std::string halfUp(long long numerator, long long denominator, int decimals) {
    // The denominator must be above zero, and 2 * numerator * 10^decimals must fit in a long long.
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Adding half the divisor before the integer division rounds an exact half up. For 5 / 16 to 3
    // places this is (2*5*1000 + 16) / 32 = 10016 / 32 = 313, so the result is "0.313".
    const long long scaled = (2 * numerator * scale + denominator) / (2 * denominator);
    std::string fraction = std::to_string(scaled % scale);
    // Left-pads the fractional digits to `decimals` places. For 1 / 20, scaled is 50, which
    // becomes "050" and gives "0.050".
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return std::to_string(scaled / scale) + "." + fraction;
}

// The records of a CSV file (RFC 4180), header row first.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    // Starts with one open record. Each CRLF outside quotes closes the current cell and opens the
    // next record; commas and CRLFs inside quotes stay as text, and a doubled quote inside quotes
    // gives one quote.
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell.push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(cell));
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(std::move(cell));
            cell.clear();
            rows.emplace_back();
            ++i;
        } else {
            cell.push_back(c);
        }
    }
    // The text must end with CRLF. Anything after the last CRLF is never pushed, and its partly
    // filled record is the one removed here.
    rows.pop_back();  // after the last line end
    return rows;
}

// One player line of the report under its team line.
struct PlayerLine {
    // `team` is taken from the most recent team line, `player` from the first 16 columns, and
    // `fields` from the blank-separated words after column 16.
    std::string team, player;
    std::vector<std::string> fields;
};

// The player lines between a section's column header and the next heading.
std::vector<PlayerLine> playerLines(const Lines& report, const std::string& header) {
    std::vector<PlayerLine> players;
    // If the header is missing, i is the report's size and the loop below never runs, so the
    // result is empty; callers assert that it is not.
    std::size_t i = std::find(report.begin(), report.end(), header) - report.begin();
    std::string team;
    // The loop stops one line early because each blank line is judged by the line after it.
    for (++i; i + 1 < report.size(); ++i) {
        if (report[i].empty()) {
            // A blank line followed by an indented line ends the section. Any other blank line is
            // followed by a team name, which is consumed here with ++i.
            if (report[i + 1].starts_with("   ")) break;  // the next section's heading
            team = trimmed(report[++i]);
        } else {
            const std::string& line = report[i];
            // Each player line must be at least 16 characters long, or substr(16) throws.
            players.push_back({team, trimmed(line.substr(0, 16)), words(line.substr(16))});
        }
    }
    return players;
}

struct LeaderPlace {
    std::string team, player, value;
};
struct ReportLeaders {
    std::string titleLine;
    // Rows whose first 28 columns are blank in this half are skipped, so a shorter list beside a
    // longer one has no empty places.
    std::vector<LeaderPlace> places;  // the filled ones
};

// Every leader list of the report, in order: each title line names one or two lists.
std::vector<ReportLeaders> leaderLists(const Lines& report) {
    std::vector<ReportLeaders> lists;
    for (std::size_t i = 0; i < report.size(); ++i) {
        // A title line is any line containing " ====". Its place rows run to the next blank line.
        if (report[i].find(" ====") == std::string::npos) continue;
        // A line longer than 37 characters holds two lists side by side, and both get the same
        // title line.
        const std::size_t halves = report[i].size() > 37 ? 2 : 1;
        for (std::size_t half = 0; half < halves; ++half) {
            ReportLeaders list{report[i], {}};
            for (std::size_t row = i + 1; row < report.size() && !report[row].empty(); ++row) {
                // The left list takes columns 0 to 33 and the right one takes 33 columns from
                // column 37. Within a place, the team is in columns 0 to 11, the player in columns
                // 12 to 27, and the value from column 28 on.
                const std::string place = report[row].substr(half * 37, half == 0 ? 34 : 33);
                if (trimmed(place.substr(0, 28)).empty()) continue;
                list.places.push_back({trimmed(place.substr(0, 12)), trimmed(place.substr(12, 16)),
                                       trimmed(place.substr(28))});
            }
            lists.push_back(std::move(list));
        }
    }
    return lists;
}

// Folds each run of spaces into one, so a title padded for layout can be searched for the export's
// single-spaced title.
std::string collapsedBlanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' || out.empty() || out.back() != ' ') out.push_back(c);
    }
    return out;
}

void expectStandingsAgree(const Lines& report, const std::string& csv, const Json& json) {
    // The report's team lines must follow this header directly, one per CSV data row and in the
    // same order.
    const auto header =
        std::find(report.begin(), report.end(), "Team            W    L   Pct Runs Hits Errors");
    const auto rows = parseCsv(csv);
    // There must be a header record and at least two teams.
    ASSERT_GT(rows.size(), 2u);
    ASSERT_EQ(json.size(), rows.size() - 1);
    std::vector<std::string> first;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // CSV data row i pairs with the i-th line after the header. The report's fields after
        // column 12 are W, L, Pct, Runs, Hits and Errors.
        const std::string& line = header[static_cast<long>(i)];
        const std::vector<std::string> fields = words(line.substr(12));
        // The first team's record is kept as the reference for games behind.
        if (i == 1) first = fields;
        const auto& row = rows[i];
        const Json& entry = json[i - 1];
        EXPECT_EQ(row[0], trimmed(line.substr(0, 12)));
        EXPECT_EQ(entry["team"], row[0]);
        // Wins, losses, then runs, hits, errors: the report's fields 0-1 and 3-5.
        for (std::size_t f : {0, 1, 3, 4, 5}) {
            // CSV columns 3 and 4 hold the percentage and games behind, so report fields 0 and 1
            // map to columns 1 and 2, and fields 3 to 5 map to columns 5 to 7.
            const std::size_t column = f < 2 ? f + 1 : f + 2;
            EXPECT_EQ(row[column], fields[f]) << line;
        }
        const long long wins = std::stoll(fields[0]), losses = std::stoll(fields[1]);
        // The percentage must equal the exact wins / (wins + losses) quotient, rounded half up.
        // The report's printed Pct only has to lie within 0.0011 of it.
        EXPECT_EQ(row[3], halfUp(wins, wins + losses, 3)) << line;
        EXPECT_NEAR(std::stod(row[3]), reportNumber(fields[2]), 0.0011) << line;
        EXPECT_DOUBLE_EQ(entry["pct"].get<double>(), std::stod(row[3]));
        // This is twice the games behind, with no rounding. For a first team at 10-5 and this team
        // at 7-9, it is 3 + 4 = 7, so column 4 must read 3.5.
        const long long halves = (std::stoll(first[0]) - std::stoll(fields[0])) +
                                 (std::stoll(fields[1]) - std::stoll(first[1]));
        EXPECT_DOUBLE_EQ(std::stod(row[4]) * 2, static_cast<double>(halves)) << line;
        EXPECT_DOUBLE_EQ(entry["gamesBehind"].get<double>(), std::stod(row[4]));
        EXPECT_EQ(entry["wins"], std::stoll(fields[0]));
        // The JSON run differential is CSV column 5 minus column 8.
        EXPECT_EQ(entry["runDifferential"], std::stoll(row[5]) - std::stoll(row[8]));
    }
}

void expectBattingAgrees(const Lines& report, const std::string& csv, const Json& json) {
    // Report fields 0 to 11 are the counts, in the same order as `keys`, and field 12 is the
    // average. CSV columns 0 and 1 hold team and player, columns 2 to 13 hold the counts, and
    // columns 14 to 17 hold avg, obp, slg and ops.
    const auto lines = playerLines(
        report, "Player             AB Runs Hits  2B  3B  HR RBI  BB  SO  SB  CS ERR   Avg");
    const auto rows = parseCsv(csv);
    ASSERT_FALSE(lines.empty());  // the report was read
    ASSERT_EQ(rows.size(), lines.size() + 1);
    ASSERT_EQ(json.size(), lines.size());
    const char* keys[] = {"atBats",     "runs",        "hits",           "doubles",
                          "triples",    "homeRuns",    "runsBattedIn",   "walks",
                          "strikeOuts", "stolenBases", "caughtStealing", "errors"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlayerLine& line = lines[i];
        const auto& row = rows[i + 1];
        const Json& entry = json[i];
        ASSERT_EQ(line.fields.size(), 13u);
        EXPECT_EQ(row[0], line.team);
        EXPECT_EQ(row[1], line.player);
        EXPECT_EQ(entry["team"], line.team);
        EXPECT_EQ(entry["player"], line.player);
        for (std::size_t f = 0; f < 12; ++f) {
            EXPECT_EQ(row[f + 2], line.fields[f]) << line.player << " " << keys[f];
            EXPECT_EQ(entry[keys[f]], std::stoll(line.fields[f])) << line.player << " " << keys[f];
        }
        const auto count = [&](std::size_t field) { return std::stoll(line.fields[field]); };
        const long long atBats = count(0), hits = count(2), walks = count(7);
        // With no at bats, only the average is checked as missing here; the loop below ties the
        // other three rates' empty cells to JSON nulls.
        if (atBats == 0) {
            EXPECT_EQ(row[14], "");
            EXPECT_TRUE(entry["avg"].is_null());
        } else {
            // The report's single-precision average may print an exact half a place lower.
            EXPECT_EQ(row[14], halfUp(hits, atBats, 3)) << line.player;
            EXPECT_NEAR(std::stod(row[14]), reportNumber(line.fields[12]), 0.0011) << line.player;
            // Each hit counts one base and is already in `hits`. Doubles, triples and home runs
            // add 1, 2 and 3 more: 5 hits with one of each gives 5 + 1 + 2 + 3 = 11.
            const long long totalBases = hits + count(3) + 2 * count(4) + 3 * count(5);
            // On-base is (hits + walks) / (at bats + walks); no other term enters it.
            EXPECT_EQ(row[15], halfUp(hits + walks, atBats + walks, 3)) << line.player;
            EXPECT_EQ(row[16], halfUp(totalBases, atBats, 3)) << line.player;
            // On-base plus slugging is written as one fraction so that it is rounded only once.
            // For 16 AB, 5 H, 4 BB and 11 TB, this is (9*16 + 11*20) / (20*16) = 364 / 320 =
            // 1.1375, which gives "1.138".
            EXPECT_EQ(row[17], halfUp((hits + walks) * atBats + totalBases * (atBats + walks),
                                      (atBats + walks) * atBats, 3))
                << line.player;
        }
        for (std::size_t rate = 0; rate < 4; ++rate) {
            const char* key = std::array{"avg", "obp", "slg", "ops"}[rate];
            // For every rate, an empty CSV cell must match a JSON null, and a filled cell must
            // match the JSON number.
            EXPECT_EQ(row[14 + rate].empty(), entry[key].is_null()) << key;
            if (!row[14 + rate].empty()) {
                EXPECT_DOUBLE_EQ(entry[key].get<double>(), std::stod(row[14 + rate])) << key;
            }
        }
    }
}

void expectPitchingAgrees(const Lines& report, const std::string& csv, const Json& json) {
    const auto lines =
        playerLines(report, "Pitcher           W  L  S  Inns Runs ERun Hits   BB   SO  <ERA>");
    const auto rows = parseCsv(csv);
    ASSERT_FALSE(lines.empty());  // the report was read
    ASSERT_EQ(rows.size(), lines.size() + 1);
    ASSERT_EQ(json.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlayerLine& line = lines[i];
        const auto& row = rows[i + 1];
        const Json& entry = json[i];
        ASSERT_EQ(line.fields.size(), 10u);
        EXPECT_EQ(row[0], line.team);
        EXPECT_EQ(row[1], line.player);
        // w l s, then r er h bb so: the report's fields 0-2 and 4-8.
        for (std::size_t f : {0, 1, 2, 4, 5, 6, 7, 8}) {
            const std::size_t column = f < 3 ? f + 4 : f + 3;
            EXPECT_EQ(row[column], line.fields[f]) << line.player << " field " << f;
        }
        const long long outs = std::stoll(row[3]);
        EXPECT_EQ(entry["outs"], outs);
        // The JSON innings must be the same text as CSV column 2.
        EXPECT_EQ(entry["innings"], row[2]);
        // The report shows innings in tenths, and a third of one for none at all.
        const double innings = reportNumber(line.fields[3]);
        if (outs == 0) {
            EXPECT_EQ(line.fields[3], "0.3");
            EXPECT_EQ(row[12], "");
            EXPECT_TRUE(entry["era"].is_null());
        } else {
            // The report's innings in tenths must lie within half a tenth of outs / 3; 116 outs is
            // 38.667, which the report prints near 38.7.
            EXPECT_NEAR(innings, static_cast<double>(outs) / 3.0, 0.0501) << line.player;
            // The report's era to 3 decimals, the export's 27 ER / outs to 2.
            EXPECT_NEAR(std::stod(row[12]), reportNumber(line.fields[9]), 0.0051) << line.player;
            // ERA is 9 earned runs per 27 outs, that is 27 * ER / outs. With 13 ER and 116 outs
            // this is 351 / 116, which rounds to "3.03".
            EXPECT_EQ(row[12], halfUp(27 * std::stoll(line.fields[5]), outs, 2)) << line.player;
            // WHIP is (hits + walks) per three outs, from report fields 6 and 7. With 30 hits, 11
            // walks and 116 outs this is 3 * 41 / 116 = 123 / 116, giving "1.06".
            EXPECT_EQ(row[13], halfUp(3 * (std::stoll(line.fields[6]) + std::stoll(line.fields[7])),
                                      outs, 2))
                << line.player;
            EXPECT_DOUBLE_EQ(entry["era"].get<double>(), std::stod(row[12]));
            EXPECT_DOUBLE_EQ(entry["whip"].get<double>(), std::stod(row[13]));
        }
        EXPECT_EQ(entry["earnedRuns"], std::stoll(line.fields[5]));
    }
}

void expectLeadersAgree(const Lines& report, const Json& json) {
    const std::vector<ReportLeaders> lists = leaderLists(report);
    // The report must hold exactly 14 lists, and the JSON list at each index is compared with the
    // report's list at the same index.
    ASSERT_EQ(lists.size(), 14u);
    ASSERT_EQ(json.size(), 14u);
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const Json& list = json[l];
        const std::string title = list["title"];
        EXPECT_NE(collapsedBlanks(lists[l].titleLine).find(title), std::string::npos) << title;
        ASSERT_EQ(list["entries"].size(), lists[l].places.size()) << title;
        for (std::size_t p = 0; p < lists[l].places.size(); ++p) {
            const LeaderPlace& place = lists[l].places[p];
            const Json& entry = list["entries"][p];
            EXPECT_EQ(entry["team"], place.team) << title;
            EXPECT_EQ(entry["player"], place.player) << title;
            // Place values are compared as numbers, so the report's leading '.' or '%' does not
            // matter.
            EXPECT_DOUBLE_EQ(entry["value"].get<double>(), reportNumber(place.value)) << title;
        }
    }
    // Only lists 0 and 11 are checked for a numeric "minimum".
    EXPECT_TRUE(json[0]["minimum"].is_number());
    EXPECT_TRUE(json[11]["minimum"].is_number());
}

struct GeneratedCase {
    std::uint64_t seed;
    int teams;
    // The first five counts shape the generated season, and `sortMemory` is passed to the report
    // run.
    std::int64_t games, battingRecords, pitchingRecords, sortMemory;
};

// Names each case in test output by its seed and team count alone.
void PrintTo(const GeneratedCase& c, std::ostream* out) {
    *out << "seed " << c.seed << ", " << c.teams << " teams";
}

class ExportAgreement : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(ExportAgreement, CsvJsonAndReportAgreeOnEveryRow) {
    const GeneratedCase& c = GetParam();
    // The files below are written and read by bare names, relative to the working folder.
    ScratchFolder folder(true);
    sample::SeasonOptions options;
    options.seed = c.seed;
    options.teams = c.teams;
    options.games = c.games;
    options.battingRecords = c.battingRecords;
    options.pitchingRecords = c.pitchingRecords;
    sample::writeSampleSeason("season", options);
    boxtally::testing::setEnvironment("SOURCE_DATE_EPOCH", "1000000000");
    // The report and each export, a run of its own as the batch command makes it.
    RunSettings settings;
    settings.statsBaseName = "season";
    settings.destination = ReportDestination::file("season.PRN");
    settings.sortMemory = c.sortMemory;
    SilentStatusDisplay display;
    NoKeyboard keyboard;
    // The report runs first. Each export then reuses the same settings with only the format
    // changed, so all three read the same season files.
    runReport(settings, display, keyboard);
    for (ExportFormat format : {ExportFormat::csv, ExportFormat::json}) {
        settings.format = format;
        runSeasonExport(settings, display, keyboard);
    }
    // The report is split on CRLF, which keeps the blank lines that playerLines and leaderLists
    // use to find team names and section ends.
    const Lines report = splitLines(readFile("season.PRN"), "\r\n");
    const Json json = Json::parse(readFile("season.json"));
    expectStandingsAgree(report, readFile("season-standings.csv"), json["standings"]);
    expectBattingAgrees(report, readFile("season-batting.csv"), json["batting"]);
    expectPitchingAgrees(report, readFile("season-pitching.csv"), json["pitching"]);
    expectLeadersAgree(report, json["leaders"]);
}

// Case 3's small sort memory makes the sort merge several passes; the other cases use 1 << 24.
INSTANTIATE_TEST_SUITE_P(GeneratedSeasons, ExportAgreement,
                         ::testing::Values(GeneratedCase{1, 6, 90, 400, 500, 1 << 24},
                                           GeneratedCase{2, 12, 972, 3000, 2500, 1 << 24},
                                           GeneratedCase{3, 4, 26, 200, 150,
                                                         100000},  // the sort merges passes
                                           GeneratedCase{4, 26, 2106, 6318, 8424, 1 << 24}));

}  // namespace
}  // namespace boxtally
