// The field editor on the main flow's field (row 12, columns 56 to 75) and on numeric
// and required fields: what the strip shows is what it returns.
#include <gtest/gtest.h>

#include "console/field_editor.h"
#include "tests/scripted_keyboard.h"

using namespace boxtally;

namespace {

constexpr int fieldRow = 12;
constexpr int fieldColumn = 56;
// Row 12 from column 56, twenty cells wide, so the field ends at column 75.
constexpr int fieldWidth = 20;

std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

struct Edit {
    TextScreen screen;
    ScriptedKeyboard keyboard;
    std::string result;
    // The screen as it stood at each wait for a key.
    std::vector<std::pair<int, int>> cursorAtWaits;

    Edit() {
        // White on blue gives cells outside the field the attribute 0x1F. editField's 0 and 7 give
        // the field 0x70.
        screen.setColors(15, 1);
        screen.clear();
        // Adds one entry per key the editor waits for, so the entry count equals the number of
        // keys read.
        keyboard.onWait(
            [this] { cursorAtWaits.emplace_back(screen.cursorRow(), screen.cursorColumn()); });
    }
    // The second character of code, as these tests use it, is R for a required field. lower and
    // upper bound a numeric (N) field.
    std::string run(std::string_view initial = "", std::string_view code = "X ", int lower = 0,
                    int upper = 0, int width = fieldWidth) {
        result = editField(screen, keyboard, 0, 7, fieldRow, fieldColumn, width, code, lower, upper,
                           initial);
        return result;
    }
    std::string field() const {
        // Always reads the twenty cells of the default width, whatever width run was given.
        return screen.text(fieldRow, fieldColumn, fieldColumn + fieldWidth - 1);
    }
};

}  // namespace

TEST(FieldEditor, TypedLettersShowAsCapitalsAndComeBackWithTheBlanks) {
    Edit edit;
    edit.keyboard.typeLater("team93\r");
    EXPECT_EQ(edit.run(), "TEAM93" + blanks(14));
    EXPECT_EQ(edit.field(), "TEAM93" + blanks(14));
    EXPECT_EQ(edit.screen.cell(fieldRow, fieldColumn).attribute, 0x70);
    EXPECT_EQ(edit.screen.cell(fieldRow, fieldColumn + fieldWidth - 1).attribute, 0x70);
    EXPECT_EQ(edit.screen.cell(fieldRow, fieldColumn + fieldWidth).attribute, 0x1F);
    // On return the cursor is hidden and the screen is left in the field's colours.
    EXPECT_FALSE(edit.screen.cursorVisible());
    EXPECT_EQ(edit.screen.foreground(), 0);
    EXPECT_EQ(edit.screen.background(), 7);
}

TEST(FieldEditor, EnterOnAnUntouchedEmptyFieldReturnsTwentyBlanks) {
    Edit edit;
    edit.keyboard.typeLater("\r");
    EXPECT_EQ(edit.run(), blanks(20));
    // A single wait means Enter was the first and only key read.
    ASSERT_EQ(edit.cursorAtWaits.size(), 1u);
    EXPECT_EQ(edit.cursorAtWaits[0], std::make_pair(fieldRow, fieldColumn));
}

TEST(FieldEditor, TheCursorIsVisibleOnTheFirstCellAtTheStart) {
    Edit edit;
    bool visible = false;
    edit.keyboard.onWait([&] { visible = edit.screen.cursorVisible(); });
    edit.keyboard.typeLater("\r");
    edit.run();
    EXPECT_TRUE(visible);
}

TEST(FieldEditor, BackspaceBlanksTheCellUnderTheCursorAndStepsLeft) {
    Edit edit;
    edit.keyboard.typeLater("ABC");
    edit.keyboard.typeKeysLater({keys::backspace});
    edit.keyboard.typeKeysLater({keys::backspace});
    edit.keyboard.typeLater("\r");
    edit.run();
    // After ABC the cursor is on column 59; the first Backspace blanks that empty cell
    // and leaves the cursor on the C (58); the second blanks the C, cursor on the B.
    ASSERT_EQ(edit.cursorAtWaits.size(), 4u);
    EXPECT_EQ(edit.cursorAtWaits[1].second, 59);
    EXPECT_EQ(edit.cursorAtWaits[2].second, 58);
    EXPECT_EQ(edit.cursorAtWaits[3].second, 57);
    EXPECT_EQ(edit.result, "AB" + blanks(18));
}

