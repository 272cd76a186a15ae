// Code page 437, the PC's character set, as Unicode: the glyphs the screen shows for
// each code, 0 to 31 included, and the way back for typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace boxtally {

// The character a code page 437 code shows, as Unicode. Every code gives a printable
// character: 0 a blank, 1 to 31 their PC glyphs, 127 a house, 255 a no-break space.
char32_t cp437ToUnicode(std::uint8_t code);

// The code page 437 code that shows the character, when there is one. The blank is
// 32 (code 0 shows a blank too).
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// The bytes as the screen shows them, in UTF-8.
std::string cp437ToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace boxtally
