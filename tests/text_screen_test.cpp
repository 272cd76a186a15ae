// The PC text screen model: cells, colours, cursor, the wrap rule, scrolling, clearing
// and the control codes.
#include <gtest/gtest.h>

#include "platform/text_screen.h"
#include "tests/scripted_keyboard.h"

using namespace boxtally;

namespace {

std::string repeated(char character, int count) {
    return std::string(static_cast<std::size_t>(count), character);
}

}  // namespace

// Rows and columns count from 1 on a 25 by 80 grid. Blank means a space in attribute 0x07, which
// is foreground 7 in the low four bits and background 0 in the high four, as the 0x1F of the next
// test confirms.
TEST(TextScreen, StartsBlankInLightGreyOnBlackWithTheCursorHome) {
    TextScreen screen;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), repeated(' ', 80));
    EXPECT_EQ(screen.cell(25, 80), (ScreenCell{' ', 0x07}));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, WritesAtTheCursorInTheCurrentColours) {
    TextScreen screen;
    // Colours set here apply only to later writes. Foreground 15 on background 1 gives attribute
    // 0x1F, which foreground() and background() split back into 15 and 1.
    screen.setColors(15, 1);
    screen.locate(11, 1);
    screen.write("Enter");
    EXPECT_EQ(screen.text(11, 1, 5), "Enter");
    EXPECT_EQ(screen.cell(11, 1).attribute, 0x1F);
    EXPECT_EQ(screen.cell(11, 1).foreground(), 15);
    EXPECT_EQ(screen.cell(11, 1).background(), 1);
    // The cell just past the text keeps the blank screen's 0x07, so setColors recolours nothing
    // already on the screen.
    EXPECT_EQ(screen.cell(11, 6).attribute, 0x07);
    // Five characters written from column 1 leave the cursor one past them, at column 6, on the
    // same row.
    EXPECT_EQ(screen.cursorRow(), 11);
    EXPECT_EQ(screen.cursorColumn(), 6);
}

// The text is 62 characters long. From column 60 it would end at column 121, so the whole text
// starts row 13 instead of being split. Row 12 keeps its 21 blank cells from column 60 to 80, and
// the cursor ends at 1 + 62 = 63.
TEST(TextScreen, ATextThatWouldRunPastColumn80StartsTheNextRow) {
    TextScreen screen;
    screen.locate(12, 60);
    screen.write("Do you want to output just the Batting Leaders' Tables? [Y/n] ");
    EXPECT_EQ(screen.text(12, 60, 80), repeated(' ', 21));
    EXPECT_EQ(screen.trimmedRowText(13),
              "Do you want to output just the Batting Leaders' Tables? [Y/n]");
    EXPECT_EQ(screen.cursorRow(), 13);
    EXPECT_EQ(screen.cursorColumn(), 63);
}

