// A model of the PC's 80x25 text screen: the text memory (a code page 437 character
// and a colour attribute per cell), the cursor, the current colours and the console
// output rules. The program draws into it; a terminal backend mirrors it, and tests
// read it back as a person would see it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace boxtally {

struct ScreenCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;  // background in the high nibble, foreground in the low one

    int foreground() const { return attribute & 0x0F; }
    int background() const { return attribute >> 4; }
    bool operator==(const ScreenCell&) const = default;
};

class TextScreen {
public:
    static constexpr int rowCount = 25;
    static constexpr int columnCount = 80;
    // The scrolling window: output scrolls these rows, clearing clears them; row 25 stays.
    static constexpr int windowTop = 1;
    static constexpr int windowBottom = 24;

    // Light grey on black, every cell a blank, the cursor at row 1 column 1, hidden.
    TextScreen();

    // --- Text memory, as the program may read and write it directly.
    // Rows 1 to 25, columns 1 to 80; positions outside are ignored (reads give a blank).
    ScreenCell cell(int row, int column) const;
    void setCell(int row, int column, ScreenCell value);

    // --- Colours: PC palette numbers 0 to 15.
    void setColors(int foreground, int background);
    int foreground() const { return attribute_ & 0x0F; }
    int background() const { return attribute_ >> 4; }
    std::uint8_t attribute() const { return attribute_; }

    // --- Cursor. The column may read columnCount + 1 right after a character was
    // written in the last column: the next output starts the next row (and scrolls
    // then, not before), so that filling row 24 or 25 to its end does not scroll.
    void locate(int row, int column);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    void setCursorVisible(bool visible);
    bool cursorVisible() const { return cursorVisible_; }

    // Clears rows 1 to 24 in the current colours and puts the cursor at row 1, column 1.
    void clear();

    // --- Console output at the cursor, in the current colours.
    // The wrap rule: a run of characters that would run past column 80 starts at column 1
    // of the next row, unless the cursor already stands at column 1 (then it is cut into
    // rows). The codes 7, 9 to 13 and 28 to 31 act as controls (bell, tab, line feed,
    // home, clear, carriage return, right, left, up, down); every other code is a glyph.
    void write(std::string_view text);
    // Ends the line: the cursor goes to column 1 of the next row; below row 24 the
    // window scrolls up by one row.
    void endLine();
    void writeLine(std::string_view text) {
        write(text);
        endLine();
    }
    // Writes every byte as its glyph, controls included (the viewer's lines), with the
    // same wrap rule.
    void writeGlyphs(std::string_view text);
    // The bell character sent to the console.
    void beep() {
        ++bellCount_;
        ++changeCount_;
    }

    // --- Observers for the terminal backend and for tests.
    // The number of beeps so far.
    long bellCount() const { return bellCount_; }
    // Grows with every change of the cells, the cursor or the bell; a mirror redraws
    // when it moved.
    std::uint64_t changeCount() const { return changeCount_; }
    // The characters of one row (80 bytes).
    std::string rowText(int row) const;
    // The same with trailing blanks removed.
    std::string trimmedRowText(int row) const;
    // The characters of the columns first to last of a row.
    std::string text(int row, int firstColumn, int lastColumn) const;

private:
    void writeRun(std::string_view text);
    void putGlyph(std::uint8_t code);
    void control(std::uint8_t code);
    void lineFeed();
    void scrollWindow();

    std::array<ScreenCell, std::size_t{rowCount} * columnCount> cells_{};
    std::uint8_t attribute_ = 0x07;
    int row_ = 1;
    int column_ = 1;
    bool cursorVisible_ = false;
    long bellCount_ = 0;
    std::uint64_t changeCount_ = 0;
};

// Whether the code acts as a control when written to the console.
bool isConsoleControl(std::uint8_t code);

}  // namespace boxtally
