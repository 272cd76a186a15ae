// The screen kit: the display detection, the keyboard flush, the title box
// with its shadow and the one-key yes/no prompt, on the TextScreen model.
#pragma once

#include <string>
#include <string_view>

#include "platform/display_detection.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace boxtally {

// Box-drawing characters of code page 437.
namespace boxChars {
inline constexpr char topLeft = static_cast<char>(201);
inline constexpr char topRight = static_cast<char>(187);
inline constexpr char bottomLeft = static_cast<char>(200);
inline constexpr char bottomRight = static_cast<char>(188);
inline constexpr char horizontal = static_cast<char>(205);
inline constexpr char vertical = static_cast<char>(186);
inline constexpr char titleLeft = static_cast<char>(181);
inline constexpr char titleRight = static_cast<char>(198);
}  // namespace boxChars

// Sets colorDisplay to -1 for a colour display, 0 for a monochrome one.
void detectColorDisplay(int& colorDisplay, const DisplayCapabilities& display);

// Discards every key waiting in the buffer.
void flushKeyboard(Keyboard& keyboard);

// The double-line box of rows top..bottom, columns left..right, its title and footer
// set into the borders, and (shadow non-zero) a shadow one row below and two columns
// to the right that keeps the characters on the screen and takes the shadow colours
// of the displayMode. Leaves foreground on background in force.
void drawBox(TextScreen& screen, int top, int left, int bottom, int right, int foreground,
             int background, std::string_view title, std::string_view footer, int shadow,
             char displayMode);

// Asks for one key at the cursor: shows the default answer in the answer colours under
// the visible cursor, returns "Y" or "N" (any other key gives the default) written over
// it, then restores the colours and hides the cursor.
std::string askYesNo(TextScreen& screen, Keyboard& keyboard, int answerForeground,
                     int answerBackground, int restoreForeground, int restoreBackground,
                     std::string_view defaultAnswer);

}  // namespace boxtally
