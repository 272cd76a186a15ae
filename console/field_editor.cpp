/*
 * Runs a one-line input field directly on the screen's cells: editField moves the cursor and
 * writes typed characters, and only on Enter does readFieldText copy the cells back and judge them
 * against the validation code. editField then checks a numeric field's range, and loops until the
 * field is accepted.
 */
#include "console/field_editor.h"

#include <string>

namespace boxtally {

namespace {

// Past the end of the code this gives '\0', which matches neither 'N' nor 'R', so a short code
// such as "X" imposes no such rule.
char codeAt(std::string_view validationCode, std::size_t position) {
    return position < validationCode.size() ? validationCode[position] : '\0';
}

// The field's number: its digits read as one whole number, the spaces skipped, as
// BASIC's VAL reads them. Only digits and spaces get here.
long long fieldNumber(std::string_view text) {
    // Digits run together across spaces: "12 34" gives 1234. Once the value reaches 10^12, further
    // digits are dropped, so twenty digits cannot overflow long long.
    long long value = 0;
    for (char character : text) {
        if (character < '0' || character > '9') continue;
        if (value < 1'000'000'000'000LL) value = value * 10 + (character - '0');
    }
    return value;
}

}  // namespace

void readFieldText(const TextScreen& screen, int row, int startColumn, int width, std::string& text,
                   std::string_view validationCode, std::string& fieldValid) {
    text.clear();
    for (int column = startColumn; column < startColumn + width; ++column) {
        text += static_cast<char>(screen.cell(row, column).character);
    }
    // Only two rules are applied here: an all-blank field fails only under 'R', and a field under
    // 'N' fails on any character that is not a digit or a space. The range is checked by
    // editField.
    fieldValid = "Y";
    if (text == std::string(static_cast<std::size_t>(width), ' ')) {
        if (codeAt(validationCode, 1) == 'R') fieldValid = "N";
        return;
    }
    if (codeAt(validationCode, 0) == 'N') {
        for (char character : text) {
            if (character != ' ' && (character < '0' || character > '9')) {
                fieldValid = "N";
                break;
            }
        }
    }
}

std::string editField(TextScreen& screen, Keyboard& keyboard, int foreground, int background,
                      int row, int startColumn, int width, std::string_view validationCode,
                      int lowerLimit, int upperLimit, std::string_view initialText) {
    screen.setColors(foreground, background);
    screen.locate(row, startColumn);
    // Blanks the whole strip in the field colours first, so cells left from earlier output never
    // become part of the text read back.
    screen.write(std::string(static_cast<std::size_t>(width), ' '));
    if (!initialText.empty()) {
        screen.locate(row, startColumn);
        screen.writeLine(initialText);
    }
    screen.locate(row, startColumn);
    screen.setCursorVisible(true);

    const std::string blankField(static_cast<std::size_t>(width), ' ');
    std::string text;
    std::string fieldValid = "N";
    for (;;) {
        // Typing past the last cell puts the cursor back on it, so further characters overwrite
        // that cell instead of leaving the field.
        if (screen.cursorColumn() == startColumn + width)
            screen.locate(row, screen.cursorColumn() - 1);
        if (screen.cursorColumn() < startColumn) screen.locate(row, startColumn);
        int key = keyboard.waitKey();
        if (key == keys::enter) {
            readFieldText(screen, row, startColumn, width, text, validationCode, fieldValid);
            if (fieldValid == "N") {
                screen.beep();
            } else if (text != blankField && codeAt(validationCode, 0) == 'N') {
                long long number = fieldNumber(text);
                if (number < lowerLimit || number > upperLimit) {
                    fieldValid = "N";
                    screen.beep();
                }
            }
            if (fieldValid == "Y") break;
        } else if (key == keys::left) {
            // Left and right are bounded only by the screen edges. The check at the top of the
            // loop pulls the cursor back inside the field on the next pass.
            if (screen.cursorColumn() > 1) {
                screen.locate(screen.cursorRow(), screen.cursorColumn() - 1);
            } else {
                screen.beep();
            }
        } else if (key == keys::right) {
            if (screen.cursorColumn() < TextScreen::columnCount) {
                screen.locate(screen.cursorRow(), screen.cursorColumn() + 1);
            } else {
                screen.beep();
            }
        } else if (key == keys::backspace) {
            // The space blanks the cell under the cursor and moves the cursor one cell right;
            // stepping back two leaves it one cell left of that blank. At startColumn this goes
            // left of the field, and the top of the loop moves it back.
            screen.write(" ");
            screen.locate(screen.cursorRow(), screen.cursorColumn() - 2);
        } else if (key < 0) {
            screen.beep();
        } else {
            // Only the low byte of the key is used, and lowercase letters are made uppercase. Any
            // other character is written as typed and is judged only on Enter.
            char character = static_cast<char>(key & 0xFF);
            if (character >= 'a' && character <= 'z')
                character = static_cast<char>(character - 'a' + 'A');
            screen.setColors(foreground, background);
            screen.write(std::string(1, character));
        }
    }
    screen.setCursorVisible(false);
    return text;
}

}  // namespace boxtally
