#include "platform/work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_fault.h"
#include "platform/file_io.h"
#include "platform/temp_files.h"

namespace boxtally {

namespace {

// An unnamed file in the folder; where the file system has none, a name made
// exclusively and removed at once, before an exit signal can come in between.
int openUnnamed(const std::string& folder, const std::string& name) {
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        throw FileFault::fromErrno(errno, name);
    TempFileCreation creating;
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw FileFault::fromErrno(errno, name);
    ::unlink(name.c_str());
    return fd;
}

}  // namespace

WorkFile::WorkFile(const std::string& folder, const std::string& name)
    : name_(folder + "/" + name), fd_(openUnnamed(folder, name_)) {
    pending_.reserve(bufferBytes);
}

WorkFile::~WorkFile() {
    ::close(fd_);
}

void WorkFile::flush() {
    if (pending_.empty()) return;
    writeAll(fd_, pending_.data(), pending_.size(), name_);
    written_ += pending_.size();
    pending_.clear();
}

void WorkFile::readAt(std::uint64_t offset, void* into, std::size_t size) {
    flush();
    auto* to = static_cast<std::uint8_t*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd_, to, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileFault::fromErrno(errno, name_);
        if (got == 0) throw FileFault::of("Pass file damaged", name_);
        to += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
}

void WorkFile::discard() {
    pending_.clear();
    written_ = 0;
    if (::ftruncate(fd_, 0) != 0) throw FileFault::fromErrno(errno, name_);
}

}  // namespace boxtally
