// The report viewer: loading limits, line ends, markers, the key bar and paging at
// both ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include "console/report_viewer.h"
#include "platform/file_fault.h"
#include "tests/scripted_keyboard.h"
#include "tests/test_support.h"

using namespace boxtally;
using namespace boxtally::testing;

namespace {

std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}
// Each table entry and each screen row is 80 columns wide, so the expected text is padded with
// blanks to that width; the text given must be no longer than 80.
std::string entryText(const std::string& text) {
    return text + blanks(80 - text.size());
}

std::string numberedLines(int count, const std::string& lineEnd = "\r\n") {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + lineEnd;
    return text;
}

// Loads through a real file, so each loading case reads its contents the same way the viewer reads
// a report.
ReportLineTable tableOf(const ScratchFolder& folder, const std::string& contents) {
    writeFile(folder / "view.PRN", contents);
    return ReportLineTable::load((folder / "view.PRN").string());
}

// The text of row 25, compared padded to 80 columns; the two single bytes between "Back" and "Esc"
// are written to the screen as one cell each.
const std::string keyBar = std::string("Page Down = Next     Page Up = Back     ") + char(25) +
                           ' ' + char(24) + "     Esc = Exit";

// Writes the report once and hooks every wait for a key, so that entry i of firstRows and
// bellsAtWaits is what row 1 and the bell count were just before the i-th key was read.
struct Viewing {
    ScratchFolder folder;
    TextScreen screen;
    ScriptedKeyboard keyboard;
    std::vector<std::string> firstRows;  // row 1 at each wait
    // Bell counts are running totals since the screen was made, not the bells of one wait.
    std::vector<long> bellsAtWaits;

    explicit Viewing(const std::string& contents) {
        writeFile(folder / "view.PRN", contents);
        // The callback captures this, so a Viewing must stay where it was built for its records to
        // land in the right object.
        keyboard.onWait([this] {
            firstRows.push_back(screen.trimmedRowText(1));
            bellsAtWaits.push_back(screen.bellCount());
        });
    }
    // Keys are queued after any the test queued before, one call per key; the viewer returns only
    // on Esc, so the list should end with it.
    void view(const std::vector<int>& keyCodes) {
        for (int key : keyCodes) keyboard.typeKeysLater({key});
        viewReportFile(screen, keyboard, (folder / "view.PRN").string());
    }
};

}  // namespace

// ---- loading: the entries of the line table

