// The markup of the season's web page, written into an export output as it is made:
// escaped text, the head with its style sheet, the header and its links, the stats
// tables' heads and cells, the leader lists' boxes, the notes and the sorting script.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "reports/exports/export_output.h"
#include "reports/season_consumer.h"

namespace boxtally {

// A column of a stats table: its header, the words its abbreviation stands for, and
// whether it holds names (left-aligned, sorted from A).
struct Column {
    std::string_view label;
    std::string_view meaning;
    bool name = false;
};

extern const Column standingsColumns[10];
extern const Column battingColumns[17];
extern const Column pitchingColumns[14];

class HtmlPage {
public:
    explicit HtmlPage(ExportOutput& out) : out_(out) {}

    void raw(std::string_view markup) { out_.write(markup); }
    void text(std::string_view text);

    // A stats table in its scrolling box, up to the start of its body.
    void tableStart(std::span<const Column> columns, std::string_view classes);
    void tableEnd() { raw("</tbody>\n</table></div>\n"); }
    // The first cell of a row: a row header (the row starts there) or a plain cell.
    void nameCell(std::string_view name, bool rowHeader = true);
    void number(long long value) { number(std::optional(std::to_string(value))); }
    // A number as the export's rules write it; a dash for none.
    void number(const std::optional<std::string>& value);
    void rowEnd() { raw("</tr>\n"); }

    // From the doctype to the end of the head; season is the name the run was given.
    void head(std::string_view season);
    // The page's header: the season, the report's date, links to the sections planned.
    void header(std::string_view season, const ClockReading& clock, const SectionPlan& plan);
    // A section of leader lists; batting: its first list is the batting average's.
    void leaders(std::string_view id, std::string_view heading, std::span<const LeaderTable> tables,
                 bool batting);
    void notes();
    // The sorting script and the end of the page.
    void end();

private:
    // averages: values written as the report writes batting averages, ".313".
    void leaderTable(const LeaderTable& table, bool averages);

    ExportOutput& out_;
};

// Text as HTML: &, <, >, " and ' as character references, the rest as well-formed UTF-8
// with control characters replaced by U+FFFD.
std::string htmlText(std::string_view text);

}  // namespace boxtally
