#include "league/slug.h"

#include <array>

namespace boxtally {

namespace {

// U+00C0 to U+00FF as ASCII letters; "" for the two signs among them (x and /).
constexpr std::array<std::string_view, 64> latin1Letters = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// The code point at the front of text, and its length in bytes; 0 for a byte that starts
// no sequence (its length 1).
std::pair<char32_t, std::size_t> nextCodePoint(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    if (length == 0 || length > text.size()) return {0, 1};
    if (length == 1) return {lead, 1};
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 1};
        point = (point << 6) | (byte(i) & 0x3F);
    }
    return {point, length};
}

// The character's letters and digits in ASCII ("" when it has none).
std::string_view asciiOf(char32_t point, char& single) {
    const bool letterOrDigit = (point >= '0' && point <= '9') || (point >= 'a' && point <= 'z') ||
                               (point >= 'A' && point <= 'Z');
    if (letterOrDigit) {
        single = static_cast<char>(point);
        return {&single, 1};
    }
    if (point >= 0xC0 && point <= 0xFF) return latin1Letters[point - 0xC0];
    if (point == 0x192) return "f";  // the florin sign of code page 437
    return "";
}

}  // namespace

std::string slugOf(std::string_view name) {
    std::string slug;
    bool separated = false;
    while (!name.empty()) {
        const auto [point, length] = nextCodePoint(name);
        name.remove_prefix(length);
        char single = 0;
        const std::string_view letters = asciiOf(point, single);
        if (letters.empty()) {
            separated = !slug.empty();
            continue;
        }
        if (separated) slug += '-';
        separated = false;
        for (char c : letters) slug += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return slug;
}

bool isSlug(std::string_view text) {
    return !text.empty() && slugOf(text) == text;
}

bool isDeviceName(std::string_view slug) {
    const std::string_view stem = slug.substr(0, slug.find('.'));
    for (std::string_view device : {"con", "prn", "aux", "nul"}) {
        if (stem == device) return true;
    }
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace boxtally
