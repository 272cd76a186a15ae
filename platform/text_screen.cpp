/*
 * Keeps the 80x25 cell array and the cursor, and carries out console output on them. write()
 * splits text into runs of glyphs and single control codes; writeRun() applies the wrap rule to a
 * whole run before putGlyph() stores each byte, and lineFeed() scrolls rows 1 to 24 once the
 * cursor leaves row 24. Every visible change raises changeCount_, which a mirror compares to
 * decide whether to redraw.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace boxtally {

namespace {

constexpr int tabWidth = 8;

// Row-major and 1-based: row 2, column 1 gives index 80.
std::size_t indexOf(int row, int column) {
    return static_cast<std::size_t>(row - 1) * TextScreen::columnCount +
           static_cast<std::size_t>(column - 1);
}

bool onScreen(int row, int column) {
    return row >= 1 && row <= TextScreen::rowCount && column >= 1 &&
           column <= TextScreen::columnCount;
}

}  // namespace

bool isConsoleControl(std::uint8_t code) {
    return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31);
}

TextScreen::TextScreen() {
    cells_.fill(ScreenCell{' ', 0x07});
}

ScreenCell TextScreen::cell(int row, int column) const {
    // An off-screen read gives a blank in the current colours.
    if (!onScreen(row, column)) return ScreenCell{' ', attribute_};
    return cells_[indexOf(row, column)];
}

void TextScreen::setCell(int row, int column, ScreenCell value) {
    if (!onScreen(row, column)) return;
    cells_[indexOf(row, column)] = value;
    ++changeCount_;
}

void TextScreen::setColors(int foreground, int background) {
    // Foreground 14 on background 1 gives 0x1E; only the low four bits of each value are kept.
    attribute_ = static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

void TextScreen::locate(int row, int column) {
    // Out-of-range positions are clamped, so locate(30, 0) gives row 25, column 1; locate never
    // sets column 81.
    row_ = std::clamp(row, 1, rowCount);
    column_ = std::clamp(column, 1, columnCount);
    ++changeCount_;
}

void TextScreen::setCursorVisible(bool visible) {
    cursorVisible_ = visible;
    ++changeCount_;
}

void TextScreen::clear() {
    // Row 25 lies outside the window and is left as it is.
    for (int row = windowTop; row <= windowBottom; ++row) {
        for (int column = 1; column <= columnCount; ++column) {
            cells_[indexOf(row, column)] = ScreenCell{' ', attribute_};
        }
    }
    row_ = windowTop;
    column_ = 1;
    ++changeCount_;
}

// Splitting keeps each glyph run whole, so the wrap rule judges "abc" in "abc\n" as one run of
// three.
void TextScreen::write(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto code = static_cast<std::uint8_t>(text[start]);
        if (isConsoleControl(code)) {
            control(code);
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && !isConsoleControl(static_cast<std::uint8_t>(text[end]))) ++end;
        writeRun(text.substr(start, end - start));
        start = end;
    }
}

void TextScreen::writeGlyphs(std::string_view text) {
    writeRun(text);
}

void TextScreen::writeRun(std::string_view text) {
    if (text.empty()) return;
    // At column 78 a five-character run moves to the next row, since 78 + 5 - 1 = 82 > 80; at
    // column 1 a 100-character run fills 80 cells and putGlyph wraps the other 20.
    if (column_ != 1 && column_ + static_cast<int>(text.size()) - 1 > columnCount) lineFeed();
    for (char code : text) putGlyph(static_cast<std::uint8_t>(code));
}

void TextScreen::putGlyph(std::uint8_t code) {
    // The wrap left pending at column 81 happens only now, when another glyph arrives.
    if (column_ > columnCount) lineFeed();
    cells_[indexOf(row_, column_)] = ScreenCell{code, attribute_};
    ++column_;
    ++changeCount_;
}

void TextScreen::endLine() {
    lineFeed();
}

void TextScreen::lineFeed() {
    column_ = 1;
    if (row_ < windowBottom) {
        ++row_;
    } else if (row_ == windowBottom) {
        scrollWindow();
    }
    // Below the window (row 25) the cursor stays on its row.
    ++changeCount_;
}

// Moves rows 2 to 24 up one and blanks row 24 in the current colours; lineFeed counts the change.
void TextScreen::scrollWindow() {
    for (int row = windowTop; row < windowBottom; ++row) {
        for (int column = 1; column <= columnCount; ++column) {
            cells_[indexOf(row, column)] = cells_[indexOf(row + 1, column)];
        }
    }
    for (int column = 1; column <= columnCount; ++column) {
        cells_[indexOf(windowBottom, column)] = ScreenCell{' ', attribute_};
    }
}

void TextScreen::control(std::uint8_t code) {
    // Right and down reach row 25 only when the cursor is already there; from inside the window
    // they stop at row 24.
    int lastRow = row_ <= windowBottom ? windowBottom : rowCount;
    switch (code) {
    case 7: beep(); return;
    case 9:  // blanks up to the next tab stop (columns 9, 17, ...)
        // Writes at least one blank: a tab at column 9 writes 8 and stops at 17.
        do {
            putGlyph(' ');
        } while ((column_ - 1) % tabWidth != 0);
        return;
    case 10: lineFeed(); return;
    case 11:
        row_ = windowTop;
        column_ = 1;
        break;
    case 12: clear(); return;
    case 13: column_ = 1; break;
    case 28:  // right; past the last column to the start of the next row
        if (column_ < columnCount) {
            ++column_;
        } else if (row_ < lastRow) {
            ++row_;
            column_ = 1;
        } else {
            column_ = columnCount;
        }
        break;
    case 29:  // left; before the first column to the end of the row above
        // Column 81 counts as 80 first, so left from there lands on 79.
        if (column_ > columnCount) column_ = columnCount;
        if (column_ > 1) {
            --column_;
        } else if (row_ > windowTop) {
            --row_;
            column_ = columnCount;
        }
        break;
    case 30:
        if (row_ > windowTop) --row_;
        break;
    case 31:
        if (row_ < lastRow) ++row_;
        break;
    default: return;
    }
    ++changeCount_;
}

std::string TextScreen::rowText(int row) const {
    return text(row, 1, columnCount);
}

std::string TextScreen::trimmedRowText(int row) const {
    std::string line = rowText(row);
    std::size_t end = line.find_last_not_of(' ');
    // A row of only blanks gives an empty string.
    line.resize(end == std::string::npos ? 0 : end + 1);
    return line;
}

std::string TextScreen::text(int row, int firstColumn, int lastColumn) const {
    std::string result;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        result += static_cast<char>(cell(row, column).character);
    }
    return result;
}

}  // namespace boxtally
