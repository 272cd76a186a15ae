// The pure name rules of path_lookup.h, shared by the POSIX and the Windows side: the
// backslash as a folder separator, names compared ignoring letter case, and the DOS
// wildcard match.
#include <algorithm>
#include <utility>

#include "platform/path_lookup.h"

namespace boxtally {

namespace {

char folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// One part (name or extension): '?' takes one character, '*' takes the rest.
bool matchPart(std::string_view pattern, std::string_view part) {
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        if (pattern[i] == '*') return true;
        if (i >= part.size()) return false;
        if (pattern[i] != '?' && folded(pattern[i]) != folded(part[i])) return false;
    }
    return i == part.size();
}

std::pair<std::string_view, std::string_view> splitExtension(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

std::string withSlashes(std::string_view typed) {
    std::string path(typed);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool matchesDosPattern(std::string_view pattern, std::string_view fileName) {
    auto [patternName, patternExtension] = splitExtension(pattern);
    auto [name, extension] = splitExtension(fileName);
    return matchPart(patternName, name) && matchPart(patternExtension, extension);
}

}  // namespace boxtally