// Left on the first cell changes nothing. Backspace there blanks the A, and the cursor neither
// moves nor touches column 55.
TEST(FieldEditor, BackspaceOnTheFirstCellBlanksItAndStaysInTheField) {
    Edit edit;
    edit.keyboard.typeLater("A");
    edit.keyboard.typeKeysLater({keys::left, keys::backspace});
    edit.keyboard.typeLater("\r");
    EXPECT_EQ(edit.run(), blanks(20));
    EXPECT_EQ(edit.cursorAtWaits.back(), std::make_pair(fieldRow, fieldColumn));
    EXPECT_EQ(edit.screen.cell(fieldRow, fieldColumn - 1).character, ' ');
    EXPECT_EQ(edit.screen.cell(fieldRow, fieldColumn - 1).attribute, 0x1F);
}

// Once the cursor is on the last cell each further letter overwrites it. T through Y land on
// column 75 in turn and only Y remains, and nothing spills into column 76.
TEST(FieldEditor, TwentyFiveCharactersKeepTheFirst19AndThe25th) {
    Edit edit;
    edit.keyboard.typeLater("ABCDEFGHIJKLMNOPQRSTUVWXY\r");
    EXPECT_EQ(edit.run(), "ABCDEFGHIJKLMNOPQRSY");
    EXPECT_EQ(edit.screen.cell(fieldRow, fieldColumn + fieldWidth).character, ' ');
    EXPECT_EQ(edit.screen.cell(fieldRow, fieldColumn + fieldWidth).attribute, 0x1F);
}

TEST(FieldEditor, LeftOnTheFirstCellAndRightOnTheLastChangeNothing) {
    Edit edit;
    edit.keyboard.typeKeysLater({keys::left, keys::left});
    edit.keyboard.typeLater("A");
    // Twenty-five Rights stop at column 75 without a beep, so Z lands on the last cell.
    for (int i = 0; i < 25; ++i) edit.keyboard.typeKeysLater({keys::right});
    edit.keyboard.typeLater("Z\r");
    EXPECT_EQ(edit.run(), "A" + blanks(18) + "Z");
    EXPECT_EQ(edit.screen.bellCount(), 0);
    for (auto [row, column] : edit.cursorAtWaits) {
        EXPECT_EQ(row, fieldRow);
        EXPECT_GE(column, fieldColumn);
        EXPECT_LE(column, fieldColumn + fieldWidth - 1);
    }
}

TEST(FieldEditor, OtherExtendedKeysOnlyBeep) {
    Edit edit;
    edit.keyboard.typeLater("AB");
    edit.keyboard.typeKeysLater({keys::up, keys::down, keys::home, keys::end, keys::del,
                                 keys::insert, keys::f1, keys::f12, keys::pageUp, keys::pageDown});
    edit.keyboard.typeLater("\r");
    EXPECT_EQ(edit.run(), "AB" + blanks(18));
    // Ten keys give ten beeps and leave the text as it was.
    EXPECT_EQ(edit.screen.bellCount(), 10);
}

TEST(FieldEditor, EscIsWrittenLikeALetter) {
    Edit edit;
    edit.keyboard.typeKeysLater({'A', keys::esc, 'b', keys::enter});
    // Esc is stored as byte 0x1B in the field, and the following b is still capitalised.
    EXPECT_EQ(edit.run(), std::string("A\x1b"
                                      "B") +
                              blanks(17));
}

