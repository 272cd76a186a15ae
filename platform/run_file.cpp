#include "platform/run_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/temp_files.h"

namespace boxtally {

namespace {

constexpr std::string_view patternMark = ".boxtally-";
constexpr std::size_t randomLetters = 6;
// A stem is cut so that a name stays within a file system's 255 bytes.
constexpr std::size_t longestStem = 200;

bool namedOnly = false;

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the descriptor is still the file of that name in the folder.
bool stillNamed(int fd, int folderFd, const std::string& name) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 &&
           ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameInode(open, named);
}

// A named run file, created exclusively, locked, and still the file of its name once
// locked (a later run removing leftovers may have taken it in between: then another).
int makeNamed(int folderFd, const std::string& folderPath, std::string_view stem, mode_t mode,
              RunFile& made) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = freshRunFileName(stem);
        const std::string path = (folderPath.empty() ? "" : folderPath + "/") + name;
        if (path.size() >= PATH_MAX) return ENAMETOOLONG;  // could not be removed by its path
        EndingSignalsHeld creating;  // made and registered before an exit signal comes in between
        const int fd = ::openat(folderFd, name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        try {
            TempFiles::add(path);
        } catch (...) {
            ::unlinkat(folderFd, name.c_str(), 0);
            ::close(fd);
            throw;
        }
        if (::flock(fd, LOCK_EX) == 0 && stillNamed(fd, folderFd, name)) {
            made = RunFile{fd, name, path};
            return 0;
        }
        TempFiles::forget(path);
        ::close(fd);
    }
    return EEXIST;
}

// An unnamed file is given its name through /proc/self/fd (or, with the privilege for
// it, straight from its descriptor): without either it could never have one.
bool canLinkUnnamed() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
    return can;
}

bool isPatternLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// ".STEM.boxtally-XXXXXX"
bool hasRunFilePattern(std::string_view name) {
    if (name.size() < 2 + patternMark.size() + randomLetters || name[0] != '.') return false;
    const std::string_view letters = name.substr(name.size() - randomLetters);
    for (char c : letters) {
        if (!isPatternLetter(c)) return false;
    }
    return name.substr(name.size() - randomLetters - patternMark.size(), patternMark.size()) ==
           patternMark;
}

// Removes one leftover: this user's regular file that no live process holds.
void removeIfLeftover(int folderFd, const char* name) noexcept {
    const int fd =
        ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, folderFd, name))
        ::unlinkat(folderFd, name, 0);
    ::close(fd);
}

}  // namespace

std::string randomNameLetters() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[randomLetters] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Without the system's randomness the clock and a counter still make names differ;
        // a taken one is tried again anyway.
        static unsigned counter = 0;
        unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter +
                        static_cast<unsigned>(::time(nullptr));
        for (unsigned char& r : random) r = static_cast<unsigned char>(seed >>= 3);
    }
    std::string name;
    for (unsigned char r : random) name += letters[r % (sizeof letters - 1)];
    return name;
}

std::string freshRunFileName(std::string_view stem) {
    return "." + std::string(stem.substr(0, longestStem)) + std::string(patternMark) +
           randomNameLetters();
}

int makeRunFile(int folderFd, const std::string& folderPath, std::string_view stem, mode_t mode,
                RunFile& made) {
    if (!namedOnly && canLinkUnnamed()) {
        const int fd = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Locked from the start: the name it is given at the end is never a leftover.
            ::flock(fd, LOCK_EX);
            made = RunFile{fd, {}, {}};
            return 0;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    return makeNamed(folderFd, folderPath, stem, mode, made);
}

void closeRunFile(int folderFd, RunFile& file) noexcept {
    if (!file.name.empty()) ::unlinkat(folderFd, file.name.c_str(), 0);
    if (!file.registered.empty()) TempFiles::forget(file.registered);
    if (file.fd >= 0) ::close(file.fd);
    file = RunFile{};
}

int linkRunFile(int fd, int folderFd, const std::string& name) {
    // Without privileges a descriptor is linked through its /proc entry.
    if (::linkat(fd, "", folderFd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return errno;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, proc.c_str(), folderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    return errno;
}

int linkRunFileFresh(int fd, int folderFd, std::string_view stem, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = freshRunFileName(stem);
        const int error = linkRunFile(fd, folderFd, name);
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

void removeLeftoverRunFiles(int folderFd) noexcept {
    const int listingFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0) return;
    DIR* listing = ::fdopendir(listingFd);
    if (listing == nullptr) {
        ::close(listingFd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (hasRunFilePattern(entry->d_name)) removeIfLeftover(folderFd, entry->d_name);
    }
    ::closedir(listing);
}

void useNamedRunFilesOnly(bool named) {
    namedOnly = named;
}

}  // namespace boxtally
