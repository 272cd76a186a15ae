/*
 * Builds the whole season page as one string from a finished SeasonSummary, rather than as the
 * walk goes. seasonHtml drives a Page, which only appends to its buffer, through these parts in
 * order: the head with the inline style sheet, the header and its links, the standings, each
 * side's players grouped by team and its leader lists, then the notes and the sort script. The
 * leader lists arrive in one vector, batting's first, and are split by count. Each column list
 * supplies its table's header cells, and through the name flag it also steers the script and the
 * style sheet.
 */
#include "reports/html_export.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "reports/export_fields.h"

namespace boxtally {

namespace {

// The page's style: light and dark screens, narrow phones (tables scroll sideways
// with the name column kept in view) and paper.
constexpr std::string_view styleSheet = R"css(
:root {
  --ink: #1b2330; --muted: #5d6878; --paper: #ffffff; --band: #14324f; --band-ink: #f4f7fb;
  --accent: #c8102e; --line: #dde3ea; --stripe: #f4f7fa; --hover: #e8f0f8; --head: #eef2f6;
  color-scheme: light dark;
}
@media (prefers-color-scheme: dark) {
  :root {
    --ink: #e4e9f0; --muted: #9aa6b5; --paper: #12171e; --band: #0b2238; --band-ink: #eef3f8;
    --accent: #ff5a6e; --line: #2a3440; --stripe: #171e27; --hover: #1f2a36; --head: #1a222c;
  }
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0; background: var(--paper); color: var(--ink);
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans",
    sans-serif;
}
header.page { background: var(--band); color: var(--band-ink);
  border-bottom: 4px solid var(--accent); }
header.page > div, main, footer { max-width: 72rem; margin: 0 auto; padding: 0 1rem; }
header.page > div { padding-top: 1.25rem; padding-bottom: 0.75rem; }
.kicker { margin: 0; font-size: 0.75rem; letter-spacing: 0.12em; text-transform: uppercase;
  opacity: 0.8; }
h1 { margin: 0.15rem 0 0.2rem; font-size: 2rem; line-height: 1.15; overflow-wrap: anywhere; }
.date { margin: 0; opacity: 0.85; }
nav { display: flex; flex-wrap: wrap; gap: 0.25rem 1.25rem; margin-top: 0.9rem; font-size: 0.9rem; }
nav a { color: inherit; text-decoration: none; border-bottom: 2px solid transparent;
  padding-bottom: 0.1rem; }
nav a:hover, nav a:focus { border-bottom-color: var(--accent); }
section { margin: 2rem 0 0; }
h2 { margin: 0 0 0.75rem; font-size: 1.35rem; border-bottom: 2px solid var(--line);
  padding-bottom: 0.3rem; }
h3 { margin: 1.5rem 0 0.4rem; font-size: 1.05rem; }
.note { color: var(--muted); font-size: 0.9rem; margin: 0.25rem 0 0.75rem; }
.scroll { overflow-x: auto; border: 1px solid var(--line); border-radius: 6px; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
table.stats { width: 100%; table-layout: fixed; }
table.standings { min-width: 40rem; }
#standings .scroll { max-width: 54rem; }
table.batting { min-width: 66rem; }
table.pitching { min-width: 58rem; }
.stats th.name { width: 12.5rem; }
th, td { padding: 0.35rem 0.6rem; text-align: right; white-space: nowrap; }
td.name, th.name { text-align: left; overflow: hidden; text-overflow: ellipsis; }
thead th { background: var(--head); font-size: 0.8rem; font-weight: 600; color: var(--muted);
  border-bottom: 1px solid var(--line); vertical-align: bottom; }
tbody tr:nth-child(even) { background: var(--stripe); }
tbody tr:hover { background: var(--hover); }
tbody th { font-weight: 600; }
.stats .name { position: sticky; left: 0; background: inherit; }
.stats thead .name { background: var(--head); }
.stats tbody tr { background: var(--paper); }
.stats tbody tr:nth-child(even) { background: var(--stripe); }
.stats tbody tr:hover { background: var(--hover); }
abbr { text-decoration: none; }
th button { font: inherit; color: inherit; background: none; border: 0; padding: 0; margin: 0;
  text-align: inherit; cursor: pointer; }
th button:focus-visible { outline: 2px solid var(--accent); outline-offset: 2px; }
th[aria-sort] { color: var(--ink); }
th[aria-sort] button::after { content: " \25BC"; font-size: 0.7em; color: var(--accent); }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
.leaders { display: grid; grid-template-columns: repeat(auto-fill, minmax(17rem, 1fr)); gap: 1rem; }
.leader { border: 1px solid var(--line); border-radius: 6px; overflow: hidden; }
.leader table { width: 100%; }
.leader caption { caption-side: top; text-align: left; padding: 0.5rem 0.75rem; font-weight: 600;
  background: var(--head); border-bottom: 1px solid var(--line); }
.leader caption small { display: block; font-weight: 400; color: var(--muted); }
.leader td { padding: 0.25rem 0.75rem; }
.leader td.place { color: var(--muted); width: 1.5rem; }
.leader td.name { white-space: normal; }
.leader td.name span { display: block; font-size: 0.8rem; color: var(--muted); }
.leader td.value { font-weight: 600; }
.leader p.none { margin: 0; padding: 0.5rem 0.75rem; color: var(--muted); }
footer { margin-top: 2.5rem; padding-bottom: 2rem; color: var(--muted); font-size: 0.85rem; }
footer dl { display: grid; grid-template-columns: max-content 1fr; gap: 0.2rem 0.75rem;
  margin: 0.5rem 0; }
footer dt { font-weight: 600; }
footer dd { margin: 0; }
@media (max-width: 40rem) {
  body { font-size: 14px; }
  .stats th.name { width: 10.5rem; }
  table.batting { min-width: 60rem; }
  table.pitching { min-width: 52rem; }
  table.standings { min-width: 36rem; }
  h1 { font-size: 1.6rem; }
  th, td { padding: 0.3rem 0.45rem; }
  footer dl { grid-template-columns: 1fr; }
  footer dd { margin-bottom: 0.3rem; }
}
@media print {
  :root { --ink: #000; --muted: #333; --paper: #fff; --line: #999; --stripe: #f2f2f2;
    --head: #e6e6e6; }
  body { font-size: 9pt; }
  header.page { background: none; color: #000; border-bottom: 2px solid #000; }
  header.page > div, main, footer { max-width: none; padding: 0; }
  nav, th button::after { display: none; }
  .scroll { overflow: visible; border: none; }
  .stats .name { position: static; }
  th, td { padding: 0.1rem 0.35rem; }
  section { margin-top: 1rem; }
  h2 { break-after: avoid; }
  h3 { break-after: avoid; margin-top: 0.8rem; }
  table, .leader { break-inside: avoid; }
  thead { display: table-header-group; }
  .leaders { display: block; columns: 2; column-gap: 1rem; }
  .leader { margin-bottom: 0.8rem; }
  .leader td.name span { display: inline; margin-left: 0.4em; }
}
)css";

// Sorts a table by the column whose header is clicked: numbers largest first, names
// from A; a second click turns the order round. Cells without a value stay last.
constexpr std::string_view sortScript = R"js(
(function () {
  function key(cell) {
    var text = cell.textContent.trim();
    var number = cell.classList.contains('name') ? NaN : parseFloat(text);
    return { text: text, number: number };
  }
  function compare(a, b, numeric, sign) {
    if (numeric) {
      if (isNaN(a.number) || isNaN(b.number)) return isNaN(a.number) - isNaN(b.number);
      return sign * (a.number - b.number);
    }
    return sign * a.text.localeCompare(b.text);
  }
  function sortBy(table, header, column) {
    var numeric = !header.classList.contains('name');
    var current = header.getAttribute('aria-sort');
    var ascending = current ? current === 'descending' : !numeric;
    table.querySelectorAll('thead th').forEach(function (th) { th.removeAttribute('aria-sort'); });
    header.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
    var body = table.tBodies[0];
    var rows = Array.prototype.slice.call(body.rows).map(function (row, index) {
      return { row: row, index: index, key: key(row.cells[column]) };
    });
    rows.sort(function (a, b) {
      return compare(a.key, b.key, numeric, ascending ? 1 : -1) || a.index - b.index;
    });
    rows.forEach(function (entry) { body.appendChild(entry.row); });
  }
  document.querySelectorAll('table.sortable').forEach(function (table) {
    table.querySelectorAll('thead th').forEach(function (header, column) {
      var button = document.createElement('button');
      button.type = 'button';
      button.title = 'Sort by this column';
      while (header.firstChild) button.appendChild(header.firstChild);
      header.appendChild(button);
      button.addEventListener('click', function () { sortBy(table, header, column); });
    });
  });
})();
)js";

// A column of a stats table: its header, the words its abbreviation stands for, and
// whether it holds names (left-aligned, sorted from A).
struct Column {
    // Shown as the header's text. When meaning is set, the label sits inside an abbr whose title
    // is the meaning.
    std::string_view label;
    std::string_view meaning;
    // Gives the header class name. The sort script then compares the column's text instead of
    // numbers, and the style sheet keeps the column sticky while the table scrolls sideways.
    bool name = false;
};

// Ten columns, in the order writeStandings writes each row's cells; a change here must be matched
// there.
constexpr Column standingsColumns[] = {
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

// Seventeen columns: Player, then the twelve counts and four rates that writeBattingRow writes, in
// the same order.
constexpr Column battingColumns[] = {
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

// Fourteen columns: Player, then innings, eight counts and four rates, as writePitchingRow writes
// them.
constexpr Column pitchingColumns[] = {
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

// The text shown for a rate without a value.
constexpr std::string_view noValue = "\u2013";

// Appends markup to its own string. raw() adds its text exactly as given, while text() goes
// through htmlText, so anything taken from the data must go through text().
class Page {
public:
    void raw(std::string_view markup) { out_.append(markup); }
    void text(std::string_view text) { out_.append(htmlText(text)); }
    // Rvalue-qualified, so the buffer can be moved out only of a Page that is being discarded, as
    // seasonHtml does with std::move(page).
    std::string done() && { return std::move(out_); }

    // N is taken from the array's type, so any of the three column lists can be passed without a
    // size.
    template <std::size_t N> void tableStart(const Column (&columns)[N], std::string_view classes) {
        raw("<div class=\"scroll\"><table class=\"");
        raw(classes);
        raw("\">\n<thead><tr>");
        for (const Column& column : columns) {
            // scope="col" ties the header to its column for assistive technology; the name class
            // is read by both the script and the style sheet.
            raw(column.name ? "<th scope=\"col\" class=\"name\">" : "<th scope=\"col\">");
            // An empty meaning, as in the name columns, gets no abbr and no tooltip.
            if (column.meaning.empty()) {
                text(column.label);
            } else {
                raw("<abbr title=\"");
                // text() escapes the double quote, so the meaning cannot end the title attribute
                // early.
                text(column.meaning);
                raw("\">");
                text(column.label);
                raw("</abbr>");
            }
            raw("</th>");
        }
        raw("</tr></thead>\n<tbody>\n");
    }
    void tableEnd() { raw("</tbody>\n</table></div>\n"); }

    // A row header opens the row with tr, but a plain cell does not, so the caller must already
    // have opened the row.
    void nameCell(std::string_view name, bool rowHeader = true) {
        raw(rowHeader ? "<tr><th scope=\"row\" class=\"name\">" : "<td class=\"name\">");
        text(name);
        raw(rowHeader ? "</th>" : "</td>");
    }
    // The string converts to a present optional, so a count is never shown as the dash.
    void number(long long value) { number(std::to_string(value)); }
    void number(const std::optional<std::string>& value) {
        raw("<td>");
        // An absent value shows noValue, the en dash. The sort script parses it as no number and
        // keeps it last.
        text(value ? *value : noValue);
        raw("</td>");
    }
    void rowEnd() { raw("</tr>\n"); }

private:
    std::string out_;
};

// A rate as a page shows it: ".313" as baseball writes averages.
std::optional<std::string> shown(const std::optional<std::string>& rate) {
    if (!rate) return std::nullopt;
    return withoutLeadingZero(*rate);
}

void writeStandings(Page& page, const std::vector<TeamLine>& standings) {
    page.raw("<section id=\"standings\">\n<h2>Standings</h2>\n");
    page.tableStart(standingsColumns, "stats sortable standings");
    // Each team is measured against the first in the list. The loop reaches front() only when
    // there is a row.
    for (const TeamLine& team : standings) {
        page.nameCell(exportName(team.teamName));
        page.number(team.wins);
        page.number(team.losses);
        page.number(withoutLeadingZero(percentage(team)));
        page.number(gamesBehind(standings.front(), team));
        for (long long value :
             {team.runs, team.hits, team.errors, team.runsAllowed, team.runs - team.runsAllowed})
            page.number(value);
        page.rowEnd();
    }
    page.tableEnd();
    page.raw("</section>\n");
}

// Rows grouped by team: a heading and a table for each run of rows with the same
// team bytes, as the report groups them.
template <typename Row, std::size_t N, typename WriteRow>
void writeTeams(Page& page, std::string_view id, const std::vector<Row>& rows,
                const Column (&columns)[N], WriteRow writeRow) {
    // Counts the headings written, so the ids are numbered from 1 within each side.
    std::size_t team = 0;
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start + 1;
        // A run grows while the next row's first teamNameLength key bytes equal those of the run's
        // first row, so every key must be at least that long. Only adjacent rows are grouped:
        // teams A, A, B, A give three headings and tables, ids 1 to 3, with A appearing twice.
        while (end < rows.size() &&
               std::equal(rows[end].key.begin(), rows[end].key.begin() + teamNameLength,
                          rows[start].key.begin()))
            ++end;
        // The anchor is built from id and the team's number, not its name, so it stays plain
        // whatever characters the name holds.
        page.raw("<h3 id=\"" + std::string(id) + "-team-" + std::to_string(++team) + "\">");
        page.text(teamNameOf(rows[start].key));
        page.raw("</h3>\n");
        // id also serves as the class that picks the table's minimum width in the style sheet, and
        // sortable makes the script add its buttons.
        page.tableStart(columns, "stats sortable " + std::string(id));
        for (std::size_t i = start; i < end; ++i) {
            page.nameCell(playerNameOf(rows[i].key));
            writeRow(page, rows[i]);
            page.rowEnd();
        }
        page.tableEnd();
        start = end;
    }
}

// Twelve counts and then four rates, matching battingColumns after the Player column.
void writeBattingRow(Page& page, const BattingRow& row) {
    using C = BatterRecord::Count;
    for (C count :
         {C::atBats, C::runs, C::hits, C::doubles, C::triples, C::homeRuns, C::runsBattedIn,
          C::walks, C::strikeOuts, C::stolenBases, C::caughtStealing, C::errors})
        page.number(row.counts[count]);
    const BattingRates rates = battingRates(row);
    for (const auto& rate : {rates.average, rates.onBase, rates.slugging, rates.onBasePlusSlugging})
        page.number(shown(rate));
}

// Innings first, from the outs, then eight counts and four rates, matching pitchingColumns after
// the Player column.
void writePitchingRow(Page& page, const PitchingRow& row) {
    page.number(inningsNotation(outsOf(row)));
    for (long long value : {row.wins, row.losses, row.saves, row.runs, row.earnedRuns, row.hits,
                            row.walks, row.strikeOuts})
        page.number(value);
    const PitchingRates rates = pitchingRates(row);
    for (const auto& rate : {rates.era, rates.whip, rates.strikeOutsPerNine, rates.walksPerNine})
        page.number(rate);
}

// averages: values written as the report writes batting averages, ".313".
void writeLeaderTable(Page& page, const LeaderTable& table, bool averages) {
    page.raw("<div class=\"leader\"><table>\n<caption>");
    // A title of the form "Name (basis)" is split: the part before " (" becomes the caption, and
    // the part inside the parentheses goes below it in small type. For "AVG (x)", size 7 and based
    // 3, the substring starts at 5 with length 7 − 3 − 3 = 1, giving "x"; the last character is
    // dropped as the closing parenthesis. Without " (" the whole title is the caption.
    const std::size_t based = table.title.find(" (");
    page.text(table.title.substr(0, based));
    if (based != std::string::npos) {
        page.raw(" <small>");
        page.text(table.title.substr(based + 2, table.title.size() - based - 3));
        page.raw("</small>");
    }
    page.raw("</caption>\n<tbody>\n");
    // Places are numbered from 1 in the order of the entries; entries with equal values still get
    // separate numbers.
    int place = 0;
    for (const LeaderEntry& entry : table.entries) {
        page.raw("<tr><td class=\"place\">" + std::to_string(++place) + "</td><td class=\"name\">");
        page.text(playerNameOf(entry.key));
        page.raw(" <span>");
        page.text(teamNameOf(entry.key));
        page.raw("</span></td><td class=\"value\">");
        // Only an averages table loses its leading zero; other values are written as they come.
        page.text(averages ? withoutLeadingZero(entry.value) : entry.value);
        page.raw("</td></tr>\n");
    }
    page.raw("</tbody>\n</table>");
    // An empty list still writes its caption and an empty table, followed by the note.
    if (table.entries.empty()) page.raw("<p class=\"none\">No one</p>");
    page.raw("</div>\n");
}

// The first list of the batting leaders is the batting average's.
void writeLeaders(Page& page, std::string_view id, std::string_view heading,
                  std::span<const LeaderTable> tables, bool batting) {
    page.raw("<section id=\"" + std::string(id) + "\">\n<h2>");
    page.text(heading);
    page.raw("</h2>\n<div class=\"leaders\">\n");
    // averages is true only for the first table of a batting section.
    for (std::size_t i = 0; i < tables.size(); ++i)
        writeLeaderTable(page, tables[i], batting && i == 0);
    page.raw("</div>\n</section>\n");
}

// The leader lists of the batting section come first, then those of pitching.
constexpr std::size_t battingLeaderLists = 9;

void writeHead(Page& page, std::string_view season) {
    // The viewport line makes phones lay the page out at their own width, so the narrow-screen
    // rules of the style sheet apply instead of a scaled desktop page.
    page.raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
             "<meta name=\"generator\" content=\"boxtally 2.0\">\n<title>");
    // The season name is escaped into the title; the rest of the title is fixed text.
    page.text(season);
    page.raw(" \u00B7 season statistics</title>\n<style>");
    // The style sheet goes in raw and inline, so the page needs no other file. Its custom
    // properties are redefined for dark schemes and for print, and a narrow-screen block shrinks
    // widths and padding.
    page.raw(styleSheet);
    page.raw("</style>\n</head>\n");
}

void writeHeader(Page& page, const SeasonSummary& summary, std::string_view season) {
    const ClockReading& clock = summary.clock;
    // The datetime attribute gets the numeric year-month-day form; the 16-byte buffer holds the
    // ten characters of a four-digit year with room to spare.
    char isoDate[16];
    std::snprintf(isoDate, sizeof isoDate, "%04d-%02d-%02d", clock.year, clock.month, clock.day);
    page.raw("<header class=\"page\"><div>\n<p class=\"kicker\">Season statistics</p>\n<h1>");
    page.text(season);
    page.raw("</h1>\n<p class=\"date\">Report of <time datetime=\"");
    page.raw(isoDate);
    page.raw("\">");
    // The visible date and time come from headerDate and headerTime, escaped, while the attribute
    // carries the machine-readable form.
    page.text(headerDate(clock));
    page.raw("</time>, ");
    page.text(headerTime(clock));
    page.raw("</p>\n<nav><a href=\"#standings\">Standings</a>");
    // The links follow the sections written below. A side's players are linked only when its
    // content is full, and its leaders whenever it is not absent. Standings and Notes are always
    // written, so their links always appear.
    if (summary.battingContent == SectionContent::full)
        page.raw("<a href=\"#batting\">Batting</a>");
    if (summary.battingContent != SectionContent::absent)
        page.raw("<a href=\"#batting-leaders\">Batting leaders</a>");
    if (summary.pitchingContent == SectionContent::full)
        page.raw("<a href=\"#pitching\">Pitching</a>");
    if (summary.pitchingContent != SectionContent::absent)
        page.raw("<a href=\"#pitching-leaders\">Pitching leaders</a>");
    page.raw("<a href=\"#notes\">Notes</a></nav>\n</div></header>\n");
}

void writeNotes(Page& page) {
    // The footer's id is the target of the header's Notes link.
    page.raw(R"(<footer id="notes">
<h2>Notes</h2>
<dl>
<dt>AVG</dt><dd>Hits per at bat, as the printed report rounds it.</dd>
<dt>OBP</dt><dd>(H + BB) / (AB + BB). The statistics files hold no hit-by-pitch or
sacrifice flies.</dd>
<dt>SLG</dt><dd>Total bases (singles, twice doubles, three times triples, four times home
runs) per at bat.</dd>
<dt>OPS</dt><dd>OBP + SLG.</dd>
<dt>IP</dt><dd>Innings as baseball writes them: 38.2 is 38 innings and two outs. The leader
tables show innings as the printed report does, in tenths: 5.7 is 5 innings and two outs.</dd>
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

}  // namespace

// Escaping both kinds of quote lets the result go inside attribute values as well as between tags.
std::string htmlText(std::string_view text) {
    std::string out;
    for (char c : wellFormedUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // Tab and newline are kept. Other bytes below 0x20, and 0x7F, become U+FFFD, so a
            // carriage return shows as the replacement character. Bytes of multibyte characters
            // are 0x80 and above once unsigned, so they pass through.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
                out += "\uFFFD";
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}

std::string seasonHtml(const SeasonSummary& summary, std::string_view season) {
    Page page;
    writeHead(page, season);
    page.raw("<body>\n");
    writeHeader(page, summary, season);
    page.raw("<main>\n");
    writeStandings(page, summary.standings);
    std::span<const LeaderTable> leaders(summary.leaders);
    // summary.leaders holds batting's lists first: up to battingLeaderLists of them when batting
    // is present, capped at the vector's size so a shorter vector is not overrun. With batting
    // absent the count is 0, and every list goes to pitching below.
    const std::size_t battingLists = summary.battingContent == SectionContent::absent
                                         ? 0
                                         : std::min(battingLeaderLists, leaders.size());
    // Players are written only for full content; any other content that is not absent still gets
    // its leader lists.
    if (summary.battingContent == SectionContent::full) {
        page.raw("<section id=\"batting\">\n<h2>Batting</h2>\n");
        writeTeams(page, "batting", summary.batting, battingColumns, writeBattingRow);
        page.raw("</section>\n");
    }
    // An empty batting share writes no leaders section. Pitching's section, by contrast, is
    // written whenever its content is not absent, even with no lists left.
    if (battingLists > 0)
        writeLeaders(page, "batting-leaders", "Batting leaders", leaders.first(battingLists), true);
    if (summary.pitchingContent == SectionContent::full) {
        page.raw("<section id=\"pitching\">\n<h2>Pitching</h2>\n");
        writeTeams(page, "pitching", summary.pitching, pitchingColumns, writePitchingRow);
        page.raw("</section>\n");
    }
    if (summary.pitchingContent != SectionContent::absent)
        writeLeaders(page, "pitching-leaders", "Pitching leaders", leaders.subspan(battingLists),
                     false);
    page.raw("</main>\n");
    writeNotes(page);
    // The script runs at the end of the body, after every table exists. For each table with class
    // sortable it wraps each header's content in a button, and a click sorts the body's rows by
    // that column. Name columns sort as text from A and the others as numbers, largest first; a
    // second click reverses the order. Cells with no number, such as the dash, go last in both
    // directions, because the NaN test returns before the sign is applied. The index tiebreak
    // keeps equal keys in their previous order.
    page.raw("<script>");
    page.raw(sortScript);
    page.raw("</script>\n</body>\n</html>\n");
    return std::move(page).done();
}

}  // namespace boxtally
