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
std::string entryText(const std::string& text) {
    return text + blanks(80 - text.size());
}

std::string numberedLines(int count, const std::string& lineEnd = "\r\n") {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + lineEnd;
    return text;
}

ReportLineTable tableOf(const ScratchFolder& folder, const std::string& contents) {
    writeFile(folder / "view.PRN", contents);
    return ReportLineTable::load((folder / "view.PRN").string());
}

const std::string keyBar = std::string("Page Down = Next     Page Up = Back     ") + char(25) +
                           ' ' + char(24) + "     Esc = Exit";

struct Viewing {
    ScratchFolder folder;
    TextScreen screen;
    ScriptedKeyboard keyboard;
    std::vector<std::string> firstRows;  // row 1 at each wait
    std::vector<long> bellsAtWaits;

    explicit Viewing(const std::string& contents) {
        writeFile(folder / "view.PRN", contents);
        keyboard.onWait([this] {
            firstRows.push_back(screen.trimmedRowText(1));
            bellsAtWaits.push_back(screen.bellCount());
        });
    }
    void view(std::initializer_list<int> keyCodes) {
        for (int key : keyCodes) keyboard.typeKeysLater({key});
        viewReportFile(screen, keyboard, (folder / "view.PRN").string());
    }
};

}  // namespace

TEST(ReportViewer, A1LineFileGivesTheLineAndTheEndMarker) {
    ScratchFolder folder;
    ReportLineTable table = tableOf(folder, "only line\r\n");
    ASSERT_EQ(table.lineCount(), 2);
    EXPECT_EQ(table.entry(1), entryText("only line"));
    EXPECT_EQ(table.entry(2), entryText("<End of File>"));
    EXPECT_FALSE(table.overflowed());
}

TEST(ReportViewer, LoadingLimits818And819And820) {
    ScratchFolder folder;
    ReportLineTable t818 = tableOf(folder, numberedLines(818));
    ASSERT_EQ(t818.lineCount(), 819);
    EXPECT_EQ(t818.entry(818), entryText("line 818"));
    EXPECT_EQ(t818.entry(819), entryText("<End of File>"));
    EXPECT_FALSE(t818.overflowed());

    ReportLineTable t819 = tableOf(folder, numberedLines(819));
    ASSERT_EQ(t819.lineCount(), 819);
    EXPECT_EQ(t819.entry(819), entryText("line 819"));
    EXPECT_FALSE(t819.overflowed());

    ReportLineTable t820 = tableOf(folder, numberedLines(820));
    ASSERT_EQ(t820.lineCount(), 819);
    EXPECT_EQ(t820.entry(818), entryText("line 818"));
    EXPECT_EQ(t820.entry(819), entryText("<No More Room>"));
    EXPECT_TRUE(t820.overflowed());

    ReportLineTable t5000 = tableOf(folder, numberedLines(5000));
    ASSERT_EQ(t5000.lineCount(), 819);
    EXPECT_EQ(t5000.entry(819), entryText("<No More Room>"));
}

TEST(ReportViewer, LinesMayEndWithCrLfOrLfAlone) {
    ScratchFolder folder;
    ReportLineTable table = tableOf(folder, "crlf\r\nlf\nlast without end");
    ASSERT_EQ(table.lineCount(), 4);
    EXPECT_EQ(table.entry(1), entryText("crlf"));
    EXPECT_EQ(table.entry(2), entryText("lf"));
    EXPECT_EQ(table.entry(3), entryText("last without end"));
    EXPECT_EQ(table.entry(4), entryText("<End of File>"));
}

TEST(ReportViewer, EmptyLinesCountAndALoneCrStaysInTheLine) {
    ScratchFolder folder;
    ReportLineTable table = tableOf(folder, "\r\n\na\rb\r\n");
    ASSERT_EQ(table.lineCount(), 4);
    EXPECT_EQ(table.entry(1), blanks(80));
    EXPECT_EQ(table.entry(2), blanks(80));
    EXPECT_EQ(table.entry(3), entryText("a\rb"));
}

