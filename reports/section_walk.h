// The walk that the batting and pitching sections share: sort the statistics file,
// show the two progress lines, open the report for appending with the section's
// heading, then hand over each player in key order, with team-name lines between
// teams, until the last player or an Esc typed at the keyboard.
#pragma once

#include <string>
#include <string_view>

#include "platform/status_display.h"
#include "platform/temp_files.h"
#include "reports/player_records.h"
#include "reports/report_channel.h"
#include "reports/report_header.h"
#include "reports/section_context.h"
#include "sort/index_sort.h"

namespace boxtally {

struct SectionLayout {
    std::string_view extension;    // of the statistics file: ".stb"
    std::string_view indexFile;    // "stbndx.tmp"
    std::size_t recordLength;
    std::string_view sortedLine;   // "Batter sort completed"
    std::string_view summaryLine;  // "Summarizing each batter...please wait!"
    std::string_view heading;      // "Individual Batting"
    int headingColumn;
    std::string_view columnHeader;
};

// Calls onPlayer(key, totals) for each player; the report is left open for the
// section's leader tables.
template <typename Totals, typename OnPlayer>
void walkPlayers(SectionContext& context, const SectionLayout& layout, bool individual,
                 typename TotalsByKey<Totals>::Add add, typename TotalsByKey<Totals>::Combine combine,
                 OnPlayer&& onPlayer) {
    const std::string dataFile = context.statsBaseName + std::string(layout.extension);
    TempFileGuard indexFile{context.workFolder + "/" + std::string(layout.indexFile)};
    SortRequest sort{dataFile, indexFile.path(), context.workFolder, static_cast<int>(layout.recordLength), 5,
                     static_cast<int>(playerKeyLength), context.sortMemory};
    sort.keepSortedOrder = true;
    TotalsByKey<Totals> byKey(layout.recordLength, add, combine);
    sort.visitor = &byKey;
    SortedOrder order = buildSortIndex(sort, context.display);
    context.display.printLine(layout.sortedLine);
    context.display.printLine(layout.summaryLine);

    PlayerTotals<Totals> players(dataFile, layout.recordLength, indexFile.path(), std::move(order), byKey, add);
    ReportChannel& report = context.report;
    report.appendReport();
    if (individual) {
        writeSectionHeading(report, layout.heading, layout.headingColumn);
        report.writeLine(layout.columnHeader);
    }

    TeamName previousTeam{};
    bool haveTeam = false;
    PlayerKey key;
    Totals totals;
    while (players.next(key, totals)) {
        if (!haveTeam || !std::equal(previousTeam.begin(), previousTeam.end(), key.begin())) {
            std::copy_n(key.begin(), teamNameLength, previousTeam.begin());
            haveTeam = true;
            if (individual) {
                report.writeLine("");
                report.writeLine(asText(previousTeam));
            }
        }
        onPlayer(key, totals);
        if (escapeRequested(context.keyboard)) break;
    }
}

}  // namespace boxtally
