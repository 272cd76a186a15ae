/*
 * Writes the season as one JSON object, piece by piece into the output. seasonStart opens the
 * object and leaves the standings key waiting for standings, which writes the teams' array.
 * advanceTo then opens and closes the batting and pitching arrays in a fixed order. Each player
 * row is built in the row_ buffer and written at once. The leader tables of both sides are
 * gathered in leaders_ and written by seasonEnd as the last member. JsonMembers puts the commas
 * between one object's members, and jsonString quotes every key and text value.
 */
#include "reports/exports/json_writer.h"

#include <cstdio>
#include <optional>

#include "reports/exports/export_fields.h"

namespace boxtally {

namespace {

// The members of one object, written on one line: "key": value, ...
class JsonMembers {
public:
    // Appends to the caller's string. Each instance starts with no separator, so every object
    // needs an instance of its own.
    explicit JsonMembers(std::string& out) : out_(out) {}

    JsonMembers& text(std::string_view key, std::string_view value) {
        member(key).append(jsonString(value));
        return *this;
    }
    JsonMembers& number(std::string_view key, long long value) {
        member(key).append(std::to_string(value));
        return *this;
    }
    // The value goes in unquoted, so the caller must pass text that is already a JSON number.
    JsonMembers& number(std::string_view key, const std::string& value) {
        member(key).append(value);
        return *this;
    }
    // A number written by the export's rules, or null.
    JsonMembers& number(std::string_view key, const std::optional<std::string>& value) {
        // An absent value becomes the bare literal null, not a quoted string.
        member(key).append(value.value_or("null"));
        return *this;
    }

private:
    std::string& member(std::string_view key) {
        // Only the first member goes without a comma, giving "a": 1, "b": 2.
        if (!first_) out_.append(", ");
        first_ = false;
        return out_.append(jsonString(key)).append(": ");
    }

    std::string& out_;
    bool first_ = true;
};

// An array of objects, one a line, its closing bracket at `indent`.
template <typename Row, typename WriteMembers>
void objectArray(std::string& out, std::span<const Row> rows, WriteMembers writeMembers,
                 std::string_view indent) {
    // An empty span gives []. Otherwise each object sits on its own line, two spaces deeper than
    // indent. With indent "  " the objects start at four spaces and the bracket closes at two.
    out.push_back('[');
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out.append(i == 0 ? "\n" : ",\n").append(indent).append("  {");
        JsonMembers members(out);
        writeMembers(members, rows[i]);
        out.push_back('}');
    }
    if (!rows.empty()) out.append("\n").append(indent);
    out.push_back(']');
}

// gamesBehind compares each team with first, which the caller passes as the front of the list.
void standingsMembers(JsonMembers& object, const TeamLine& team, const TeamLine& first) {
    object.text("team", exportName(team.teamName))
        .number("wins", team.wins)
        .number("losses", team.losses);
    object.number("pct", percentage(team)).number("gamesBehind", gamesBehind(first, team));
    object.number("runs", team.runs).number("hits", team.hits).number("errors", team.errors);
    object.number("runsAllowed", team.runsAllowed).number("runDifferential", runDifferential(team));
}

void battingMembers(JsonMembers& object, const BattingLine& line) {
    using C = BatterRecord::Count;
    const BattingTotals& n = line.totals;
    object.text("team", teamNameOf(line.key)).text("player", playerNameOf(line.key));
    object.number("atBats", n[C::atBats]).number("runs", n[C::runs]).number("hits", n[C::hits]);
    object.number("doubles", n[C::doubles]).number("triples", n[C::triples]);
    object.number("homeRuns", n[C::homeRuns]).number("runsBattedIn", n[C::runsBattedIn]);
    object.number("walks", n[C::walks]).number("strikeOuts", n[C::strikeOuts]);
    object.number("stolenBases", n[C::stolenBases]).number("caughtStealing", n[C::caughtStealing]);
    object.number("errors", n[C::errors]);
    const BattingRates rates = battingRates(n);
    object.number("avg", rates.average).number("obp", rates.onBase).number("slg", rates.slugging);
    object.number("ops", rates.onBasePlusSlugging);
}

void pitchingMembers(JsonMembers& object, const PitchingLine& line) {
    const PitchingTotals& n = line.totals;
    object.text("team", teamNameOf(line.key)).text("player", playerNameOf(line.key));
    // outs is the raw count, written as a number; innings is the same count in innings notation,
    // written as a string.
    object.number("outs", wideText(outsOf(n))).text("innings", inningsNotation(outsOf(n)));
    object.number("wins", n.wins).number("losses", n.losses).number("saves", n.saves);
    object.number("runs", n.runs).number("earnedRuns", n.earnedRuns).number("hits", n.hits);
    object.number("walks", n.walks).number("strikeOuts", n.strikeOuts);
    const PitchingRates rates = pitchingRates(n);
    object.number("era", rates.era).number("whip", rates.whip);
    object.number("k9", rates.strikeOutsPerNine).number("bb9", rates.walksPerNine);
}

void entryMembers(JsonMembers& object, const LeaderEntry& entry) {
    object.text("team", teamNameOf(entry.key)).text("player", playerNameOf(entry.key));
    object.number("value", entry.value);
}

// Each table becomes an object with title, minimum (null when the table has none) and entries. The
// entries go through objectArray at indent four, so they sit at six spaces.
void leaderTables(std::string& out, const std::vector<LeaderTable>& tables) {
    out.push_back('[');
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const LeaderTable& table = tables[i];
        out.append(i == 0 ? "\n    {" : ",\n    {");
        JsonMembers(out)
            .text("title", table.title)
            .number("minimum",
                    table.minimum ? std::optional(std::to_string(*table.minimum)) : std::nullopt);
        out.append(", ").append(jsonString("entries")).append(": ");
        objectArray(out, std::span<const LeaderEntry>(table.entries), entryMembers, "    ");
        out.push_back('}');
    }
    // An empty vector closes at once. Otherwise the bracket goes on its own line at two spaces,
    // under the leaders key.
    out.append(tables.empty() ? "]" : "\n  ]");
}

}  // namespace

