/*
 * Writes the report's header block, with the title line, date, time and statistics file name set
 * at columns 27 and 64, and section headings framed by empty lines.
 */
#include "reports/report_header.h"

#include "reports/report_channel.h"

namespace boxtally {

void writeReportHeader(ReportChannel& report, std::string_view statsBaseName,
                       const ClockReading& clock) {
    report.writeLine("");
    report.writeText("BOXTALLY 2.0");
    // After the 12-character name the column is 13, so 14 spaces pad to 27.
    report.tabTo(27);
    report.writeText("Valtoria Statistics");
    report.tabTo(64);
    report.writeLine("Date: " + headerDate(clock));
    report.tabTo(64);
    report.writeLine("Time: " + headerTime(clock));
    report.tabTo(64);
    report.writeText("File: ");
    report.writeLine(statsBaseName);
    report.writeLine("");
}

void writeSectionHeading(ReportChannel& report, std::string_view title, int column) {
    report.writeLine("");
    report.tabTo(column);
    report.writeLine(title);
    report.writeLine("");
}

}  // namespace boxtally
