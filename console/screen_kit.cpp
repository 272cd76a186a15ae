/*
 * Draws on the TextScreen with code page 437 box characters and reads single keys. drawBox writes
 * each row of the box as one string from its left column, sets the title and footer into the
 * borders, and then changes only the attribute of the shadow cells. askYesNo writes the default,
 * moves back onto it and writes the answer over it. Each drawing call sets its own colours and
 * leaves the pair it was given in force.
 */
#include "console/screen_kit.h"

#include <algorithm>
#include <string>

namespace boxtally {

namespace {

// The shadow's colours by displayMode: black on light grey in monochrome, dark grey
// on black in colour.
std::uint8_t shadowAttribute(char displayMode) {
    int foreground = displayMode == 'M' ? 0 : 8;
    int background = displayMode == 'M' ? 7 : 0;
    // Background goes in the high four bits and foreground in the low four: colour gives (0 << 4)
    // | 8 = 8, and monochrome gives (7 << 4) | 0 = 112.
    return static_cast<std::uint8_t>((background << 4) | foreground);
}

void writeBorder(TextScreen& screen, int row, int left, int right, char leftCorner,
                 char rightCorner) {
    std::string border(1, leftCorner);
    // When right is at most left there is no horizontal run, rather than a negative count.
    border.append(static_cast<std::size_t>(std::max(right - left - 1, 0)), boxChars::horizontal);
    border += rightCorner;
    screen.locate(row, left);
    screen.write(border);
}

void writeInset(TextScreen& screen, int row, int left, int right, std::string_view text) {
    if (text.empty()) return;
    // Centres the inset on the border's midpoint: with left 10, right 70 and a 6-character title,
    // the left bracket goes at column 40 - 3 = 37.
    int column = (left + right) / 2 - static_cast<int>(text.size()) / 2;
    std::string inset(1, boxChars::titleLeft);
    inset += text;
    inset += boxChars::titleRight;
    screen.locate(row, column);
    screen.write(inset);
}

void shade(TextScreen& screen, int row, int column, std::uint8_t attribute) {
    // Only the attribute changes, so the character under the shadow stays on the screen.
    ScreenCell cell = screen.cell(row, column);
    cell.attribute = attribute;
    screen.setCell(row, column, cell);
}

}  // namespace

void detectColorDisplay(int& colorDisplay, const DisplayCapabilities& display) {
    colorDisplay = isColorDisplay(display) ? -1 : 0;
}

void flushKeyboard(Keyboard& keyboard) {
    keyboard.flush();
}

void drawBox(TextScreen& screen, int top, int left, int bottom, int right, int foreground,
             int background, std::string_view title, std::string_view footer, int shadow,
             char displayMode) {
    screen.setColors(foreground, background);
    writeBorder(screen, top, left, right, boxChars::topLeft, boxChars::topRight);
    // The title is written after the border so that it replaces the middle of the top line.
    writeInset(screen, top, left, right, title);
    std::string interior(1, boxChars::vertical);
    interior.append(static_cast<std::size_t>(std::max(right - left - 1, 0)), ' ');
    interior += boxChars::vertical;
    for (int row = top + 1; row <= bottom - 1; ++row) {
        screen.locate(row, left);
        screen.write(interior);
    }
    writeBorder(screen, bottom, left, right, boxChars::bottomLeft, boxChars::bottomRight);
    writeInset(screen, bottom, left, right, footer);
    if (shadow != 0) {
        std::uint8_t attribute = shadowAttribute(displayMode);
        // The bottom shadow runs from two columns in to two past the right edge, and the
        // two-column side shadow runs from the row under the top down to the bottom row, so the
        // two meet at the corner.
        for (int column = left + 2; column <= right + 2; ++column)
            shade(screen, bottom + 1, column, attribute);
        for (int row = top + 1; row <= bottom; ++row) {
            shade(screen, row, right + 1, attribute);
            shade(screen, row, right + 2, attribute);
        }
    }
    // Sets foreground on background again so that the caller continues in the box colours.
    screen.setColors(foreground, background);
}

std::string askYesNo(TextScreen& screen, Keyboard& keyboard, int answerForeground,
                     int answerBackground, int restoreForeground, int restoreBackground,
                     std::string_view defaultAnswer) {
    screen.setColors(answerForeground, answerBackground);
    screen.write(defaultAnswer);
    // With a one-letter default such as "Y", the cursor lands on it and the answer written below
    // replaces it.
    screen.locate(screen.cursorRow(), screen.cursorColumn() - 1);
    screen.setCursorVisible(true);
    int key = keyboard.waitKey();
    std::string answer(defaultAnswer);
    // Both cases are accepted; any other key, Enter included, keeps the default unchanged.
    if (key == 'y' || key == 'Y') answer = "Y";
    if (key == 'n' || key == 'N') answer = "N";
    screen.write(answer);
    screen.setColors(restoreForeground, restoreBackground);
    screen.setCursorVisible(false);
    return answer;
}

}  // namespace boxtally
