#include "platform/path_lookup.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "platform/file_fault.h"

namespace boxtally {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

// The one entry of the folder whose name matches ignoring case.
std::optional<std::string> matchInFolder(const std::string& folder, const std::string& name) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return std::nullopt;
    std::vector<std::string> found;
    while (dirent* entry = ::readdir(listing)) {
        if (sameIgnoringCase(entry->d_name, name)) found.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    if (found.empty()) return std::nullopt;
    if (found.size() > 1) {
        std::sort(found.begin(), found.end());
        std::string names;
        for (const std::string& each : found) names += (names.empty() ? "" : ", ") + each;
        throw FileFault("More than one file matches " + (folder.empty() ? name : folder + "/" + name) +
                        " ignoring letter case: " + names);
    }
    return found.front();
}

// Resolves the components of path up to (not including) the one starting at `stop`.
std::optional<std::string> resolve(const std::string& path, std::size_t stop) {
    std::string resolved = !path.empty() && path[0] == '/' ? "/" : "";
    std::size_t start = resolved.size();
    while (start < stop) {
        std::size_t slash = path.find('/', start);
        std::size_t end = std::min(slash == std::string::npos ? path.size() : slash, stop);
        std::string component = path.substr(start, end - start);
        if (!component.empty()) {
            std::string candidate = resolved + component;
            if (!exists(candidate)) {
                std::optional<std::string> match =
                    component == "." || component == ".." ? std::nullopt
                                                         : matchInFolder(resolved, component);
                if (!match) return std::nullopt;
                candidate = resolved + *match;
            }
            resolved = candidate;
        }
        if (end < path.size() && path[end] == '/') resolved += '/';
        start = end + 1;
    }
    return resolved;
}

}  // namespace

std::string withSlashes(std::string_view typed) {
    std::string path(typed);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::optional<std::string> findExisting(std::string_view typed) {
    std::string path = withSlashes(typed);
    if (path.empty()) return std::nullopt;
    if (exists(path)) return path;
    return resolve(path, path.size());
}

std::string pathForNewFile(std::string_view typed) {
    std::string path = withSlashes(typed);
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    std::optional<std::string> folder = resolve(path, slash + 1);
    return folder ? *folder + path.substr(slash + 1) : path;
}

}  // namespace boxtally
