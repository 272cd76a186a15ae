/*
 * Writes leader tables to the report. A two-column table asks its caller to write each of the
 * fifteen rows, while a one-column table writes a count list's places directly.
 */
#include "reports/leader_list.h"

namespace boxtally {

namespace {
constexpr std::string_view oneCountRow = "\\                          \\  ####";
}

void writeTwoColumnTable(ReportChannel& report, std::string_view title, bool emptyLineFirst,
                         const std::function<void(int index)>& rowOf) {
    if (emptyLineFirst) report.writeLine("");
    report.writeLine(title);
    for (int index = 0; index < leaderPlaces; ++index) rowOf(index);
}

void writeOneColumnTable(ReportChannel& report, std::string_view title, const CountLeaders& list) {
    report.writeLine("");
    report.writeLine(title);
    for (int index = 0; index < leaderPlaces; ++index) {
        // Places holding zero print no row, and that includes every unfilled place of a count
        // list.
        if (list.value(index) > 0)
            report.writeFormatted(oneCountRow, {list.label(index).text(), list.value(index)});
    }
}

}  // namespace boxtally
