/*
 * Builds the season's JSON document by appending to one string. seasonJson writes the top-level
 * members in a fixed order, and objectArray lays out each list of rows one object per line. A
 * per-row function fills each object through JsonMembers, which puts the commas between members.
 * Every key and text value goes through jsonString, whole numbers go in as decimal text, and an
 * empty optional number becomes null. leaderTables nests an entries array inside each table
 * object.
 */
#include "reports/json_export.h"

#include <cstdio>
#include <optional>

#include "reports/export_fields.h"

namespace boxtally {

namespace {

// The members of one object, written on one line: "key": value, ...
class JsonMembers {
public:
    // Writes into the caller's string, which must outlive the object. Each object gets a fresh
    // instance, so its first member has no leading comma.
    explicit JsonMembers(std::string& out) : out_(out) {}

    JsonMembers& text(std::string_view key, std::string_view value) {
        member(key).append(jsonString(value));
        return *this;
    }
    JsonMembers& number(std::string_view key, long long value) {
        member(key).append(std::to_string(value));
        return *this;
    }
    // A number written by the export's rules, or null.
    JsonMembers& number(std::string_view key, const std::optional<std::string>& value) {
        // The string is appended verbatim, so it must already be valid JSON number text; an empty
        // optional writes the literal null.
        member(key).append(value.value_or("null"));
        return *this;
    }

private:
    std::string& member(std::string_view key) {
        // Every member after the first is preceded by ", "; the key is escaped and quoted like any
        // text value.
        if (!first_) out_.append(", ");
        first_ = false;
        return out_.append(jsonString(key)).append(": ");
    }

    std::string& out_;
    bool first_ = true;
};

// An array of objects, one a line, its closing bracket at `indent`.
template <typename Row, typename WriteMembers>
void objectArray(std::string& out, const std::vector<Row>& rows, WriteMembers writeMembers,
                 std::string_view indent) {
    // Empty rows give "[]". Otherwise, with indent "  ", two rows give "[\n    {...},\n    {...}\n
    // ]": each object sits on its own line, two spaces deeper than the closing bracket.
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

void standingsMembers(JsonMembers& object, const TeamLine& team, const TeamLine& first) {
    object.text("team", exportName(team.teamName))
        .number("wins", team.wins)
        .number("losses", team.losses);
    // Games behind is measured against `first`, which seasonJson passes as the first standings
    // line.
    object.number("pct", percentage(team)).number("gamesBehind", gamesBehind(first, team));
    object.number("runs", team.runs).number("hits", team.hits).number("errors", team.errors);
    // The run differential is computed here rather than stored, and may be negative.
    object.number("runsAllowed", team.runsAllowed)
        .number("runDifferential", team.runs - team.runsAllowed);
}

void battingMembers(JsonMembers& object, const BattingRow& row) {
    using C = BatterRecord::Count;
    const auto& n = row.counts;
    object.text("team", teamNameOf(row.key)).text("player", playerNameOf(row.key));
    object.number("atBats", n[C::atBats]).number("runs", n[C::runs]).number("hits", n[C::hits]);
    object.number("doubles", n[C::doubles]).number("triples", n[C::triples]);
    object.number("homeRuns", n[C::homeRuns]).number("runsBattedIn", n[C::runsBattedIn]);
    object.number("walks", n[C::walks]).number("strikeOuts", n[C::strikeOuts]);
    object.number("stolenBases", n[C::stolenBases]).number("caughtStealing", n[C::caughtStealing]);
    object.number("errors", n[C::errors]);
    const BattingRates rates = battingRates(row);
    object.number("avg", rates.average).number("obp", rates.onBase).number("slg", rates.slugging);
    object.number("ops", rates.onBasePlusSlugging);
}

void pitchingMembers(JsonMembers& object, const PitchingRow& row) {
    object.text("team", teamNameOf(row.key)).text("player", playerNameOf(row.key));
    // The outs and the innings text both come from the same outsOf value, so the two always agree.
    object.number("outs", outsOf(row)).text("innings", inningsNotation(outsOf(row)));
    object.number("wins", row.wins).number("losses", row.losses).number("saves", row.saves);
    object.number("runs", row.runs).number("earnedRuns", row.earnedRuns).number("hits", row.hits);
    object.number("walks", row.walks).number("strikeOuts", row.strikeOuts);
    const PitchingRates rates = pitchingRates(row);
    object.number("era", rates.era).number("whip", rates.whip);
    object.number("k9", rates.strikeOutsPerNine).number("bb9", rates.walksPerNine);
}

void entryMembers(JsonMembers& object, const LeaderEntry& entry) {
    object.text("team", teamNameOf(entry.key)).text("player", playerNameOf(entry.key));
    object.number("value", entry.value);
}

void leaderTables(std::string& out, const std::vector<LeaderTable>& tables) {
    out.push_back('[');
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const LeaderTable& table = tables[i];
        out.append(i == 0 ? "\n    {" : ",\n    {");
        // A fresh JsonMembers writes the title and the minimum. The entries array is not a
        // JsonMembers member, so its comma and key are appended by hand afterwards.
        JsonMembers(out)
            .text("title", table.title)
            .number("minimum",
                    table.minimum ? std::optional(std::to_string(*table.minimum)) : std::nullopt);
        out.append(", ").append(jsonString("entries")).append(": ");
        // Entries use indent four, so each entry line begins six spaces in and the entries'
        // closing bracket four.
        objectArray(out, table.entries, entryMembers, "    ");
        out.push_back('}');
    }
    // With no tables the result is "[]"; otherwise the closing bracket returns to the two-space
    // level of the top-level keys.
    out.append(tables.empty() ? "]" : "\n  ]");
}

}  // namespace

std::string jsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    // Escaping runs over the well-formed UTF-8 form. Bytes of 0x80 and above are copied as they
    // are; only quote, backslash and bytes below 0x20 are escaped.
    for (char c : wellFormedUtf8(text)) {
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
    // floor, unlike truncation, keeps times before the epoch right. One second before it falls on
    // 1969-12-31 with a clock of 23:59:59, and the clock part always stays within 0 to 86399
    // seconds.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    // 32 bytes hold the 20 characters written for a four-digit year; snprintf cuts longer output
    // rather than overrunning the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::string seasonJson(const SeasonSummary& summary, std::string_view season,
                       std::chrono::sys_seconds generated) {
    std::string out = "{\n  ";
    // Each top-level member is written by its own JsonMembers instance, so the ",\n  " separators
    // between them are appended by hand.
    JsonMembers(out).text("season", season);
    out.append(",\n  ");
    JsonMembers(out).text("generated", isoUtcTime(generated));
    out.append(",\n  ").append(jsonString("standings")).append(": ");
    objectArray(
        out, summary.standings,
        [&](JsonMembers& object, const TeamLine& team) {
            // front() is reached only when the array has rows, so an empty standings list never
            // reads it.
            standingsMembers(object, team, summary.standings.front());
        },
        "  ");
    out.append(",\n  ").append(jsonString("batting")).append(": ");
    objectArray(out, summary.batting, battingMembers, "  ");
    out.append(",\n  ").append(jsonString("pitching")).append(": ");
    objectArray(out, summary.pitching, pitchingMembers, "  ");
    out.append(",\n  ").append(jsonString("leaders")).append(": ");
    leaderTables(out, summary.leaders);
    out.append("\n}\n");
    return out;
}

}  // namespace boxtally
