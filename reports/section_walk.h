// The walk that the batting and pitching sections share: sort the statistics file by
// player, show the two progress lines, open the report for appending with the section's
// heading, then hand over each player in key order with his season totals, with
// team-name lines between teams, until the last player or an Esc typed at the keyboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/status_display.h"
#include "reports/report_channel.h"
#include "reports/report_header.h"
#include "reports/section_context.h"
#include "reports/stat_records.h"
#include "sort/player_sort.h"

namespace boxtally {

struct SectionLayout {
    std::string_view extension;  // of the statistics file: ".stb"
    std::size_t recordLength;
    std::string_view sortedLine;   // "Batter sort completed"
    std::string_view summaryLine;  // "Summarizing each batter...please wait!"
    std::string_view heading;      // "Individual Batting"
    int headingColumn;
    std::string_view columnHeader;
};

// Polls the keyboard once: true when the key waiting was Esc (other keys are dropped).
inline bool escapeRequested(Keyboard& keyboard) {
    std::optional<int> key = keyboard.pollKey();
    return key && *key == keys::esc;
}

// Calls onPlayer(key, totals) for each player; the report is left open for the
// section's leader tables. add and combine sum a player's records (player_sort.h).
template <typename Totals, typename Add, typename Combine, typename OnPlayer>
void walkPlayers(SectionContext& context, const SectionLayout& layout, bool individual, Add add,
                 Combine combine, OnPlayer&& onPlayer) {
    const PlayerSortRequest sort{context.statsBaseName + std::string(layout.extension),
                                 layout.recordLength, playerKeyOffset, context.sortMemory,
                                 context.workFolder};
    SortedPlayers<Totals> players = sortPlayers<Totals>(sort, add, combine, context.display);
    context.display.printLine(layout.sortedLine);
    context.display.printLine(layout.summaryLine);

    ReportChannel& report = context.report;
    report.appendReport();
    if (individual) {
        writeSectionHeading(report, layout.heading, layout.headingColumn);
        report.writeLine(layout.columnHeader);
    }
    TeamName previousTeam{};
    bool haveTeam = false;
    PlayerKey key;
    PlayerEntry<Totals> player;
    while (players.next(player)) {
        player.key.copyTo(key.data());
        if (!haveTeam || !std::equal(previousTeam.begin(), previousTeam.end(), key.begin())) {
            std::copy_n(key.begin(), teamNameLength, previousTeam.begin());
            haveTeam = true;
            if (individual) {
                report.writeLine("");
                report.writeLine(asText(previousTeam));
            }
        }
        onPlayer(key, player.totals);
        if (escapeRequested(context.keyboard)) break;
    }
}

}  // namespace boxtally
