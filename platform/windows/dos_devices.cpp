#include "platform/windows/dos_devices.h"

#include <algorithm>
#include <array>

#include "platform/path_lookup.h"
#include "platform/windows/path_parts.h"

namespace boxtally {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The reserved name a component stands for: the part before any extension or ":",
// trailing spaces ignored ("Lpt1 .prn", "PRN:"), in capitals.
std::optional<std::string> reservedName(std::string_view component) {
    std::string name(component.substr(0, component.find_first_of(".:")));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), upper);
    static constexpr std::array<std::string_view, 4> plain{"CON", "NUL", "PRN", "AUX"};
    if (std::find(plain.begin(), plain.end(), name) != plain.end()) return name;
    const bool numbered = name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT"));
    if (numbered && name[3] >= '1' && name[3] <= '9') return name;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> deviceToOpen(std::string_view path) {
    if (withSlashes(path).starts_with("//./")) return std::string(path);
    // Opened by the bare name: in a folder, some systems take the name as a file's.
    return reservedName(path.substr(lastComponentStart(path)));
}

}  // namespace boxtally
