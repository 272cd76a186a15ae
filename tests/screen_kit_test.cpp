// The screen kit: display detection, keyboard flush, the box with its title, footer
// and shadow, and the yes/no prompt; and the progress lines on the screen.
#include <gtest/gtest.h>

#include "console/screen_kit.h"
#include "console/screen_status_display.h"
#include "tests/scripted_keyboard.h"

using namespace boxtally;

namespace {

// An attribute byte holds the background in its high nibble and the foreground in its low nibble:
// 3 × 16 + 14 = 0x3E, and 1 × 16 + 15 = 0x1F.
constexpr std::uint8_t boxAttribute = 0x3E;      // yellow on cyan
constexpr std::uint8_t colourShadow = 0x08;      // dark grey on black
constexpr std::uint8_t monochromeShadow = 0x70;  // black on light grey
constexpr std::uint8_t normalAttribute = 0x1F;   // bright white on blue

std::uint8_t code(int value) {
    return static_cast<std::uint8_t>(value);
}

// Draws the box several tests share, rows 2 to 8 and columns 15 to 65 in yellow on cyan, with the
// title, no footer and shadow flag 1, on a cleared white-on-blue screen; the display mode picks
// the shadow colour.
TextScreen titleScreenBox(char displayMode) {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clear();
    drawBox(screen, 2, 15, 8, 65, 14, 3, "** BOXTALLY **", "", 1, displayMode);
    return screen;
}

}  // namespace

TEST(ScreenKit, DetectsColourFromTheTerminal) {
    struct Case {
        int colors;
        bool noColor;
        int expected;
    };
    // 8 and 256 colours give -1; NO_COLOR, 0 colours and 2 colours give 0.
    for (Case c : {Case{256, false, -1}, Case{8, false, -1}, Case{16, true, 0}, Case{0, false, 0},
                   Case{2, false, 0}}) {
        // Starts at 99, so the test can tell that detection writes a value in every case.
        int colorDisplay = 99;
        detectColorDisplay(colorDisplay, DisplayCapabilities{c.colors, c.noColor});
        EXPECT_EQ(colorDisplay, c.expected) << c.colors << " colours, NO_COLOR " << c.noColor;
    }
}

TEST(ScreenKit, TheTitleBoxHasItsCornersBordersAndTitle) {
    TextScreen screen = titleScreenBox('C');
    EXPECT_EQ(screen.cell(2, 15).character, code(201));
    EXPECT_EQ(screen.cell(2, 65).character, code(187));
    EXPECT_EQ(screen.cell(8, 15).character, code(200));
    EXPECT_EQ(screen.cell(8, 65).character, code(188));
    // On the top border, columns 33 to 48 hold the title and its end pieces instead of plain
    // border.
    for (int column = 16; column <= 64; ++column) {
        if (column < 33 || column > 48) {
            EXPECT_EQ(screen.cell(2, column).character, code(205)) << column;
        }
        EXPECT_EQ(screen.cell(8, column).character, code(205)) << column;
    }
    // The title starts at (15 + 65) / 2 − 14 / 2 = 33, the same formula as the footer: an end
    // piece there, the 14 characters at 34 to 47, and the closing piece at 48.
    EXPECT_EQ(screen.cell(2, 33).character, code(181));
    EXPECT_EQ(screen.text(2, 34, 47), "** BOXTALLY **");
    EXPECT_EQ(screen.cell(2, 48).character, code(198));
    for (int row = 3; row <= 7; ++row) {
        EXPECT_EQ(screen.cell(row, 15).character, code(186));
        EXPECT_EQ(screen.cell(row, 65).character, code(186));
        EXPECT_EQ(screen.text(row, 16, 64), std::string(49, ' '));
        EXPECT_EQ(screen.cell(row, 40).attribute, boxAttribute);
    }
    for (int column = 15; column <= 65; ++column) {
        EXPECT_EQ(screen.cell(2, column).attribute, boxAttribute);
        EXPECT_EQ(screen.cell(8, column).attribute, boxAttribute);
    }
    // The box leaves the screen's colours set to its own, 14 on 3.
    EXPECT_EQ(screen.foreground(), 14);
    EXPECT_EQ(screen.background(), 3);
}

TEST(ScreenKit, TheShadowLiesOneRowBelowAndTwoColumnsRight) {
    TextScreen screen = titleScreenBox('C');
    // The shadow sits one row down and two columns right: row 9 from column 17 to 67, and columns
    // 66 and 67 from row 3 to row 8.
    for (int column = 17; column <= 67; ++column)
        EXPECT_EQ(screen.cell(9, column).attribute, colourShadow) << column;
    for (int row = 3; row <= 8; ++row) {
        EXPECT_EQ(screen.cell(row, 66).attribute, colourShadow) << row;
        EXPECT_EQ(screen.cell(row, 67).attribute, colourShadow) << row;
        EXPECT_EQ(screen.cell(row, 68).attribute, normalAttribute) << row;
    }
    // Cells just outside that offset keep the normal attribute: columns 15 and 16 of row 9, column
    // 68, and row 2 beside the top border.
    EXPECT_EQ(screen.cell(9, 15).attribute, normalAttribute);
    EXPECT_EQ(screen.cell(9, 16).attribute, normalAttribute);
    EXPECT_EQ(screen.cell(9, 68).attribute, normalAttribute);
    EXPECT_EQ(screen.cell(2, 66).attribute, normalAttribute);
    EXPECT_EQ(screen.cell(2, 67).attribute, normalAttribute);
    EXPECT_EQ(screen.cell(10, 40).attribute, normalAttribute);
}

