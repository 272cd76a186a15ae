#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_fault.h"
#include "platform/file_io.h"
#include "platform/path_lookup.h"
#include "platform/temp_files.h"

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

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A fault of the folder itself: the reasons a new file cannot be made there.
FileFault folderFault(int errorNumber, const std::string& typedPath) {
    const std::string folder = folderForMessages(typedPath);
    if (errorNumber == ENOENT || errorNumber == ENOTDIR)
        return FileFault::of("No such folder", folder);
    return FileFault::fromErrno(errorNumber, folder);
}

// Whether the name leads through /proc, or through a link in /dev (/dev/stdout,
// /dev/fd/1): such a name stands for an open file of a process, never for a file to be
// replaced, whatever it leads to. A file in /dev/shm is a file like any other.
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

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

struct OutputFileOpener {
    static void replacement(OutputFile& file, const std::string& path, mode_t mode,
                            const struct ::stat* replaced);
    static void device(OutputFile& file, const std::string& path);
};

std::string folderForMessages(const std::string& typedPath) {
    std::string folder = folderPart(withSlashes(typedPath));
    if (!folder.empty()) return folder;
    char here[4096];
    return ::getcwd(here, sizeof here) != nullptr ? std::string(here) : std::string(".");
}

NameKind nameKind(const std::string& typedPath) {
    const std::string path = pathForNewFile(typedPath);
    if (reachesDeviceTree(path)) return NameKind::other;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return NameKind::missing;
    if (S_ISREG(info.st_mode)) return NameKind::regularFile;
    if (S_ISDIR(info.st_mode)) return NameKind::folder;
    return NameKind::other;
}

OutputFile::OutputFile(const std::string& typedPath)
    : typedPath_(typedPath), path_(pathForNewFile(typedPath)) {
    if (!isFolder(folderPart(path_))) throw folderFault(ENOENT, typedPath_);
    if (reachesDeviceTree(path_)) {
        OutputFileOpener::device(*this, path_);
        return;
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        if (errno != ENOENT) throw FileFault::fromErrno(errno, typedPath_);
        // Nothing there, or a dangling link.
        OutputFileOpener::replacement(*this, path_, newFileMode(), nullptr);
    } else if (S_ISREG(info.st_mode)) {
        // A report its owner made read-only stays as it is, as it would if written in place.
        if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)
            throw FileFault::fromErrno(errno, typedPath_);
        OutputFileOpener::replacement(*this, path_, info.st_mode & 0777, &info);
    } else if (S_ISDIR(info.st_mode)) {
        throw FileFault::fromErrno(EISDIR, typedPath_);
    } else {
        OutputFileOpener::device(*this, path_);
    }
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        TempFiles::forget(temporaryPath_);
    }
}

void OutputFileOpener::replacement(OutputFile& file, const std::string& path, mode_t mode,
                                   const struct ::stat* replaced) {
    std::string folder = folderPart(path);
    // Hidden, named after the file it becomes, cut to stay within a name's length.
    std::string name =
        (folder.empty() ? "" : folder + "/") + "." + lastComponent(path).substr(0, 200) + ".XXXXXX";
    {
        // Made and registered before an exit signal can come in between.
        TempFileCreation creating;
        file.fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (file.fd_ < 0) throw folderFault(errno, file.typedPath_);
        file.temporaryPath_ = name;
        TempFiles::add(file.temporaryPath_);
    }
    if (::fchmod(file.fd_, mode) != 0) throw FileFault::fromErrno(errno, file.typedPath_);
    // A run by the superuser keeps the owner of the report it replaces.
    if (replaced != nullptr && replaced->st_uid != ::geteuid() && ::geteuid() == 0) {
        [[maybe_unused]] int ignored = ::fchown(file.fd_, replaced->st_uid, replaced->st_gid);
    }
}

void OutputFileOpener::device(OutputFile& file, const std::string& path) {
    // Opened without waiting: a named pipe with nobody reading it is a fault, not a hang.
    file.fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd_ < 0) {
        if (errno == ENXIO) throw FileFault::of("No program is reading the pipe", file.typedPath_);
        throw FileFault::fromErrno(errno, file.typedPath_);
    }
    struct stat info {};
    if (::fstat(file.fd_, &info) == 0 && S_ISREG(info.st_mode) && reachesDeviceTree(path)) {
        // An open file of a process (/dev/stdout sent to a file): written from the start.
        if (::ftruncate(file.fd_, 0) != 0) throw FileFault::fromErrno(errno, file.typedPath_);
    } else if (S_ISREG(info.st_mode)) {
        // The name became a regular file since it was looked at: replace it after all.
        ::close(file.fd_);
        file.fd_ = -1;
        replacement(file, path, info.st_mode & 0777, &info);
        return;
    }
    ::fcntl(file.fd_, F_SETFL, ::fcntl(file.fd_, F_GETFL) & ~O_NONBLOCK);
    file.direct_ = true;
}

void OutputFile::write(std::string_view bytes) {
    writeAll(fd_, bytes, typedPath_);
}

void OutputFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (!temporaryPath_.empty() && ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileFault::fromErrno(error, typedPath_);
    }
    if (::close(fd) != 0) throw FileFault::fromErrno(errno, typedPath_);
    if (temporaryPath_.empty()) return;
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        throw FileFault::fromErrno(errno, typedPath_);
    TempFiles::forget(temporaryPath_);
    temporaryPath_.clear();
    // The new name itself reaches the disk with the folder.
    std::string folder = folderPart(path_);
    int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

}  // namespace boxtally