namespace {

// lineCount counts table entries, the end marker included, not lines of the file.
struct LoadingCase {
    const char* name;
    std::string contents;
    int lineCount;
    std::vector<std::pair<int, std::string>> entries;  // entry number, text before padding
    bool overflowed;
};

void PrintTo(const LoadingCase& c, std::ostream* out) {
    *out << c.name;
}

class ReportViewerLoading : public ::testing::TestWithParam<LoadingCase> {};

// Only the listed entries are checked, each padded to the full 80 columns.
TEST_P(ReportViewerLoading, GivesTheEntriesAndTheMarker) {
    const LoadingCase& c = GetParam();
    ScratchFolder folder;
    ReportLineTable table = tableOf(folder, c.contents);
    ASSERT_EQ(table.lineCount(), c.lineCount);
    for (const auto& [number, text] : c.entries)
        EXPECT_EQ(table.entry(number), entryText(text)) << "entry " << number;
    EXPECT_EQ(table.overflowed(), c.overflowed);
}

// The E sits in column 80, so a cut at exactly 80 keeps it as the last byte, while a cut one
// column short or one column long would not match.
std::string longLineWithEAt80() {
    std::string line(100, 'x');
    line[79] = 'E';
    return line;
}

// The table holds 819 entries: 818 lines plus the end marker fit, 819 lines fill every entry and
// leave no end marker, and from 820 lines on entry 819 becomes "<No More Room>" with the overflow
// flag set.
INSTANTIATE_TEST_SUITE_P(
    Files, ReportViewerLoading,
    ::testing::Values(
        LoadingCase{"OneLine", "only line\r\n", 2, {{1, "only line"}, {2, "<End of File>"}}, false},
        LoadingCase{"Lines818",
                    numberedLines(818),
                    819,
                    {{818, "line 818"}, {819, "<End of File>"}},
                    false},
        LoadingCase{"Lines819", numberedLines(819), 819, {{819, "line 819"}}, false},
        LoadingCase{"Lines820",
                    numberedLines(820),
                    819,
                    {{818, "line 818"}, {819, "<No More Room>"}},
                    true},
        LoadingCase{"Lines5000", numberedLines(5000), 819, {{819, "<No More Room>"}}, true},
        LoadingCase{"CrLfOrLfAlone",
                    "crlf\r\nlf\nlast without end",
                    4,
                    {{1, "crlf"}, {2, "lf"}, {3, "last without end"}, {4, "<End of File>"}},
                    false},
        // Empty lines count; a lone CR stays in its line.
        LoadingCase{"EmptyLinesAndALoneCr",
                    "\r\n\na\rb\r\n",
                    4,
                    {{1, ""}, {2, ""}, {3, "a\rb"}, {4, "<End of File>"}},
                    false},
        LoadingCase{"EmptyFile", "", 1, {{1, "<End of File>"}}, false},
        LoadingCase{"LongLinesCutTo80",
                    longLineWithEAt80() + "\r\n" + std::string(80, 'y') + "\r\n" +
                        std::string(81, 'z') + "\r\n",
                    4,
                    {{1, longLineWithEAt80().substr(0, 80)},
                     {2, std::string(80, 'y')},
                     {3, std::string(80, 'z')},
                     {4, "<End of File>"}},
                    false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace

// The cursor starts on row 3, so the message goes there and the cursor ends on row 4; the viewer
// never waits for a key.
TEST(ReportViewer, AMissingFileGetsTheMessageAndNoKeyBar) {
    ScratchFolder folder;
    TextScreen screen;
    ScriptedKeyboard keyboard;
    screen.locate(3, 1);
    std::string name = (folder / "NONE.PRN").string();
    viewReportFile(screen, keyboard, name);
    EXPECT_EQ(screen.trimmedRowText(3), name + " not found in the current directory.");
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.trimmedRowText(25), "");
    EXPECT_EQ(keyboard.waitCount(), 0);
}

// Rows 1 to 24 use attribute 0x07 and the key bar uses 0x70, the same two nibbles swapped; after
// Esc the colours are back to 7 on 0 and the cursor stays hidden.
TEST(ReportViewer, TheFirstPageAndTheKeyBar) {
    Viewing viewing(numberedLines(30));
    viewing.view({keys::esc});
    TextScreen& screen = viewing.screen;
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(screen.rowText(row), entryText("line " + std::to_string(row)));
        EXPECT_EQ(screen.cell(row, 1).attribute, 0x07);
        EXPECT_EQ(screen.cell(row, 80).attribute, 0x07);
    }
    EXPECT_EQ(screen.rowText(25), entryText(keyBar));
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(screen.cell(25, column).attribute, 0x70) << column;
    EXPECT_EQ(screen.foreground(), 7);
    EXPECT_EQ(screen.background(), 0);
    EXPECT_FALSE(screen.cursorVisible());
}

// ---- navigation: row 1 and the bells at each wait for a key, the page at the end

namespace {

// firstRows and bellsAtWaits have one element per key, because a wait comes before every key, Esc
// included.
struct NavigationCase {
    const char* name;
    std::string contents;
    std::vector<int> keys;  // Esc last
    std::vector<std::string> firstRows;
    std::vector<long> bellsAtWaits;
    std::vector<std::pair<int, std::string>> rowsAtTheEnd;  // row, trimmed text
};

void PrintTo(const NavigationCase& c, std::ostream* out) {
    *out << c.name;
}

class ReportViewerNavigation : public ::testing::TestWithParam<NavigationCase> {};

// The final bell count must equal the one at the last wait, which shows that Esc rings nothing.
TEST_P(ReportViewerNavigation, ShowsThePagesAndBeepsAtTheEdges) {
    const NavigationCase& c = GetParam();
    Viewing viewing(c.contents);
    viewing.view(c.keys);
    EXPECT_EQ(viewing.firstRows, c.firstRows);
    EXPECT_EQ(viewing.bellsAtWaits, c.bellsAtWaits);
    EXPECT_EQ(viewing.screen.bellCount(), c.bellsAtWaits.back()) << "Esc leaves without a beep";
    for (const auto& [row, text] : c.rowsAtTheEnd)
        EXPECT_EQ(viewing.screen.trimmedRowText(row), text) << "row " << row;
}

// Page Down steps 24 entries, so with 50 entries the pages start at 1, 25 and 49; Down and Up move
// by one entry, and any other key redraws the current page.
std::vector<NavigationCase> navigationCases() {
    using namespace boxtally::keys;
    return {
        // 49 lines and the end marker: 50 entries. Page Down from entry 49 beeps, as
        // does Page Up from the first page.
        NavigationCase{"PagingAtBothEndsWith50Entries",
                       numberedLines(49),
                       {pageDown, pageDown, pageDown, pageUp, pageUp, pageUp, esc},
                       {"line 1", "line 25", "line 49", "line 49", "line 25", "line 1", "line 1"},
                       {0, 0, 0, 1, 1, 1, 2},
                       {{2, "line 2"}}},
        // 49 entries: pages start at 1, 25, 49.
        NavigationCase{"TheLastPageMayShowASingleEntry",
                       numberedLines(48),
                       {pageDown, pageDown, esc},
                       {"line 1", "line 25", "<End of File>"},
                       {0, 0, 0},
                       {{2, ""}, {24, ""}, {25, keyBar}}},
        NavigationCase{"PageUpFromTopLine2To24GoesToTheFirstPage",
                       numberedLines(100),
                       {down, down, down, pageUp, esc},
                       {"line 1", "line 2", "line 3", "line 4", "line 1"},
                       {0, 0, 0, 0, 0},
                       {}},
        NavigationCase{"PageUpFromAbove24GoesBack24",
                       numberedLines(100),
                       {pageDown, down, pageUp, esc},
                       {"line 1", "line 25", "line 26", "line 2"},
                       {0, 0, 0, 0},
                       {}},
        NavigationCase{"OneLineFileBeepsAtEveryEdge",
                       "only\r\n",
                       {pageDown, pageUp, up, down, down, up, esc},
                       {"only", "only", "only", "only", "<End of File>", "<End of File>", "only"},
                       {0, 1, 2, 3, 3, 4, 4},
                       {}},
        // 3 entries: Down goes on until the end marker stands alone on row 1.
        NavigationCase{"DownMovesUntilTheLastEntryStandsAloneOnRow1",
                       numberedLines(2),
                       {down, down, down, esc},
                       {"line 1", "line 2", "<End of File>", "<End of File>"},
                       {0, 0, 0, 1},
                       {{2, ""}}},
        NavigationCase{"ALetterKeyRedrawsTheSamePage",
                       numberedLines(30),
                       {pageDown, 'x', enter, esc},
                       {"line 1", "line 25", "line 25", "line 25"},
                       {0, 0, 0, 0},
                       {}},
    };
}

INSTANTIATE_TEST_SUITE_P(Keys, ReportViewerNavigation, ::testing::ValuesIn(navigationCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace

// A line that begins with a form feed shows only "<New Page>", and the rest of that line is
// dropped.
TEST(ReportViewer, AFormFeedLineShowsAsNewPage) {
    Viewing viewing("before\r\n\fwhatever follows\r\nafter\r\n");
    viewing.view({keys::esc});
    EXPECT_EQ(viewing.screen.rowText(2), entryText("<New Page>"));
    EXPECT_EQ(viewing.screen.trimmedRowText(3), "after");
}

// The bell, tab, escape and vertical-tab bytes land in the row as plain cells: no bell rings and
// no column moves.
TEST(ReportViewer, BytesShowAsTheirGlyphsAndControlsDoNotAct) {
    std::string line = {
        'a', '\a', '\t', 'b', '\x1b', static_cast<char>(0xC9), static_cast<char>(0x82), '\v', 'c'};
    Viewing viewing(line + "\r\n");
    viewing.view({keys::esc});
    EXPECT_EQ(viewing.screen.rowText(1), entryText(line));
    EXPECT_EQ(viewing.screen.bellCount(), 0);
}

// Line n is made of the letter 'A' + n % 26, so row 1 (n = 1) holds B's and row 24 holds Y's; a
// full 80-column row 24 must not push the page up.
TEST(ReportViewer, AFullPageOfFullRowsDoesNotScroll) {
    std::string text;
    for (int n = 1; n <= 30; ++n) text += std::string(80, static_cast<char>('A' + n % 26)) + "\r\n";
    Viewing viewing(text);
    viewing.view({keys::esc});
    EXPECT_EQ(viewing.screen.rowText(1), std::string(80, 'B'));
    EXPECT_EQ(viewing.screen.rowText(24), std::string(80, 'Y'));
    EXPECT_EQ(viewing.screen.trimmedRowText(25), keyBar);
}

// The Page Down keys are queued before view adds Esc, so they are read first.
TEST(ReportViewer, TooManyLinesBeepWhileLoadingAndShowNoMoreRoom) {
    Viewing viewing(numberedLines(820));
    for (int i = 0; i < 35; ++i) viewing.keyboard.typeKeysLater({keys::pageDown});
    viewing.view({keys::esc});
    // The beep came while loading, before the first page was waited on.
    EXPECT_EQ(viewing.bellsAtWaits.front(), 1);
    // Pages start at 1, 25, ..., 817 (entry 817 + 24 is past the 819 entries): the
    // 35th Page Down beeps.
    ASSERT_EQ(viewing.firstRows.size(), 36u);
    // A page starting at entry 1 + 24k: k = 33 gives 793 and k = 34 gives 817, the last start,
    // since from 817 a further 24 entries would pass entry 819.
    EXPECT_EQ(viewing.firstRows[33], "line 793");
    EXPECT_EQ(viewing.firstRows[34], "line 817");
    EXPECT_EQ(viewing.firstRows[35], "line 817");
    EXPECT_EQ(viewing.bellsAtWaits[34], 1);
    // Only the refused 35th Page Down adds a bell after the one rung while loading.
    EXPECT_EQ(viewing.bellsAtWaits[35], 2);
    // The last page shows entries 817 to 819 and leaves row 4 on down blank.
    EXPECT_EQ(viewing.screen.trimmedRowText(2), "line 818");
    EXPECT_EQ(viewing.screen.trimmedRowText(3), "<No More Room>");
    EXPECT_EQ(viewing.screen.trimmedRowText(4), "");
}

TEST(ReportViewer, AnUnreadableFileIsAFault) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "sub");
    // Root is not stopped by permission bits, so the file would open and no fault could be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeFile(folder / "locked.PRN", "x\r\n");
    std::filesystem::permissions(folder / "locked.PRN", std::filesystem::perms::none);
    TextScreen screen;
    ScriptedKeyboard keyboard;
    // An unreadable file raises FileFault, unlike a missing one, which only gets the message.
    EXPECT_THROW(viewReportFile(screen, keyboard, (folder / "locked.PRN").string()), FileFault);
}
