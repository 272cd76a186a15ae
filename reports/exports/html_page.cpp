/*
 * Writes the season web page as one HTML document through HtmlPage's output. Its parts are the
 * head with the embedded style sheet, a header with the date and links to the sections, the tables
 * with headers taken from the Column arrays, the leader tables, the notes footer, and last the
 * embedded sort script. Names, titles and values pass through text(), which uses htmlText to
 * repair the UTF-8 and escape markup characters, while raw() writes fixed markup unchanged. Each
 * method writes its part where the output stands, so the calls must follow the page's order, with
 * end() last.
 */
#include "reports/exports/html_page.h"

#include <cstdio>

#include "reports/exports/export_fields.h"
#include "reports/exports/html_assets.h"

namespace boxtally {

namespace {

// The text shown for a rate without a value.
constexpr std::string_view noValue = "\u2013";

}  // namespace

// An entry with an empty meaning is written as its plain label; any other gets an abbr whose title
// is the meaning. The name flag marks each table's first column.
const Column standingsColumns[10] = {
    {"Team", "", true},
    {"W", "Wins"},
    {"L", "Losses"},
    {"PCT", "Winning percentage"},
    {"GB", "Games behind the first team"},
    {"R", "Runs"},
    {"H", "Hits"},
    {"E", "Errors"},
    {"RA", "Runs allowed"},
    {"DIFF", "Run differential"},
};

const Column battingColumns[17] = {
    {"Player", "", true},
    {"AB", "At bats"},
    {"R", "Runs"},
    {"H", "Hits"},
    {"2B", "Doubles"},
    {"3B", "Triples"},
    {"HR", "Home runs"},
    {"RBI", "Runs batted in"},
    {"BB", "Walks"},
    {"SO", "Strikeouts"},
    {"SB", "Stolen bases"},
    {"CS", "Caught stealing"},
    {"E", "Errors"},
    {"AVG", "Batting average"},
    {"OBP", "On-base percentage"},
    {"SLG", "Slugging percentage"},
    {"OPS", "On-base plus slugging"},
};

const Column pitchingColumns[14] = {
    {"Player", "", true},
    {"IP", "Innings pitched"},
    {"W", "Wins"},
    {"L", "Losses"},
    {"SV", "Saves"},
    {"R", "Runs allowed"},
    {"ER", "Earned runs"},
    {"H", "Hits allowed"},
    {"BB", "Walks"},
    {"SO", "Strikeouts"},
    {"ERA", "Earned run average"},
    {"WHIP", "Walks and hits per inning"},
    {"K/9", "Strikeouts per nine innings"},
    {"BB/9", "Walks per nine innings"},
};

void HtmlPage::text(std::string_view text) {
    out_.write(htmlText(text));
}

void HtmlPage::tableStart(std::span<const Column> columns, std::string_view classes) {
    // The wrapping div gives each table its own scroll box. classes is written unescaped, so it
    // must be fixed markup.
    raw("<div class=\"scroll\"><table class=\"");
    raw(classes);
    raw("\">\n<thead><tr>");
    for (const Column& column : columns) {
        // The name column's header cell gets class "name" so the style sheet can single it out.
        raw(column.name ? "<th scope=\"col\" class=\"name\">" : "<th scope=\"col\">");
        if (column.meaning.empty()) {
            text(column.label);
        } else {
            raw("<abbr title=\"");
            text(column.meaning);
            raw("\">");
            text(column.label);
            raw("</abbr>");
        }
        raw("</th>");
    }
    raw("</tr></thead>\n<tbody>\n");
}

void HtmlPage::nameCell(std::string_view name, bool rowHeader) {
    // A row-header cell also opens the row's tr, so it must be the row's first cell; a plain name
    // cell opens nothing.
    raw(rowHeader ? "<tr><th scope=\"row\" class=\"name\">" : "<td class=\"name\">");
    text(name);
    raw(rowHeader ? "</th>" : "</td>");
}

void HtmlPage::number(const std::optional<std::string>& value) {
    raw("<td>");
    // A missing rate shows the en dash U+2013 instead of an empty cell.
    text(value ? *value : noValue);
    raw("</td>");
}

void HtmlPage::head(std::string_view season) {
    raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"boxtally 2.0\">\n<title>");
    text(season);
    raw(" \u00B7 season statistics</title>\n<style>\n");
    raw(htmlStyleSheet);
    raw("</style>\n</head>\n");
}

