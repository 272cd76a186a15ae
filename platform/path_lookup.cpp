/*
 * Finds what a typed name means on a file system that minds letter case. Backslashes become
 * slashes, and each component that does not exist exactly is replaced by the one folder entry
 * equal to it ignoring case. findExisting runs this over every component, pathForNewFile over the
 * folders only, and the wildcard search uses findExisting for its folder part.
 */
#include "platform/path_lookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <vector>

#include "platform/file_fault.h"

namespace boxtally {

namespace {

// lstat, not stat: a link counts as existing even when it leads nowhere, so it is taken as typed
// and not matched by case.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The one entry of the folder whose name matches ignoring case.
std::optional<std::string> matchInFolder(const std::string& folder, const std::string& name) {
    std::vector<std::string> found = namesIgnoringCase(folder, name);
    if (found.empty()) return std::nullopt;
    // Two or more entries, such as Team.sts and TEAM.sts for team.sts, make the name ambiguous: a
    // fault that lists them rather than a guess.
    if (found.size() > 1) {
        std::sort(found.begin(), found.end());
        std::string names;
        for (const std::string& each : found) names += (names.empty() ? "" : ", ") + each;
        throw FileFault("More than one file matches " +
                        (folder.empty() ? name : folder + "/" + name) +
                        " ignoring letter case: " + names);
    }
    return found.front();
}

// Resolves the components of path up to (not including) the one starting at `stop`.
std::optional<std::string> resolve(const std::string& path, std::size_t stop) {
    // An absolute path starts from "/"; a relative one starts from "", which namesIgnoringCase
    // reads as the current folder.
    std::string resolved = !path.empty() && path[0] == '/' ? "/" : "";
    std::size_t start = resolved.size();
    // With data/TEAM93.sts and stop just past the slash, only data is taken: if Data is its one
    // case match, resolved becomes Data/ and start reaches stop.
    while (start < stop) {
        std::size_t slash = path.find('/', start);
        std::size_t end = std::min(slash == std::string::npos ? path.size() : slash, stop);
        std::string component = path.substr(start, end - start);
        if (!component.empty()) {
            std::string candidate = resolved + component;
            if (!exists(candidate)) {
                // A missing . or .. is never matched by case; like any component with no match, it
                // ends the search with nullopt rather than a partly resolved path.
                std::optional<std::string> match = component == "." || component == ".."
                                                       ? std::nullopt
                                                       : matchInFolder(resolved, component);
                if (!match) return std::nullopt;
                candidate = resolved + *match;
            }
            resolved = candidate;
        }
        // The slash that ended the component is kept, so a folder result keeps its trailing
        // separator, as SearchSpec::folder needs.
        if (end < path.size() && path[end] == '/') resolved += '/';
        start = end + 1;
    }
    return resolved;
}

// ---- DOS wildcard search

struct SearchSpec {
    std::string folder;   // with its trailing separator, or empty for the current folder
    std::string pattern;  // the last component
};

// The folder part is found as the rest of the program finds names: a backslash
// separates folders too, and a folder's letter case does not matter.
std::optional<SearchSpec> splitFolder(const std::string& name) {
    std::string path = withSlashes(name);
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return SearchSpec{{}, path};
    std::optional<std::string> folder;
    try {
        folder = findExisting(path.substr(0, slash + 1));
    } catch (const FileFault&) {
        return std::nullopt;  // two folders that differ only in letter case
    }
    if (!folder) return std::nullopt;
    return SearchSpec{*folder, path.substr(slash + 1)};
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether a regular file of the folder matches the pattern.
bool anyMatch(const std::string& name) {
    std::optional<SearchSpec> folderAndPattern = splitFolder(name);
    if (!folderAndPattern || folderAndPattern->pattern.empty()) return false;
    const SearchSpec& spec = *folderAndPattern;
    DIR* folder = ::opendir(spec.folder.empty() ? "." : spec.folder.c_str());
    if (folder == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
        std::string_view entryName = entry->d_name;
        // Folders are skipped by d_type where the file system gives it; links and unknown types go
        // on to stat, which follows links.
        if (entryName == "." || entryName == ".." || entry->d_type == DT_DIR) continue;
        if (!matchesDosPattern(spec.pattern, entryName)) continue;
        if (isRegularFile(spec.folder + std::string(entryName))) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

}  // namespace

std::vector<std::string> namesIgnoringCase(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return found;
    while (dirent* entry = ::readdir(listing)) {
        if (sameNameIgnoringCase(entry->d_name, name)) found.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    // Sorted, so the names listed for an ambiguous match come in a fixed order; an unreadable
    // folder gives none, which counts as no match.
    std::sort(found.begin(), found.end());
    return found;
}

// stat follows links on both names; equal device and inode means the same file, so two hard links
// of one file compare equal.
bool sameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool descriptorIsFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void removeFile(const std::string& path) {
    // A missing file is no fault, so removing twice is harmless; any other errno becomes a
    // FileFault naming the path.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileFault::fromErrno(errno, path);
}

std::optional<std::string> findExisting(std::string_view typed) {
    std::string path = withSlashes(typed);
    if (path.empty()) return std::nullopt;
    // The exact name wins first, so a name that exists as typed is never called ambiguous, even
    // with case variants beside it.
    if (exists(path)) return path;
    return resolve(path, path.size());
}

std::string pathForNewFile(std::string_view typed) {
    std::string path = withSlashes(typed);
    std::size_t slash = path.rfind('/');
    // A name without a folder is returned as typed. Otherwise only the folders are resolved, and a
    // folder that cannot be resolved leaves the typed path, with slashes.
    if (slash == std::string::npos) return path;
    std::optional<std::string> folder = resolve(path, slash + 1);
    return folder ? *folder + path.substr(slash + 1) : path;
}

int fileExists(const std::string& name) {
    // Every failed search gives 0, an ambiguous folder included.
    return anyMatch(name) ? -1 : 0;
}

}  // namespace boxtally
