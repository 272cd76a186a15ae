// Small pieces of the league file's messages.
#pragma once

#include <string>
#include <string_view>

namespace boxtally {

// A name as a message shows it: in double quotes.
inline std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// ASCII letters in lower case, for the comparisons that ignore their case.
inline std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace boxtally