void HtmlPage::header(std::string_view season, const ClockReading& clock, const SectionPlan& plan) {
    char isoDate[16];
    // The machine-readable date is YYYY-MM-DD. snprintf truncates anything longer than the 16-byte
    // buffer rather than writing past it.
    std::snprintf(isoDate, sizeof isoDate, "%04d-%02d-%02d", clock.year, clock.month, clock.day);
    raw("<header class=\"page\"><div>\n<p class=\"kicker\">Season statistics</p>\n<h1>");
    text(season);
    raw("</h1>\n<p class=\"date\">Report of <time datetime=\"");
    raw(isoDate);
    raw("\">");
    text(headerDate(clock));
    raw("</time>, ");
    text(headerTime(clock));
    raw("</p>\n<nav><a href=\"#standings\">Standings</a>");
    // A full section links to its table, and any section that is not absent links to its leaders.
    // A section with leaders only thus keeps just the leaders link.
    if (plan.batting == SectionContent::full) raw("<a href=\"#batting\">Batting</a>");
    if (plan.batting != SectionContent::absent)
        raw("<a href=\"#batting-leaders\">Batting leaders</a>");
    if (plan.pitching == SectionContent::full) raw("<a href=\"#pitching\">Pitching</a>");
    if (plan.pitching != SectionContent::absent)
        raw("<a href=\"#pitching-leaders\">Pitching leaders</a>");
    raw("<a href=\"#notes\">Notes</a></nav>\n</div></header>\n");
}

void HtmlPage::leaderTable(const LeaderTable& table, bool averages) {
    raw("<div class=\"leader\"><table>\n<caption>");
    // A title "Name (basis)" is split at " (". The caption gets "Name", and the small element gets
    // "basis": the length subtracts the " (" and the final ")". Without " (", the whole title is
    // the caption.
    const std::size_t based = table.title.find(" (");
    text(table.title.substr(0, based));
    if (based != std::string::npos) {
        raw(" <small>");
        text(table.title.substr(based + 2, table.title.size() - based - 3));
        raw("</small>");
    }
    raw("</caption>\n<tbody>\n");
    // Places count from 1, one per entry, so equal values still get separate places.
    int place = 0;
    for (const LeaderEntry& entry : table.entries) {
        raw("<tr><td class=\"place\">" + std::to_string(++place) + "</td><td class=\"name\">");
        text(playerNameOf(entry.key));
        raw(" <span>");
        text(teamNameOf(entry.key));
        raw("</span></td><td class=\"value\">");
        // Averages drop their leading zero: "0.313" shows as ".313".
        text(averages ? withoutLeadingZero(entry.value) : entry.value);
        raw("</td></tr>\n");
    }
    raw("</tbody>\n</table>");
    // An empty table still writes its empty tbody, followed by the "No one" note.
    if (table.entries.empty()) raw("<p class=\"none\">No one</p>");
    raw("</div>\n");
}

void HtmlPage::leaders(std::string_view id, std::string_view heading,
                       std::span<const LeaderTable> tables, bool batting) {
    raw("<section id=\"" + std::string(id) + "\">\n<h2>");
    text(heading);
    raw("</h2>\n<div class=\"leaders\">\n");
    // Only the first batting leader table is treated as averages; the other tables, and all
    // pitching ones, show their values as given.
    for (std::size_t i = 0; i < tables.size(); ++i) leaderTable(tables[i], batting && i == 0);
    raw("</div>\n</section>\n");
}

void HtmlPage::notes() {
    // These definitions describe the formulas in export_fields.cpp, so a change to a formula there
    // needs its note here changed too.
    raw(R"(<footer id="notes">
<h2>Notes</h2>
<dl>
<dt>AVG</dt><dd>Hits per at bat, as the printed report rounds it.</dd>
<dt>OBP</dt><dd>(H + BB) / (AB + BB). The statistics files hold no hit-by-pitch or
sacrifice flies.</dd>
<dt>SLG</dt><dd>Total bases (singles, twice doubles, three times triples, four times home
runs) per at bat.</dd>
<dt>OPS</dt><dd>OBP + SLG.</dd>
<dt>IP</dt><dd>Innings as baseball writes them: 38.2 is 38 innings and two outs.</dd>
<dt>ERA, K/9, BB/9</dt><dd>Earned runs, strikeouts and walks per nine innings (27 outs).</dd>
<dt>WHIP</dt><dd>Walks and hits per inning.</dd>
<dt>GB</dt><dd>Games behind the first team, in halves; negative for a team that has played
more games.</dd>
</dl>
<p>A dash stands for a rate without at bats or outs. Click a column header to sort a table.
Made by boxtally 2.0.</p>
</footer>
)");
}

void HtmlPage::end() {
    // The sort script comes after all the tables, so they already exist when it runs.
    raw("<script>\n");
    raw(htmlSortScript);
    raw("</script>\n</body>\n</html>\n");
}

std::string htmlText(std::string_view text) {
    std::string out;
    // The text is repaired first, so every byte here belongs to a valid sequence. Bytes of a
    // multibyte character are 0x80 or above and fall through to the copy unchanged.
    for (char c : wellFormedUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Escaping both quote characters lets the text go inside an attribute quoted either way.
        case '\'': out += "&#39;"; break;
        default:
            // Control characters other than tab and line feed, and DEL, are not written; each
            // becomes U+FFFD.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
                out += "\uFFFD";
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}

}  // namespace boxtally