TEST(TextScreen, ATextThatJustFitsStaysAndTheNextOutputStartsTheNextRow) {
    TextScreen screen;
    screen.locate(12, 56);
    // The text ends exactly on column 80, so it is not moved to the next row.
    screen.write("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters: columns 56 to 80
    EXPECT_EQ(screen.text(12, 56, 80), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(screen.cursorRow(), 12);
    // Column 81 is a pending position just off the row. The wrap is deferred until something more
    // is written, and then "Z" lands on row 13, column 1.
    EXPECT_EQ(screen.cursorColumn(), 81);
    screen.write("Z");
    EXPECT_EQ(screen.cell(13, 1).character, 'Z');
    EXPECT_EQ(screen.cursorColumn(), 2);
}

// From column 1 a moving start gains nothing, so 100 characters are cut instead: 80 'a' fill row
// 3, and the 20 'b' go to row 4 with the cursor at 20 + 1 = 21.
TEST(TextScreen, ATextLongerThanARowFromColumn1IsCutIntoRows) {
    TextScreen screen;
    screen.locate(3, 1);
    screen.write(repeated('a', 80) + repeated('b', 20));
    EXPECT_EQ(screen.rowText(3), repeated('a', 80));
    EXPECT_EQ(screen.trimmedRowText(4), repeated('b', 20));
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 21);
}

// From column 5, 90 characters neither fit nor start a row. They first move to row 4, leaving row
// 3 blank, then are cut into 80 and 10.
TEST(TextScreen, ATextLongerThanARowFromAnotherColumnStartsTheNextRowFirst) {
    TextScreen screen;
    screen.locate(3, 5);
    screen.write(repeated('c', 90));
    EXPECT_EQ(screen.rowText(3), repeated(' ', 80));
    EXPECT_EQ(screen.rowText(4), repeated('c', 80));
    EXPECT_EQ(screen.trimmedRowText(5), repeated('c', 10));
}

TEST(TextScreen, EndingTheLineOnRow24ScrollsRows1To24AndLeavesRow25) {
    TextScreen screen;
    screen.locate(25, 1);
    screen.write("key bar");
    // Each row is labelled with its own number, so the one-row shift after the scroll can be read
    // off: row 1 then holds "row 2".
    for (int row = 1; row <= 24; ++row) {
        screen.locate(row, 1);
        screen.write("row " + std::to_string(row));
    }
    screen.setColors(15, 1);
    screen.locate(24, 10);
    // endLine on row 24 scrolls, wherever the cursor is on the row (here column 10). The new row
    // 24 is blank in the current colours, 0x1F, while row 25 (the key bar) stays put.
    screen.endLine();
    EXPECT_EQ(screen.trimmedRowText(1), "row 2");
    EXPECT_EQ(screen.trimmedRowText(23), "row 24");
    EXPECT_EQ(screen.rowText(24), repeated(' ', 80));
    EXPECT_EQ(screen.cell(24, 1).attribute, 0x1F);
    EXPECT_EQ(screen.trimmedRowText(25), "key bar");
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, FillingRow24ToItsEndDoesNotScrollUntilTheNextOutput) {
    TextScreen screen;
    screen.locate(1, 1);
    screen.write("top");
    screen.locate(24, 1);
    // 80 characters from column 1 end on column 80 with the cursor pending at 81. Nothing scrolls
    // yet, so row 1 still shows "top".
    screen.write(repeated('x', 80));
    EXPECT_EQ(screen.trimmedRowText(1), "top");
    EXPECT_EQ(screen.rowText(24), repeated('x', 80));
    // The deferred wrap from row 24 scrolls rows 1 to 24. "top" is lost, old row 2 (blank) becomes
    // row 1, and the x's move up to row 23.
    screen.write("y");
    EXPECT_EQ(screen.trimmedRowText(1), "");
    EXPECT_EQ(screen.rowText(23), repeated('x', 80));
    EXPECT_EQ(screen.trimmedRowText(24), "y");
}

TEST(TextScreen, WritingTheWholeOfRow25NeitherScrollsNorMovesOff) {
    TextScreen screen;
    screen.locate(1, 1);
    screen.write("top");
    screen.locate(25, 1);
    // A full row 25 leaves its cursor pending at column 81. The check on row 1 below shows this
    // causes no scroll of rows 1 to 24.
    screen.write(repeated(' ', 80));
    screen.locate(25, 1);
    screen.write("Page Down = Next");
    EXPECT_EQ(screen.trimmedRowText(1), "top");
    EXPECT_EQ(screen.trimmedRowText(25), "Page Down = Next");
}

TEST(TextScreen, WriteLineWritesAndEndsTheLine) {
    TextScreen screen;
    screen.locate(11, 1);
    // writeLine is write followed by endLine, so the next plain write begins at column 1 of the
    // following row.
    screen.writeLine("first");
    screen.write("second");
    EXPECT_EQ(screen.trimmedRowText(11), "first");
    EXPECT_EQ(screen.trimmedRowText(12), "second");
}

TEST(TextScreen, ClearingFillsRows1To24WithTheCurrentColoursAndKeepsRow25) {
    TextScreen screen;
    screen.locate(25, 1);
    screen.write("bar");
    screen.locate(10, 10);
    screen.write("text");
    screen.setColors(15, 1);
    // clear blanks rows 1 to 24 in the current colours, leaves row 25 and its old 0x07 untouched,
    // and sends the cursor home.
    screen.clear();
    for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(screen.rowText(row), repeated(' ', 80));
        // Column 40 stands for the whole row. Its attribute 0x1F proves the blanks carry the
        // current colours, not the default.
        EXPECT_EQ(screen.cell(row, 40).attribute, 0x1F);
    }
    EXPECT_EQ(screen.trimmedRowText(25), "bar");
    EXPECT_EQ(screen.cell(25, 80).attribute, 0x07);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, TheBellBeepsWithoutTouchingTheScreen) {
    TextScreen screen;
    screen.locate(5, 5);
    // The bell byte is counted but takes no cell: 'a' is at column 5, 'b' at column 6, and column
    // 7 stays blank.
    screen.write("a\ab");
    EXPECT_EQ(screen.bellCount(), 1);
    EXPECT_EQ(screen.text(5, 5, 7), "ab ");
    screen.beep();
    EXPECT_EQ(screen.bellCount(), 2);
}