TEST(ReportViewer, AnEmptyFileShowsJustTheEndMarker) {
    ScratchFolder folder;
    ReportLineTable table = tableOf(folder, "");
    ASSERT_EQ(table.lineCount(), 1);
    EXPECT_EQ(table.entry(1), entryText("<End of File>"));
}

TEST(ReportViewer, LongLinesAreCutTo80) {
    ScratchFolder folder;
    std::string longLine(100, 'x');
    longLine[79] = 'E';
    ReportLineTable table = tableOf(folder, longLine + "\r\n" + std::string(80, 'y') + "\r\n" +
                                                std::string(81, 'z') + "\r\n");
    EXPECT_EQ(table.entry(1), longLine.substr(0, 80));
    EXPECT_EQ(table.entry(2), std::string(80, 'y'));
    EXPECT_EQ(table.entry(3), std::string(80, 'z'));
    EXPECT_EQ(table.entry(4), entryText("<End of File>"));
}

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

TEST(ReportViewer, PagingAtBothEndsWith50Entries) {
    Viewing viewing(numberedLines(49));  // 49 lines and the end marker: 50 entries
    viewing.view({keys::pageDown, keys::pageDown, keys::pageDown, keys::pageUp, keys::pageUp,
                  keys::pageUp, keys::esc});
    std::vector<std::string> expected = {"line 1",  "line 25", "line 49", "line 49",
                                         "line 25", "line 1",  "line 1"};
    EXPECT_EQ(viewing.firstRows, expected);
    // Page Down from entry 49 beeps, as does Page Up from the first page.
    std::vector<long> bells = {0, 0, 0, 1, 1, 1, 2};
    EXPECT_EQ(viewing.bellsAtWaits, bells);
    EXPECT_EQ(viewing.screen.trimmedRowText(2), "line 2");
}

TEST(ReportViewer, TheLastPageMayShowASingleEntry) {
    Viewing viewing(numberedLines(48));  // 49 entries: pages start at 1, 25, 49
    viewing.view({keys::pageDown, keys::pageDown, keys::esc});
    EXPECT_EQ(viewing.firstRows.back(), "<End of File>");
    EXPECT_EQ(viewing.screen.trimmedRowText(2), "");
    EXPECT_EQ(viewing.screen.trimmedRowText(24), "");
    EXPECT_EQ(viewing.screen.trimmedRowText(25), keyBar);
}

TEST(ReportViewer, PageUpFromTopLine2To24GoesToTheFirstPage) {
    Viewing viewing(numberedLines(100));
    viewing.view({keys::down, keys::down, keys::down, keys::pageUp, keys::esc});
    std::vector<std::string> expected = {"line 1", "line 2", "line 3", "line 4", "line 1"};
    EXPECT_EQ(viewing.firstRows, expected);
    EXPECT_EQ(viewing.screen.bellCount(), 0);
}

TEST(ReportViewer, PageUpFromAbove24GoesBack24) {
    Viewing viewing(numberedLines(100));
    viewing.view({keys::pageDown, keys::down, keys::pageUp, keys::esc});
    std::vector<std::string> expected = {"line 1", "line 25", "line 26", "line 2"};
    EXPECT_EQ(viewing.firstRows, expected);
}

TEST(ReportViewer, OneLineFileBeepsAtEveryEdge) {
    Viewing viewing("only\r\n");
    viewing.view(
        {keys::pageDown, keys::pageUp, keys::up, keys::down, keys::down, keys::up, keys::esc});
    std::vector<std::string> expected = {"only",          "only",          "only", "only",
                                         "<End of File>", "<End of File>", "only"};
    EXPECT_EQ(viewing.firstRows, expected);
    std::vector<long> bells = {0, 1, 2, 3, 3, 4, 4};
    EXPECT_EQ(viewing.bellsAtWaits, bells);
}

