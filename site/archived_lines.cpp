/*
 * Serializes a player's season lines and a team's season record into byte chunks with ChunkWriter
 * and reads them back with ChunkReader. Each decoder mirrors its encoder field for field: a count,
 * then each line's numbers and texts, then either the pitching or the batting sums as a flag
 * chooses, then the optional plus text. Nothing in the bytes names a field, so any change to the
 * order or set of fields in an encoder needs the same change in its decoder.
 */
#include "site/archived_lines.h"

#include "site/chunk_chains.h"

namespace boxtally::site {

namespace {

void putBatting(ChunkWriter& out, const BattingTotals& sums) {
    // Every element of BattingTotals is written in range order, and getBatting reads them back in
    // that same order.
    for (long long value : sums) out.number(value);
}

BattingTotals getBatting(ChunkReader& in) {
    BattingTotals sums{};
    for (long long& value : sums) value = in.number();
    return sums;
}

void putPitching(ChunkWriter& out, const PitchingSums& sums) {
    // The nine pitching fields in one fixed order, which getPitching must repeat exactly.
    for (long long value : {sums.outs, sums.wins, sums.losses, sums.saves, sums.runs,
                            sums.earnedRuns, sums.hits, sums.walks, sums.strikeOuts})
        out.number(value);
}

PitchingSums getPitching(ChunkReader& in) {
    PitchingSums sums;
    for (long long* value : {&sums.outs, &sums.wins, &sums.losses, &sums.saves, &sums.runs,
                             &sums.earnedRuns, &sums.hits, &sums.walks, &sums.strikeOuts})
        *value = in.number();
    return sums;
}

// The pitching flag is not stored in the chunk, so getRoster must be called with the same flag
// that was used here.
void putRoster(ChunkWriter& out, const std::vector<RosterLine>& lines, bool pitching) {
    out.number(static_cast<long long>(lines.size()));
    for (const RosterLine& line : lines) {
        out.number(static_cast<long long>(line.person));
        if (pitching)
            putPitching(out, line.pitchingSums);
        else
            putBatting(out, line.batting);
        // Only the side that pitching picks is written; on decoding, the other side's sums keep
        // their defaults.
        out.optionalText(line.plus);
    }
}

std::vector<RosterLine> getRoster(ChunkReader& in, bool pitching) {
    // The leading count sizes the vector, so a count of 0 gives an empty roster.
    std::vector<RosterLine> lines(static_cast<std::size_t>(in.number()));
    for (RosterLine& line : lines) {
        line.person = static_cast<PersonIndex>(in.number());
        if (pitching)
            line.pitchingSums = getPitching(in);
        else
            line.batting = getBatting(in);
        line.plus = in.optionalText();
    }
    return lines;
}

}  // namespace

// Takes the team's code, or its name when the code is empty.
std::string teamShown(const SeasonTeam& team) {
    return team.code.empty() ? team.name : team.code;
}

std::string encodePlayerSeason(const std::vector<PlayerLine>& lines) {
    ChunkWriter out;
    out.number(static_cast<long long>(lines.size()));
    for (const PlayerLine& line : lines) {
        out.number(static_cast<long long>(line.season));
        // The bool goes out as the number 0 or 1; decodePlayerSeason reads any nonzero value as
        // true.
        out.number(line.pitching);
        out.number(line.total);
        // Written for totals too, where it is unused, so every line keeps the same layout.
        out.number(static_cast<long long>(line.team));
        out.text(line.teamShown);
        out.text(line.teamName);
        out.text(line.league);
        // The pitching flag written above decides which sums follow, and the decoder reads that
        // flag before choosing.
        if (line.pitching)
            putPitching(out, line.pitchingSums);
        else
            putBatting(out, line.batting);
        out.optionalText(line.plus);
    }
    return out.bytes();
}

std::vector<PlayerLine> decodePlayerSeason(const std::string& chunk) {
    ChunkReader in(chunk);
    std::vector<PlayerLine> lines(static_cast<std::size_t>(in.number()));
    for (PlayerLine& line : lines) {
        line.season = static_cast<std::size_t>(in.number());
        line.pitching = in.number() != 0;
        line.total = in.number() != 0;
        line.team = static_cast<TeamIndex>(in.number());
        line.teamShown = in.text();
        line.teamName = in.text();
        line.league = in.text();
        if (line.pitching)
            line.pitchingSums = getPitching(in);
        else
            line.batting = getBatting(in);
        line.plus = in.optionalText();
    }
    return lines;
}

std::string encodeTeamSeason(const TeamSeasonRecord& record) {
    ChunkWriter out;
    out.number(static_cast<long long>(record.season));
    // The four texts, then the six numbers, in the order decodeTeamSeason reads them.
    for (const std::string* text : {&record.name, &record.code, &record.league, &record.division})
        out.text(*text);
    for (long long value : {record.place, record.wins, record.losses, record.runs,
                            record.runsAllowed, record.gamesBehindHalves})
        out.number(value);
    // The batting roster comes first and the pitching roster second, matching decodeTeamSeason.
    putRoster(out, record.batting, false);
    putRoster(out, record.pitching, true);
    return out.bytes();
}

TeamSeasonRecord decodeTeamSeason(const std::string& chunk) {
    ChunkReader in(chunk);
    TeamSeasonRecord record;
    record.season = static_cast<std::size_t>(in.number());
    for (std::string* text : {&record.name, &record.code, &record.league, &record.division})
        *text = in.text();
    for (long long* value : {&record.place, &record.wins, &record.losses, &record.runs,
                             &record.runsAllowed, &record.gamesBehindHalves})
        *value = in.number();
    record.batting = getRoster(in, false);
    record.pitching = getRoster(in, true);
    return record;
}

}  // namespace boxtally::site
