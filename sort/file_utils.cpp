#include "sort/file_utils.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/file_fault.h"
#include "platform/path_lookup.h"

namespace boxtally {
namespace {

char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One part (name or extension): '?' takes one character, '*' takes the rest.
bool matchPart(std::string_view pattern, std::string_view part) {
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        if (pattern[i] == '*') return true;
        if (i >= part.size()) return false;
        if (pattern[i] != '?' && foldCase(pattern[i]) != foldCase(part[i])) return false;
    }
    return i == part.size();
}

std::pair<std::string_view, std::string_view> splitExtension(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

struct SearchSpec {
    std::string folder;  // with its trailing separator, or empty for the current folder
    std::string pattern; // the last component
};

// The folder part is found as the rest of the program finds names (platform/path_lookup.h):
// a backslash separates folders too, and a folder's letter case does not matter.
std::optional<SearchSpec> splitFolder(const std::string& name) {
    std::string path = withSlashes(name);
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return SearchSpec{{}, path};
    std::optional<std::string> folder;
    try {
        folder = findExisting(path.substr(0, slash + 1));
    } catch (const FileFault&) {
        return std::nullopt; // two folders that differ only in letter case
    }
    if (!folder) return std::nullopt;
    return SearchSpec{*folder, path.substr(slash + 1)};
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The paths of the regular files of the folder that match the pattern.
std::vector<std::string> findMatches(const std::string& name, bool firstOnly) {
    std::vector<std::string> found;
    std::optional<SearchSpec> folderAndPattern = splitFolder(name);
    if (!folderAndPattern || folderAndPattern->pattern.empty()) return found;
    const SearchSpec& spec = *folderAndPattern;
    DIR* folder = ::opendir(spec.folder.empty() ? "." : spec.folder.c_str());
    if (folder == nullptr) return found;
    while (const dirent* entry = ::readdir(folder)) {
        std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        if (!matchesDosPattern(spec.pattern, entryName)) continue;
        if (entry->d_type == DT_DIR) continue;
        std::string path = spec.folder + std::string(entryName);
        if (!isRegularFile(path)) continue;
        found.push_back(std::move(path));
        if (firstOnly) break;
    }
    ::closedir(folder);
    return found;
}

} // namespace

bool matchesDosPattern(std::string_view pattern, std::string_view fileName) {
    auto [patternName, patternExtension] = splitExtension(pattern);
    auto [name, extension] = splitExtension(fileName);
    return matchPart(patternName, name) && matchPart(patternExtension, extension);
}

int fileExists(const std::string& name) { return findMatches(name, true).empty() ? 0 : -1; }

std::size_t deleteMatching(const std::string& pattern) {
    std::vector<std::string> matches = findMatches(pattern, false);
    for (const std::string& path : matches) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileFault::fromErrno(errno, path);
    }
    return matches.size();
}

} // namespace boxtally
