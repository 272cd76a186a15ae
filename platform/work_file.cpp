#include "platform/work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_fault.h"
#include "platform/file_io.h"
#include "platform/run_file.h"

namespace boxtally {

namespace {

// A run file in the folder that never has a name for long: where the file system has no
// unnamed files, the name made is removed at once.
int openUnnamed(const std::string& folder, const std::string& name) {
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) throw FileFault::fromErrno(errno, name);
    RunFile file;
    const int error = makeRunFile(folderFd, folder, "sort", 0600, file);
    const int fd = file.fd;
    file.fd = -1;
    closeRunFile(folderFd, file);  // the name, if any: the descriptor stays
    ::close(folderFd);
    if (error != 0) throw FileFault::fromErrno(error, name);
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