namespace {

// Cells of one row from `first` to `last`: their text and their attribute.
struct ShownCells {
    int row, first, last;
    std::string text;
    std::uint8_t attribute;
};

struct InitialTextCase {
    const char* name;
    std::string initial;
    std::string returned;  // after Enter at once
    std::vector<ShownCells> shown;
};

// Makes gtest name each case by its name instead of dumping the struct.
void PrintTo(const InitialTextCase& c, std::ostream* out) {
    *out << c.name;
}

class FieldEditorInitialText : public ::testing::TestWithParam<InitialTextCase> {};

TEST_P(FieldEditorInitialText, ShowsFromTheFirstCellInTheFieldColours) {
    const InitialTextCase& c = GetParam();
    Edit edit;
    edit.keyboard.typeLater("\r");
    EXPECT_EQ(edit.run(c.initial), c.returned);
    ASSERT_EQ(edit.cursorAtWaits.size(), 1u);
    EXPECT_EQ(edit.cursorAtWaits[0], std::make_pair(fieldRow, fieldColumn));
    for (const ShownCells& cells : c.shown) {
        EXPECT_EQ(edit.screen.text(cells.row, cells.first, cells.last), cells.text)
            << "row " << cells.row;
        for (int column = cells.first; column <= cells.last; ++column)
            EXPECT_EQ(edit.screen.cell(cells.row, column).attribute, cells.attribute)
                << "row " << cells.row << ", column " << column;
    }
}

constexpr std::uint8_t fieldColours = 0x70, screenColours = 0x1F;
const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Initial text is neither capitalised nor cut when shown, but only the first 20 cells return.
// Twenty-five characters reach column 80 exactly. Twenty-six go onto the next row from column 1,
// the field row stays blank and twenty blanks return.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldEditorInitialText,
    ::testing::Values(InitialTextCase{"ShownFromTheFirstCell",
                                      "TEAM93",
                                      "TEAM93" + blanks(14),
                                      {{fieldRow, 56, 75, "TEAM93" + blanks(14), fieldColours},
                                       {fieldRow, 76, 80, blanks(5), screenColours}}},
                      InitialTextCase{
                          "NotMadeCapitals",
                          "data/team93",
                          "data/team93" + blanks(9),
                          {{fieldRow, 56, 75, "data/team93" + blanks(9), fieldColours}}},
                      InitialTextCase{"Of21CharactersShowsInFullAndReturnsItsFirst20",
                                      letters.substr(0, 21),
                                      letters.substr(0, 20),
                                      {{fieldRow, 56, 76, letters.substr(0, 21), fieldColours},
                                       {fieldRow, 77, 80, blanks(4), screenColours}}},
                      InitialTextCase{"Of25CharactersFillsTheRowToColumn80",
                                      letters.substr(0, 25),
                                      letters.substr(0, 20),
                                      {{fieldRow, 56, 80, letters.substr(0, 25), fieldColours},
                                       {fieldRow + 1, 1, 80, blanks(80), screenColours}}},
                      InitialTextCase{"Of26CharactersWrapsToTheNextRowAndTheFieldStaysEmpty",
                                      letters,
                                      blanks(20),
                                      {{fieldRow, 56, 75, blanks(20), fieldColours},
                                       {fieldRow + 1, 1, 26, letters, fieldColours}}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace

// The first Enter on the blank required field beeps and editing goes on. "a" then Enter is taken
// as "A".
TEST(FieldEditor, ARequiredFieldRefusesBlanksWithABeep) {
    Edit edit;
    edit.keyboard.typeLater("\r");
    edit.keyboard.typeLater("a\r");
    EXPECT_EQ(edit.run("", "XR"), "A" + blanks(19));
    EXPECT_EQ(edit.screen.bellCount(), 1);
}

TEST(FieldEditor, ANumericFieldChecksItsCharactersAndLimits) {
    struct Case {
        std::string typed;
        std::string code;
        bool acceptedFirst;
    };
    // Limits 1 to 12 in a three-cell field. "13" and "0" fall outside, and "1A" has a non-digit.
    // Empty text passes unless the code has R, and the X code takes "1A" as text. When the first
    // entry is accepted the queued recovery keys are never read.
    for (const Case& c : {Case{"7", "N ", true}, Case{"12", "N ", true}, Case{"1", "N ", true},
                          Case{"13", "N ", false}, Case{"0", "N ", false}, Case{"1A", "N ", false},
                          Case{"", "N ", true}, Case{"", "NR", false}, Case{"", "N", true},
                          Case{"1A", "X ", true}, Case{"", "", true}}) {
        Edit edit;
        edit.keyboard.typeLater(c.typed + "\r");
        // When refused: a beep, and editing goes on; clear the field and type 5.
        edit.keyboard.typeKeysLater(
            {keys::backspace, keys::backspace, keys::backspace, '5', keys::enter});
        std::string result = edit.run("", c.code, 1, 12, 3);
        // Accepted text comes back padded to the three-cell width; a refused run ends with 5 and
        // two blanks.
        std::string expected = c.acceptedFirst ? (c.typed + blanks(3)).substr(0, 3) : "5  ";
        EXPECT_EQ(result, expected) << "typed '" << c.typed << "' code '" << c.code << "'";
        EXPECT_EQ(edit.screen.bellCount(), c.acceptedFirst ? 0 : 1) << c.typed;
    }
}

TEST(FieldEditor, ReadFieldTextReadsTheCellsAndJudgesThem) {
    TextScreen screen;
    screen.locate(5, 10);
    screen.write("12 4");
    std::string text;
    std::string valid;
    // Reads six cells, so the unwritten two come back as blanks. "12 4" passes the N check with no
    // limits given.
    readFieldText(screen, 5, 10, 6, text, "N ", valid);
    EXPECT_EQ(text, "12 4  ");
    EXPECT_EQ(valid, "Y");
    readFieldText(screen, 5, 20, 6, text, "XR", valid);
    EXPECT_EQ(text, blanks(6));
    EXPECT_EQ(valid, "N");
    readFieldText(screen, 5, 20, 6, text, "X", valid);
    EXPECT_EQ(valid, "Y");
    screen.locate(5, 30);
    screen.write("1.5");
    // "1.5" is refused by N because the dot is not a digit.
    readFieldText(screen, 5, 30, 3, text, "N", valid);
    EXPECT_EQ(valid, "N");
}