TEST(TextScreen, TabMovesToTheNextStopOfEightColumns) {
    TextScreen screen;
    screen.locate(2, 1);
    // Tab stops are at columns 1, 9, 17 and so on. After "ab" the cursor is at column 3, and the
    // tab takes it to 9.
    screen.write("ab\tc");
    EXPECT_EQ(screen.cell(2, 9).character, 'c');
    screen.locate(3, 9);
    // A tab from a stop itself still moves a full eight columns, from 9 to 17.
    screen.write("\tz");
    EXPECT_EQ(screen.cell(3, 17).character, 'z');
}

TEST(TextScreen, LineFeedCarriageReturnHomeAndClearAreControls) {
    TextScreen screen;
    screen.locate(5, 10);
    // "\n" goes to column 1 of the next row, not to the column where the text began: "cd" lands at
    // row 6, column 1.
    screen.write("ab\ncd");
    EXPECT_EQ(screen.text(5, 10, 11), "ab");
    EXPECT_EQ(screen.text(6, 1, 2), "cd");
    // "\r" returns to column 1 of the same row without clearing it, so 'X' overwrites 'c' and 'd'
    // survives.
    screen.write("\rX");
    EXPECT_EQ(screen.text(6, 1, 2), "Xd");
    // "\v" sends the cursor home, to row 1, column 1, without clearing anything.
    screen.write("\vH");
    EXPECT_EQ(screen.cell(1, 1).character, 'H');
    screen.locate(25, 1);
    screen.write("bar");
    screen.locate(7, 7);
    // "\f" acts as clear(): rows 1 to 24 are blanked, row 25 is kept and the cursor goes home.
    screen.write("\f");
    EXPECT_EQ(screen.trimmedRowText(6), "");
    EXPECT_EQ(screen.trimmedRowText(25), "bar");
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

// Codes 0x1C to 0x1F move the cursor right, left, up and down. Traced from row 10, column 10:
// right gives column 11, two lefts give 9, up gives row 9, two downs give row 11. None of them
// writes a cell.
TEST(TextScreen, Codes28To31MoveTheCursor) {
    TextScreen screen;
    screen.locate(10, 10);
    screen.write("\x1c");
    EXPECT_EQ(screen.cursorColumn(), 11);
    screen.write("\x1d\x1d");
    EXPECT_EQ(screen.cursorColumn(), 9);
    screen.write("\x1e");
    EXPECT_EQ(screen.cursorRow(), 9);
    screen.write("\x1f\x1f");
    EXPECT_EQ(screen.cursorRow(), 11);
    EXPECT_EQ(screen.rowText(10), repeated(' ', 80));
    screen.locate(1, 1);
    // At the home position, up and left stay where they are instead of wrapping.
    screen.write("\x1e\x1d");
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    screen.locate(4, 80);
    // Right from column 80 wraps to column 1 of the next row.
    screen.write("\x1c");
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, EveryOtherCodeShowsItsGlyph) {
    TextScreen screen;
    screen.locate(1, 1);
    // Backspace, escape, 127 and bytes above 127 are not controls for write(). Each is stored as
    // its own byte and advances the cursor.
    std::string glyphs = {'\x01',
                          '\x08',
                          '\x0e',
                          '\x1b',
                          '\x18',
                          '\x19',
                          '\x7f',
                          static_cast<char>(254),
                          static_cast<char>(201)};
    screen.write(glyphs);
    EXPECT_EQ(screen.text(1, 1, 9), glyphs);
    EXPECT_EQ(screen.bellCount(), 0);
}

TEST(TextScreen, WriteGlyphsShowsControlCodesAsGlyphs) {
    TextScreen screen;
    screen.locate(2, 1);
    std::string bytes = {'a', '\a', '\t', '\n', '\f', '\r', '\x1c', 'b'};
    // writeGlyphs takes every byte as a glyph, even the ones write() treats as controls. Eight
    // bytes therefore fill columns 1 to 8, leave the cursor at 9 and ring no bell.
    screen.writeGlyphs(bytes);
    EXPECT_EQ(screen.text(2, 1, 8), bytes);
    EXPECT_EQ(screen.bellCount(), 0);
    EXPECT_EQ(screen.cursorColumn(), 9);
}

TEST(TextScreen, PositionsOutsideTheScreenAreIgnored) {
    TextScreen screen;
    // setCell drops positions outside rows 1 to 25 and columns 1 to 80 without an error.
    screen.setCell(0, 1, ScreenCell{'x', 0x70});
    screen.setCell(26, 1, ScreenCell{'x', 0x70});
    screen.setCell(1, 81, ScreenCell{'x', 0x70});
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), repeated(' ', 80));
    // locate clamps its position into the grid instead of ignoring it: row 30, column 90 becomes
    // 25, 80.
    screen.locate(30, 90);
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 80);
}

