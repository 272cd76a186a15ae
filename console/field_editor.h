// The single-line input field. Every key acts on the screen; on Enter the
// field is read back from the screen's cells, so the accepted text is what the strip shows.
#pragma once

#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace boxtally {

// Edits the field of width cells at row, startColumn and returns its text (exactly
// width characters) once Enter is pressed on a field that passes the validationCode:
// first character "N" a number between lowerLimit and upperLimit, second character "R"
// not all spaces. The cursor is hidden on return; the field colours stay in force.
std::string editField(TextScreen& screen, Keyboard& keyboard, int foreground, int background,
                      int row, int startColumn, int width, std::string_view validationCode,
                      int lowerLimit, int upperLimit, std::string_view initialText);

// Reads the field's width cells from the screen into text and judges them by the
// validationCode: fieldValid becomes "Y" or "N".
void readFieldText(const TextScreen& screen, int row, int startColumn, int width, std::string& text,
                   std::string_view validationCode, std::string& fieldValid);

}  // namespace boxtally
