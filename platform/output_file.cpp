#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/file_io.h"
#include "platform/path_lookup.h"
#include "platform/run_file.h"
#include "platform/temp_files.h"
#include "platform/work_folder.h"

namespace boxtally {

namespace {

// The folder part of a path as given ("" when it has none), without its last "/".
std::string folderPart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastComponent(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fault of the folder itself: the reasons a new file cannot be made there.
FileFault folderFault(int errorNumber, const std::string& typedPath) {
    const std::string folder = folderForMessages(typedPath);
    if (errorNumber == ENOENT) return FileFault::of("No such folder", folder);
    return FileFault::fromErrno(errorNumber, folder);  // ENOTDIR: "Not a folder"
}

// The folder as a descriptor that the names in it are reached from; the error number
// when it cannot be.
int openFolder(const std::string& folder, int& error) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
    return fd;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name leads through /proc, or through a link in /dev: such a name stands
// for an open file of a process, never for a file to be replaced, whatever it leads to.
// A file in /dev/shm is a file like any other.
bool reachesDeviceTree(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        if (path.rfind("/proc/", 0) == 0) return true;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
        if (path.rfind("/dev/", 0) == 0) return true;
        char target[4096];
        ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return false;
        std::string next(target, static_cast<std::size_t>(length));
        if (next[0] != '/') {
            std::string folder = folderPart(path);
            next = (folder.empty() ? "" : folder + "/") + next;
        }
        path = next;
    }
    return false;
}

// The descriptor number a name of the device tree spells out, if it is one of them.
std::optional<int> descriptorSpelled(const std::string& path) {
    if (path == "/dev/stdin") return 0;
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const std::string& folder :
         {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
          std::string("/proc/thread-self/fd/"), "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        if (path.rfind(folder, 0) != 0) continue;
        const std::string number = path.substr(folder.size());
        if (number.empty() || number.size() > 9 ||
            number.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(number);
    }
    return std::nullopt;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Why a rename over the name would be refused, or 0: a sticky folder where the name is
// neither this user's nor in this user's folder, or a file mounted on its own.
int renameRefusal(int folderFd, const std::string& leaf, const struct stat& name) {
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0) return errno;
    const uid_t user = ::geteuid();
    if ((folder.st_mode & S_ISVTX) != 0 && user != 0 && name.st_uid != user &&
        folder.st_uid != user)
        return EPERM;
    if (name.st_dev != folder.st_dev) return EBUSY;
    struct statx mounted {};
    struct statx around {};
    if (::statx(folderFd, leaf.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &mounted) == 0 &&
        ::statx(folderFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &around) == 0 &&
        (mounted.stx_mask & around.stx_mask & STATX_MNT_ID) != 0 &&
        mounted.stx_mnt_id != around.stx_mnt_id)
        return EBUSY;
    return 0;
}

// The new name reaches the disk with the folder.
void syncFolder(int folderFd) {
    const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    ::fsync(listing);
    ::close(listing);
}

}  // namespace

// How the bytes reach the name.
enum class Way { replace, inPlace, device, descriptor };

struct OutputFile::State {
    Way way = Way::replace;
    Route route = Route::replaceOrWriteInPlace;
    std::string path;  // the name as found on disk
    std::string leaf;  // its last component
    int folderFd = -1;
    RunFile file;            // replace: the new file; in place: the work file
    std::string workFolder;  // in place: where the work file is
    int workFolderFd = -1;
    int fd = -1;  // a device, a descriptor's copy, or the file written in place
    // A set's commit: the old file kept aside under `backup`, linked or moved there.
    std::string backup;
    bool movedAway = false;
    int oldLock = -1;
    struct stat placed {};  // the new file once it has the name

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (fd >= 0) ::close(fd);
        if (oldLock >= 0) ::close(oldLock);
        closeRunFile(way == Way::inPlace ? workFolderFd : folderFd, file);
        if (folderFd >= 0) ::close(folderFd);
        if (workFolderFd >= 0) ::close(workFolderFd);
    }
    int out() const { return way == Way::replace || way == Way::inPlace ? file.fd : fd; }
};

struct OutputFileOpener {
    static void regularFile(OutputFile& file, const struct stat& info);
    static void replacement(OutputFile& file, mode_t mode, const struct stat* replaced);
    static void inPlace(OutputFile& file);
    static void device(OutputFile& file, bool probe);
    static void descriptor(OutputFile& file, int fd, bool probe);
    static void placeNewFile(OutputFile& file);
    static void writeInPlace(OutputFile& file);
    static std::string keepWorkFile(OutputFile::State& state);
    static void closeDirect(OutputFile& file);
};

std::string folderForMessages(const std::string& typedPath) {
    std::string folder = folderPart(withSlashes(typedPath));
    if (!folder.empty()) return folder;
    char here[4096];
    return ::getcwd(here, sizeof here) != nullptr ? std::string(here) : std::string(".");
}

std::optional<int> descriptorNamed(const std::string& typedPath) {
    std::string path = pathForNewFile(typedPath);
    for (int hop = 0; hop < 40; ++hop) {
        if (std::optional<int> fd = descriptorSpelled(path)) return fd;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return std::nullopt;
        std::string next(target, static_cast<std::size_t>(length));
        if (next[0] != '/') {
            const std::string folder = folderPart(path);
            next = (folder.empty() ? "" : folder + "/") + next;
        }
        path = next;
    }
    return std::nullopt;
}

NameKind nameKind(const std::string& typedPath) {
    const std::string path = pathForNewFile(typedPath);
    if (descriptorNamed(typedPath) || reachesDeviceTree(path)) return NameKind::other;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return NameKind::missing;
    if (S_ISREG(info.st_mode)) return NameKind::regularFile;
    if (S_ISDIR(info.st_mode)) return NameKind::folder;
    return NameKind::other;
}

OutputFile::OutputFile(const std::string& typedPath, Route route)
    : OutputFile(typedPath, route, false) {}

void OutputFile::check(const std::string& typedPath, Route route) {
    OutputFile probe(typedPath, route, true);
}

OutputFile::OutputFile(const std::string& typedPath, Route route, bool probe)
    : typedPath_(typedPath), state_(std::make_unique<State>()) {
    if (typedPath.empty()) throw FileFault("No file name given");
    State& s = *state_;
    s.route = route;
    s.path = pathForNewFile(typedPath);
    if (std::optional<int> fd = descriptorNamed(typedPath)) {
        OutputFileOpener::descriptor(*this, *fd, probe);
        return;
    }
    s.leaf = lastComponent(s.path);
    if (s.leaf.empty()) throw FileFault::fromErrno(EISDIR, typedPath_);
    int error = 0;
    s.folderFd = openFolder(folderPart(s.path), error);
    if (s.folderFd < 0) throw folderFault(error, typedPath_);
    if (reachesDeviceTree(s.path)) {
        OutputFileOpener::device(*this, probe);
        return;
    }
    struct stat info {};
    if (::fstatat(s.folderFd, s.leaf.c_str(), &info, 0) != 0) {
        if (errno != ENOENT) throw FileFault::fromErrno(errno, typedPath_);
        removeLeftoverRunFiles(s.folderFd);
        OutputFileOpener::replacement(*this, newFileMode(),
                                      nullptr);  // nothing, or a dangling link
    } else if (S_ISREG(info.st_mode)) {
        OutputFileOpener::regularFile(*this, info);
    } else if (S_ISDIR(info.st_mode)) {
        throw FileFault::fromErrno(EISDIR, typedPath_);
    } else {
        OutputFileOpener::device(*this, probe);
    }
}

OutputFile::~OutputFile() = default;

void OutputFileOpener::regularFile(OutputFile& file, const struct stat& info) {
    OutputFile::State& s = *file.state_;
    // A report its owner made read-only stays as it is, as it would if written in place.
    if (::faccessat(s.folderFd, s.leaf.c_str(), W_OK, AT_EACCESS) != 0)
        throw FileFault::fromErrno(errno, file.typedPath_);
    removeLeftoverRunFiles(s.folderFd);
    struct stat name {};
    if (::fstatat(s.folderFd, s.leaf.c_str(), &name, AT_SYMLINK_NOFOLLOW) != 0)
        throw FileFault::fromErrno(errno, file.typedPath_);
    // Written in place, the file keeps its links and set-id bits: only a report that has
    // neither is, so that it ends as a replaced one would.
    const bool inPlaceAllowed = s.route == OutputFile::Route::replaceOrWriteInPlace &&
                                S_ISREG(name.st_mode) && name.st_nlink == 1 &&
                                (name.st_mode & (S_ISUID | S_ISGID)) == 0;
    if (const int refusal = renameRefusal(s.folderFd, s.leaf, name); refusal != 0) {
        if (!inPlaceAllowed) throw FileFault::fromErrno(refusal, file.typedPath_);
    } else {
        try {
            replacement(file, info.st_mode & 0777, &info);
            return;
        } catch (const FileFault& fault) {
            const int error = fault.errorNumber();
            if (!inPlaceAllowed || (error != EACCES && error != EPERM)) throw;
        }
    }
    inPlace(file);
}

void OutputFileOpener::replacement(OutputFile& file, mode_t mode, const struct stat* replaced) {
    OutputFile::State& s = *file.state_;
    s.way = Way::replace;
    const int error = makeRunFile(s.folderFd, folderPart(s.path), s.leaf, mode, s.file);
    if (error != 0) {
        FileFault fault = folderFault(error, file.typedPath_);
        throw FileFault(fault.what(), error);
    }
    if (::fchmod(s.file.fd, mode) != 0) throw FileFault::fromErrno(errno, file.typedPath_);
    // A run by the superuser keeps the owner of the report it replaces.
    if (replaced != nullptr && replaced->st_uid != ::geteuid() && ::geteuid() == 0) {
        [[maybe_unused]] int ignored = ::fchown(s.file.fd, replaced->st_uid, replaced->st_gid);
    }
}

void OutputFileOpener::inPlace(OutputFile& file) {
    OutputFile::State& s = *file.state_;
    s.way = Way::inPlace;
    s.fd = ::openat(s.folderFd, s.leaf.c_str(),
                    O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (s.fd < 0) throw FileFault::fromErrno(errno, file.typedPath_);
    struct stat info {};
    if (::fstat(s.fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw FileFault::of("Not a regular file", file.typedPath_);
    ::fcntl(s.fd, F_SETFL, ::fcntl(s.fd, F_GETFL) & ~O_NONBLOCK);
    // The whole report is made first in a work file of its own.
    s.workFolder = WorkFolder::latest();
    int error = 0;
    s.workFolderFd = openFolder(s.workFolder, error);
    if (s.workFolderFd < 0)
        throw error == ENOENT ? FileFault::of("No such folder", s.workFolder)
                              : FileFault::fromErrno(error, s.workFolder);
    error = makeRunFile(s.workFolderFd, s.workFolder, s.leaf, 0600, s.file);
    if (error != 0) throw FileFault::fromErrno(error, s.workFolder);
}

void OutputFileOpener::device(OutputFile& file, bool probe) {
    OutputFile::State& s = *file.state_;
    s.way = Way::device;
    if (probe) return;  // opening a named pipe to look would end its reader's input
    // Opened without waiting: a named pipe with nobody reading it is a fault, not a hang.
    s.fd = ::open(s.path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (s.fd < 0) {
        if (errno == ENXIO) throw FileFault::of("No program is reading the pipe", file.typedPath_);
        throw FileFault::fromErrno(errno, file.typedPath_);
    }
    struct stat info {};
    if (::fstat(s.fd, &info) == 0 && S_ISREG(info.st_mode) && reachesDeviceTree(s.path)) {
        // An open file of another process: written from the start.
        if (::ftruncate(s.fd, 0) != 0) throw FileFault::fromErrno(errno, file.typedPath_);
    } else if (S_ISREG(info.st_mode)) {
        // The name became a regular file since it was looked at: replace it after all.
        ::close(s.fd);
        s.fd = -1;
        regularFile(file, info);
        return;
    }
    ::fcntl(s.fd, F_SETFL, ::fcntl(s.fd, F_GETFL) & ~O_NONBLOCK);
}

void OutputFileOpener::descriptor(OutputFile& file, int fd, bool probe) {
    OutputFile::State& s = *file.state_;
    s.way = Way::descriptor;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        throw FileFault::fromErrno(EBADF, file.typedPath_);
    if (probe) return;
    // A copy of the descriptor: the same open file, its position and its append mode.
    s.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (s.fd < 0) throw FileFault::fromErrno(errno, file.typedPath_);
}

void OutputFile::write(std::string_view bytes) {
    try {
        writeAll(state_->out(), bytes, typedPath_);
    } catch (const FileFault& fault) {
        if (fault.errorNumber() == EPIPE && state_->way == Way::descriptor) endByBrokenPipe();
        throw;
    }
}

void OutputFileOpener::closeDirect(OutputFile& file) {
    OutputFile::State& s = *file.state_;
    const int fd = s.fd;
    s.fd = -1;
    if (::close(fd) != 0) throw FileFault::fromErrno(errno, file.typedPath_);
}

void OutputFileOpener::placeNewFile(OutputFile& file) {
    OutputFile::State& s = *file.state_;
    const int fd = s.file.fd;
    if (s.file.name.empty()) {
        // Unnamed: linked straight to a name that is free, else under a new name of its
        // own and renamed over the one taken.
        struct stat there {};
        if (::fstatat(s.folderFd, s.leaf.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT && linkRunFile(fd, s.folderFd, s.leaf) == 0) {
            ::fstat(fd, &s.placed);
            return;
        }
        if (const int error = linkRunFileFresh(fd, s.folderFd, s.leaf, s.file.name); error != 0) {
            s.file.name.clear();
            throw FileFault::fromErrno(error, file.typedPath_);
        }
    }
    if (::renameat(s.folderFd, s.file.name.c_str(), s.folderFd, s.leaf.c_str()) != 0)
        throw FileFault::fromErrno(errno, file.typedPath_);
    if (!s.file.registered.empty()) TempFiles::forget(s.file.registered);
    s.file.name.clear();
    s.file.registered.clear();
    ::fstat(fd, &s.placed);
}

void OutputFile::commit() {
    State& s = *state_;
    if (s.way == Way::device || s.way == Way::descriptor) {
        OutputFileOpener::closeDirect(*this);
        return;
    }
    if (s.way == Way::inPlace) {
        EndingSignalsHeld held;
        OutputFileOpener::writeInPlace(*this);
        return;
    }
    finishWriting();
    {
        EndingSignalsHeld held;
        OutputFileOpener::placeNewFile(*this);
    }
    closeRunFile(s.folderFd, s.file);
    syncFolder(s.folderFd);
}

// The whole report over the old file from its start: room made first for what it grows
// by (a full disk then stops the run with the old file as it was), the bytes copied, the
// rest cut off, and all on the disk.
void OutputFileOpener::writeInPlace(OutputFile& file) {
    OutputFile::State& s = *file.state_;
    struct stat work {};
    struct stat old {};
    if (::fstat(s.file.fd, &work) != 0 || ::fstat(s.fd, &old) != 0)
        throw FileFault::fromErrno(errno, file.typedPath_);
    if (work.st_size > old.st_size &&
        ::fallocate(s.fd, FALLOC_FL_KEEP_SIZE, old.st_size, work.st_size - old.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        throw FileFault::fromErrno(errno, file.typedPath_);
    try {
        std::vector<char> buffer(std::size_t{1} << 20);
        for (off_t at = 0; at < work.st_size;) {
            const ssize_t got = ::pread(s.file.fd, buffer.data(), buffer.size(), at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) throw FileFault::fromErrno(got < 0 ? errno : EIO, s.workFolder);
            writeAll(s.fd, buffer.data(), static_cast<std::size_t>(got), file.typedPath_);
            at += got;
        }
        if (::ftruncate(s.fd, work.st_size) != 0 || ::fsync(s.fd) != 0)
            throw FileFault::fromErrno(errno, file.typedPath_);
    } catch (const FileFault& fault) {
        throw FileFault(fault.what() + keepWorkFile(s), fault.errorNumber());
    }
    closeDirect(file);
}

// After a failed copy in place: the work file kept under a name of its own beside it,
// and the end of the message.
std::string OutputFileOpener::keepWorkFile(OutputFile::State& s) {
    const std::string kept = s.leaf.substr(0, 200) + ".kept-" + randomNameLetters();
    int error = 0;
    if (s.file.name.empty()) {
        error = linkRunFile(s.file.fd, s.workFolderFd, kept);
    } else if (::renameat(s.workFolderFd, s.file.name.c_str(), s.workFolderFd, kept.c_str()) == 0) {
        TempFiles::forget(s.file.registered);
        s.file.name.clear();
        s.file.registered.clear();
    } else {
        error = errno;
    }
    const std::string path = (s.workFolder.empty() ? "" : s.workFolder + "/") + kept;
    if (error != 0)
        return std::string("; the report could not be kept: ") +
               FileFault::fromErrno(error, path).what();
    return "; the report was kept in " + path;
}

void OutputFile::finishWriting() {
    State& s = *state_;
    if (s.way != Way::replace) return;
    if (::fsync(s.file.fd) != 0) throw FileFault::fromErrno(errno, typedPath_);
}

void OutputFile::checkStillReplaceable() {
    State& s = *state_;
    if (s.way != Way::replace) return;
    struct stat name {};
    if (::fstatat(s.folderFd, s.leaf.c_str(), &name, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(name.st_mode)) throw FileFault::fromErrno(EISDIR, typedPath_);
    if (const int refusal = renameRefusal(s.folderFd, s.leaf, name); refusal != 0)
        throw FileFault::fromErrno(refusal, typedPath_);
}

void OutputFile::replaceKeepingOld() {
    State& s = *state_;
    if (s.way != Way::replace) {
        OutputFileOpener::closeDirect(*this);
        return;
    }
    struct stat old {};
    if (::fstatat(s.folderFd, s.leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        // Held while it is aside, so that a run removing leftovers leaves it alone.
        if (S_ISREG(old.st_mode)) {
            s.oldLock = ::openat(s.folderFd, s.leaf.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (s.oldLock >= 0) ::flock(s.oldLock, LOCK_SH | LOCK_NB);
        }
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            s.backup = freshRunFileName(s.leaf);
            error = ::linkat(s.folderFd, s.leaf.c_str(), s.folderFd, s.backup.c_str(), 0) == 0
                        ? 0
                        : errno;
        }
        // A file system without hard links: the old file is moved aside instead.
        if (error != 0 &&
            ::renameat(s.folderFd, s.leaf.c_str(), s.folderFd, s.backup.c_str()) != 0) {
            s.backup.clear();
            throw FileFault::fromErrno(errno, typedPath_);
        }
        s.movedAway = error != 0;
    }
    try {
        OutputFileOpener::placeNewFile(*this);
    } catch (const FileFault&) {
        if (s.movedAway) {
            ::renameat(s.folderFd, s.backup.c_str(), s.folderFd, s.leaf.c_str());
        } else if (!s.backup.empty()) {
            ::unlinkat(s.folderFd, s.backup.c_str(), 0);
        }
        s.backup.clear();
        throw;
    }
}

void OutputFile::putOldBack() noexcept {
    State& s = *state_;
    if (s.way != Way::replace) return;
    if (!s.backup.empty()) {
        if (::renameat(s.folderFd, s.backup.c_str(), s.folderFd, s.leaf.c_str()) == 0)
            s.backup.clear();
        return;
    }
    // There was none: the new one goes, if it is still the one the set put there.
    struct stat now {};
    if (s.placed.st_ino != 0 &&
        ::fstatat(s.folderFd, s.leaf.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameInode(now, s.placed))
        ::unlinkat(s.folderFd, s.leaf.c_str(), 0);
}

void OutputFile::dropOld() noexcept {
    State& s = *state_;
    if (s.way != Way::replace) return;
    if (!s.backup.empty()) ::unlinkat(s.folderFd, s.backup.c_str(), 0);
    s.backup.clear();
    closeRunFile(s.folderFd, s.file);
    syncFolder(s.folderFd);
}

}  // namespace boxtally
