/*
 * Walks text one whole UTF-8 sequence or stray byte at a time, and rewrites control characters in
 * caret notation so that a message stays one readable line.
 */
#include "platform/message_line.h"

namespace boxtally {

namespace {

// The length of the valid UTF-8 sequence at the start of the text; 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t validSequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    const unsigned second = byte(1);
    // These second-byte limits reject overlong forms (E0 below A0, F0 below 90), surrogates (ED
    // above 9F) and code points past U+10FFFF (F4 above 8F).
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

}  // namespace

TextCharacter firstCharacter(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // The text must not be empty, since its first byte is read at once; C0 controls and delete are
    // single bytes, so they return before any decoding.
    if (lead < 32 || lead == 127) return {1, lead};
    const std::size_t length = validSequenceLength(text);
    if (length == 0) return {1, lead >= 0x80 && lead <= 0x9F ? static_cast<int>(lead) : -1};
    // Only a C2 lead encodes U+0080 to U+009F: C2 9B gives length 2 and control 0x9B.
    if (length == 2 && lead == 0xC2) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (second <= 0x9F) return {2, second};  // U+0080 to U+009F
    }
    return {length, -1};
}

std::string withVisibleControls(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    while (!text.empty()) {
        const TextCharacter c = firstCharacter(text);
        if (c.control < 0) {
            line.append(text.substr(0, c.length));
        } else {
            if (c.control >= 128) line += "M-";
            // For 0x9B this adds M-, then 0x1B plus 64, which is '['; delete shows as ^?.
            const int code = c.control & 127;
            line += '^';
            line += static_cast<char>(code == 127 ? '?' : code + 64);
        }
        text.remove_prefix(c.length);
    }
    return line;
}

}  // namespace boxtally