TEST(ReportViewer, DownMovesUntilTheLastEntryStandsAloneOnRow1) {
    Viewing viewing(numberedLines(2));  // 3 entries
    viewing.view({keys::down, keys::down, keys::down, keys::esc});
    std::vector<std::string> expected = {"line 1", "line 2", "<End of File>", "<End of File>"};
    EXPECT_EQ(viewing.firstRows, expected);
    EXPECT_EQ(viewing.screen.bellCount(), 1);
    EXPECT_EQ(viewing.screen.trimmedRowText(2), "");
}

TEST(ReportViewer, ALetterKeyRedrawsTheSamePage) {
    Viewing viewing(numberedLines(30));
    viewing.view({keys::pageDown, 'x', keys::enter, keys::esc});
    std::vector<std::string> expected = {"line 1", "line 25", "line 25", "line 25"};
    EXPECT_EQ(viewing.firstRows, expected);
    EXPECT_EQ(viewing.screen.bellCount(), 0);
}

TEST(ReportViewer, AFormFeedLineShowsAsNewPage) {
    Viewing viewing("before\r\n\fwhatever follows\r\nafter\r\n");
    viewing.view({keys::esc});
    EXPECT_EQ(viewing.screen.rowText(2), entryText("<New Page>"));
    EXPECT_EQ(viewing.screen.trimmedRowText(3), "after");
}

TEST(ReportViewer, BytesShowAsTheirGlyphsAndControlsDoNotAct) {
    std::string line = {
        'a', '\a', '\t', 'b', '\x1b', static_cast<char>(0xC9), static_cast<char>(0x82), '\v', 'c'};
    Viewing viewing(line + "\r\n");
    viewing.view({keys::esc});
    EXPECT_EQ(viewing.screen.rowText(1), entryText(line));
    EXPECT_EQ(viewing.screen.bellCount(), 0);
}

TEST(ReportViewer, AFullPageOfFullRowsDoesNotScroll) {
    std::string text;
    for (int n = 1; n <= 30; ++n) text += std::string(80, static_cast<char>('A' + n % 26)) + "\r\n";
    Viewing viewing(text);
    viewing.view({keys::esc});
    EXPECT_EQ(viewing.screen.rowText(1), std::string(80, 'B'));
    EXPECT_EQ(viewing.screen.rowText(24), std::string(80, 'Y'));
    EXPECT_EQ(viewing.screen.trimmedRowText(25), keyBar);
}

TEST(ReportViewer, TooManyLinesBeepWhileLoadingAndShowNoMoreRoom) {
    Viewing viewing(numberedLines(820));
    for (int i = 0; i < 35; ++i) viewing.keyboard.typeKeysLater({keys::pageDown});
    viewing.view({keys::esc});
    // The beep came while loading, before the first page was waited on.
    EXPECT_EQ(viewing.bellsAtWaits.front(), 1);
    // Pages start at 1, 25, ..., 817 (entry 817 + 24 is past the 819 entries): the
    // 35th Page Down beeps.
    ASSERT_EQ(viewing.firstRows.size(), 36u);
    EXPECT_EQ(viewing.firstRows[33], "line 793");
    EXPECT_EQ(viewing.firstRows[34], "line 817");
    EXPECT_EQ(viewing.firstRows[35], "line 817");
    EXPECT_EQ(viewing.bellsAtWaits[34], 1);
    EXPECT_EQ(viewing.bellsAtWaits[35], 2);
    EXPECT_EQ(viewing.screen.trimmedRowText(2), "line 818");
    EXPECT_EQ(viewing.screen.trimmedRowText(3), "<No More Room>");
    EXPECT_EQ(viewing.screen.trimmedRowText(4), "");
}

TEST(ReportViewer, AnUnreadableFileIsAFault) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "sub");
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeFile(folder / "locked.PRN", "x\r\n");
    std::filesystem::permissions(folder / "locked.PRN", std::filesystem::perms::none);
    TextScreen screen;
    ScriptedKeyboard keyboard;
    EXPECT_THROW(viewReportFile(screen, keyboard, (folder / "locked.PRN").string()), FileFault);
}