TEST(ScreenKit, TheMonochromeShadowIsBlackOnLightGrey) {
    TextScreen screen = titleScreenBox('M');
    EXPECT_EQ(screen.cell(9, 17).attribute, monochromeShadow);
    EXPECT_EQ(screen.cell(3, 67).attribute, monochromeShadow);
    // Any mode other than 'M' gets the colour shadow.
    TextScreen other = titleScreenBox('X');
    EXPECT_EQ(other.cell(9, 17).attribute, colourShadow);
}

TEST(ScreenKit, TheShadowKeepsTheCharactersUnderIt) {
    TextScreen screen;
    screen.setColors(15, 1);
    screen.clear();
    // Text written where the shadow will fall must survive, because the shadow changes only
    // attributes.
    screen.locate(9, 20);
    screen.write("under the shadow");
    screen.locate(4, 66);
    screen.write("ab");
    drawBox(screen, 2, 15, 8, 65, 14, 3, "** BOXTALLY **", "", 1, 'C');
    EXPECT_EQ(screen.text(9, 20, 35), "under the shadow");
    EXPECT_EQ(screen.cell(9, 20).attribute, colourShadow);
    EXPECT_EQ(screen.text(4, 66, 67), "ab");
    EXPECT_EQ(screen.cell(4, 67).attribute, colourShadow);
    // The box's own bottom-right corner is not under the shadow; the shadow's row is.
    EXPECT_EQ(screen.cell(8, 65).attribute, boxAttribute);
}

TEST(ScreenKit, AnOddTitleIsPlacedWithWholeNumberDivisions) {
    TextScreen screen;
    // (10 + 30) / 2 − 5 / 2 = 20 − 2 = 18 with whole-number division.
    drawBox(screen, 3, 10, 6, 30, 7, 0, "TITLE", "", 0, 'C');
    EXPECT_EQ(screen.cell(3, 18).character, code(181));
    EXPECT_EQ(screen.text(3, 19, 23), "TITLE");
    EXPECT_EQ(screen.cell(3, 24).character, code(198));
}

TEST(ScreenKit, TheFooterIsSetIntoTheBottomBorder) {
    TextScreen screen;
    drawBox(screen, 3, 10, 6, 30, 7, 0, "", "Esc", 0, 'C');
    // (10 + 30) / 2 - 3 / 2 = 19
    EXPECT_EQ(screen.cell(6, 19).character, code(181));
    EXPECT_EQ(screen.text(6, 20, 22), "Esc");
    EXPECT_EQ(screen.cell(6, 23).character, code(198));
    // An empty title leaves the top border unbroken.
    for (int column = 11; column <= 29; ++column)
        EXPECT_EQ(screen.cell(3, column).character, code(205));
}

TEST(ScreenKit, NoShadowTouchesNothingOutsideTheBox) {
    TextScreen screen;
    TextScreen before;
    // With shadow flag 0, every cell outside rows 3 to 6 and columns 10 to 30 must match a fresh
    // screen.
    drawBox(screen, 3, 10, 6, 30, 14, 3, "", "", 0, 'C');
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            bool inside = row >= 3 && row <= 6 && column >= 10 && column <= 30;
            if (!inside) {
                EXPECT_EQ(screen.cell(row, column), before.cell(row, column))
                    << row << "," << column;
            }
        }
    }
    for (int column = 11; column <= 29; ++column)
        EXPECT_EQ(screen.cell(3, column).character, code(205));
}

TEST(ScreenKit, FlushDropsTheKeysTypedAhead) {
    ScriptedKeyboard keyboard;
    // The first call flushes an empty keyboard; the second must drop the two keys typed ahead.
    flushKeyboard(keyboard);
    keyboard.type("nn");
    flushKeyboard(keyboard);
    EXPECT_EQ(keyboard.pollKey(), std::nullopt);
}