TEST(TextScreen, ChangesAreCountedForTheMirror) {
    TextScreen screen;
    // The test checks only that the count rises, not by how much. A change in cursor visibility
    // counts too, not only cell writes.
    std::uint64_t before = screen.changeCount();
    screen.write("a");
    EXPECT_GT(screen.changeCount(), before);
    before = screen.changeCount();
    screen.setCursorVisible(true);
    EXPECT_GT(screen.changeCount(), before);
}

// The scripted keyboard the headless tests drive.
TEST(TextScreenScriptedKeyboard, KeysTypedAheadArePolledAndFlushed) {
    ScriptedKeyboard keyboard;
    // type puts keys in the buffer at once. typeLater holds keys back until they arrive.
    keyboard.type("ab");
    keyboard.typeLater("c");
    EXPECT_EQ(keyboard.pollKey(), 'a');
    // flush drops the 'b' still buffered. The 'c' has not arrived yet, so it survives the flush.
    keyboard.flush();
    EXPECT_EQ(keyboard.pollKey(), std::nullopt);
    EXPECT_EQ(keyboard.waitKey(), 'c');
    // Once no keys are buffered or still to arrive, waitKey throws instead of blocking.
    EXPECT_THROW(keyboard.waitKey(), KeyScriptExhausted);
}

TEST(TextScreenScriptedKeyboard, TheTimedWaitRunsOnTheDrivenClock) {
    using std::chrono::milliseconds;
    ScriptedKeyboard keyboard;
    // With nothing to arrive, a timed wait times out, and the clock advances by the full 2000 ms.
    EXPECT_FALSE(keyboard.waitForKey(milliseconds(2000)));
    EXPECT_EQ(keyboard.now(), milliseconds(2000));
    // The 500 ms delay counts from the current time, so 'x' arrives at 2500. The wait stops there,
    // well inside its 2000 ms.
    keyboard.typeLater("x", milliseconds(500));
    EXPECT_TRUE(keyboard.waitForKey(milliseconds(2000)));
    EXPECT_EQ(keyboard.now(), milliseconds(2500));
    EXPECT_EQ(keyboard.keysWaiting(), 1u);  // the key stays in the buffer
    EXPECT_EQ(keyboard.waitKey(), 'x');
    keyboard.typeLater("y", milliseconds(3000));
    EXPECT_FALSE(keyboard.waitForKey(milliseconds(2000)));
    // 'y' is due at 2500 + 3000 = 5500. A 2000 ms wait ends empty at 4500, and waitKey then
    // advances the clock to the key's arrival at 5500.
    EXPECT_EQ(keyboard.now(), milliseconds(4500));
    EXPECT_EQ(keyboard.waitKey(), 'y');
    EXPECT_EQ(keyboard.now(), milliseconds(5500));
}
