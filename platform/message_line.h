// Messages on standard error are one line each, whatever the names in them hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace boxtally {

// The first character of a text, as a message shows it: its length in bytes (a whole
// valid UTF-8 sequence, else one byte) and, for a control character, its code: 0 to 31
// and 127 (C0 and delete), 128 to 159 (C1: a byte 0x80-0x9F that is not part of valid
// UTF-8, or U+0080-U+009F in valid UTF-8); -1 for any other character.
struct TextCharacter {
    std::size_t length = 1;
    int control = -1;
};
TextCharacter firstCharacter(std::string_view text);

// The text with its control characters in caret notation: a line end in a file name
// shows as ^J, an escape as ^[, delete as ^?, and a C1 control as M-^ and the caret
// letter of its code less 128 (U+009B shows as M-^[). Other bytes, backslashes and valid
// UTF-8 (Müller, 日本) included, are kept as they are.
std::string withVisibleControls(std::string_view text);

}  // namespace boxtally