namespace {

struct YesNoCase {
    const char* name;
    std::string defaultAnswer;
    std::vector<int> keys;  // each answers the question on its own
    std::string answer;
};

// Gives googletest the case name to print instead of a dump of the parameter's bytes.
void PrintTo(const YesNoCase& c, std::ostream* out) {
    *out << c.name;
}

class AskYesNo : public ::testing::TestWithParam<YesNoCase> {};

// The question on row 16 ends at column 34: the default shows under the visible cursor
// in column 35, in the highlight; the answer takes its place and the cursor moves on,
// hidden, with the colours given back.
TEST_P(AskYesNo, ShowsTheDefaultAndThenTheAnswer) {
    const YesNoCase& c = GetParam();
    // Each key gets a fresh screen and keyboard, so nothing from one key's run carries into the
    // next.
    for (int key : c.keys) {
        TextScreen screen;
        ScriptedKeyboard keyboard;
        keyboard.typeKeysLater({key});
        bool defaultUnderTheCursor = false;
        // Runs when askYesNo waits for a key, so it sees the prompt as drawn before the answer
        // arrives.
        keyboard.onWait([&] {
            defaultUnderTheCursor = screen.cursorVisible() && screen.cursorRow() == 16 &&
                                    screen.cursorColumn() == 35 &&
                                    screen.cell(16, 35).character == c.defaultAnswer[0] &&
                                    screen.cell(16, 35).attribute == 0x70;
        });
        screen.setColors(15, 1);
        screen.clear();
        screen.locate(16, 1);
        // 34 characters from column 1, leaving the cursor at column 35.
        screen.write("  may view or print later. [Y,n]  ");
        EXPECT_EQ(askYesNo(screen, keyboard, 0, 7, 15, 1, c.defaultAnswer), c.answer) << key;
        EXPECT_TRUE(defaultUnderTheCursor) << key;
        EXPECT_EQ(screen.cell(16, 35).character, c.answer[0]) << key;
        EXPECT_EQ(screen.cell(16, 35).attribute, 0x70) << key;
        EXPECT_EQ(screen.cursorRow(), 16) << key;
        EXPECT_EQ(screen.cursorColumn(), 36) << key;
        EXPECT_FALSE(screen.cursorVisible()) << key;
        EXPECT_EQ(screen.foreground(), 15) << key;
        EXPECT_EQ(screen.background(), 1) << key;
    }
}

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Keys, AskYesNo,
    ::testing::Values(YesNoCase{"NIsNo", "Y", {'n', 'N'}, "N"},
                      YesNoCase{"EveryOtherKeyIsTheDefaultYes",
                                "Y",
                                {'y', 'Y', keys::enter, keys::esc, ' ', 'x', keys::down, keys::left,
                                 keys::f1, keys::pageDown},
                                "Y"},
                      YesNoCase{"AnotherKeyKeepsTheDefaultNo", "N", {'q'}, "N"},
                      YesNoCase{"YIsYesWhenTheDefaultIsNo", "N", {'y'}, "Y"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace

TEST(ScreenKit, KeysTypedWhileTheQuestionWasWrittenDoNotAnswerItAfterAFlush) {
    TextScreen screen;
    ScriptedKeyboard keyboard;
    // Without the flush the 'n' would answer No; the 'y' typed later gives Y.
    keyboard.type("n");       // typed ahead
    keyboard.typeLater("y");  // typed at the prompt
    screen.write("Question? ");
    flushKeyboard(keyboard);
    EXPECT_EQ(askYesNo(screen, keyboard, 0, 7, 15, 1, "Y"), "Y");
}

// The progress lines of the sort and the sections, on the screen.

TEST(ScreenKitStatusDisplay, LinesAndTheMergeProgressBar) {
    TextScreen screen;
    int presented = 0;
    // The callback counts each time the display presents the screen; the test expects seven over
    // the calls below.
    ScreenStatusDisplay display(screen, [&] { ++presented; });
    display.printLine("");
    display.printLine("Bufsize is 128000 ");
    display.startProgress();
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 20);
    display.showProgress(36, 51);
    // Character 254 is the bar's square; after 36 squares, columns 37 to 71 stay blank and the
    // percentage text starts at column 72.
    const std::string squares36(36, static_cast<char>(254));
    EXPECT_EQ(screen.trimmedRowText(3), squares36 + std::string(35, ' ') + " 51 %");
    display.showProgress(70, 100);
    EXPECT_EQ(screen.text(3, 1, 70), std::string(70, static_cast<char>(254)));
    EXPECT_EQ(screen.text(3, 72, 77), " 100 %");
    display.endProgress();
    display.printLine("");
    display.printLine("Erasing the work arrays...");
    // The earlier line is still on row 2, and the text after the bar lands on row 4, just below
    // it.
    EXPECT_EQ(screen.trimmedRowText(2), "Bufsize is 128000");
    EXPECT_EQ(screen.trimmedRowText(4), "Erasing the work arrays...");
    EXPECT_EQ(presented, 7);
}

TEST(ScreenKitStatusDisplay, ProgressOnTheLastRowDoesNotScrollAway) {
    TextScreen screen;
    ScreenStatusDisplay display(screen);
    for (int n = 1; n <= 30; ++n) display.printLine("line " + std::to_string(n));
    display.startProgress();
    int row = screen.cursorRow();
    EXPECT_EQ(row, 24);
    display.showProgress(70, 100);
    EXPECT_EQ(screen.text(24, 72, 77), " 100 %");
    EXPECT_EQ(screen.trimmedRowText(23), "line 30");
    display.printLine("");
    // A later line scrolls the screen by one row, and the bar moves up to row 23 intact.
    EXPECT_EQ(screen.text(23, 72, 77), " 100 %");
}