void JsonWriter::seasonStart(const SeasonStart&) {
    // row_ is scratch for the opening too. Separate JsonMembers keep each top-level member on its
    // own line. The standings key is left open, so standings must come before any sectionStart or
    // seasonEnd.
    row_ = "{\n  ";
    JsonMembers(row_).text("season", season_);
    row_.append(",\n  ");
    JsonMembers(row_).text("generated", isoUtcTime(generated_));
    row_.append(",\n  ").append(jsonString("standings")).append(": ");
    out_.write(row_);
}

void JsonWriter::standings(std::span<const TeamLine> teams, const LeaderThresholds& thresholds) {
    thresholds_ = thresholds;
    row_.clear();
    objectArray(
        row_, teams,
        [&](JsonMembers& object, const TeamLine& team) {
            // front() is reached only from a row, so an empty team list writes [] without touching
            // it.
            standingsMembers(object, team, teams.front());
        },
        "  ");
    out_.write(row_);
}

// Closes the open list and opens the next one until stage is reached; a stage at or behind the
// current one writes nothing. If batting is skipped, going from standings to pitching opens
// "batting": [ and closes it at once as [, ], then opens pitching. Reaching leaders closes
// pitching and opens nothing, because seasonEnd writes that member itself.
void JsonWriter::advanceTo(Stage stage) {
    while (stage_ < stage) {
        // The standings array was closed by objectArray, so only the player lists are closed here.
        if (stage_ != Stage::standings) out_.write(listEmpty_ ? "]" : "\n  ]");
        stage_ = static_cast<Stage>(static_cast<int>(stage_) + 1);
        if (stage_ == Stage::leaders) return;
        out_.write(",\n  ");
        out_.write(jsonString(stage_ == Stage::batting ? "batting" : "pitching"));
        out_.write(": [");
        listEmpty_ = true;
    }
}

void JsonWriter::row() {
    // The first element is preceded only by a newline, each later one by a comma.
    out_.write(listEmpty_ ? "\n    {" : ",\n    {");
    out_.write(row_);
    out_.write('}');
    listEmpty_ = false;
}

void JsonWriter::sectionStart(SeasonSide side, SectionContent content) {
    advanceTo(side == SeasonSide::batting ? Stage::batting : Stage::pitching);
    // A section without its players drops its rows, but its list was still opened above, so it
    // appears as an empty list.
    rows_ = content == SectionContent::full;
}

void JsonWriter::battingLine(const BattingLine& line) {
    if (!rows_) return;
    row_.clear();
    JsonMembers members(row_);
    battingMembers(members, line);
    row();
}

void JsonWriter::pitchingLine(const PitchingLine& line) {
    if (!rows_) return;
    row_.clear();
    JsonMembers members(row_);
    pitchingMembers(members, line);
    row();
}

// The tables are only kept here. Batting's are appended before pitching's, in the order of the
// calls.
void JsonWriter::battingLeaders(const BattingLeaders& leaders) {
    for (LeaderTable& table : leaderTables(leaders, thresholds_))
        leaders_.push_back(std::move(table));
}

void JsonWriter::pitchingLeaders(const PitchingLeaders& leaders) {
    for (LeaderTable& table : leaderTables(leaders, thresholds_))
        leaders_.push_back(std::move(table));
}

void JsonWriter::seasonEnd() {
    // Closes the pitching list, first opening and closing any list the walk never reached.
    advanceTo(Stage::leaders);
    row_.assign(",\n  ").append(jsonString("leaders")).append(": ");
    leaderTables(row_, leaders_);
    row_.append("\n}\n");
    out_.write(row_);
}

std::string jsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    // The input is first made well-formed UTF-8, so each byte copied below belongs to a valid
    // sequence.
    for (char c : wellFormedUtf8(text)) {
        // byte is unsigned, so the bytes of multibyte characters, negative where char is signed,
        // are not taken for controls below 0x20. They pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out.push_back(hex[byte >> 4]);
                out.push_back(hex[byte & 0xF]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
    return out;
}

std::string isoUtcTime(std::chrono::sys_seconds time) {
    using namespace std::chrono;
    // floor rounds toward the earlier day, so a time before the epoch still gets a time of day
    // from 0 to 23:59:59. One second before the epoch falls on the previous day at 23:59:59.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace boxtally
