// The program's one home for low-level file I/O: complete writes and reads that name
// the file in their faults, and the owner of an open file descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace boxtally {

// Writes all the bytes to the open file descriptor; a failed or short write throws
// FileFault::fromErrno naming the file (a write that stores nothing is "Disk full").
void writeAll(int fd, const void* data, std::size_t size, const std::string& fileName);
inline void writeAll(int fd, std::string_view bytes, const std::string& fileName) {
    writeAll(fd, bytes.data(), bytes.size(), fileName);
}

// Owns an open file descriptor: closed on every way out; close() reports a fault.
class FileCloser {
public:
    FileCloser(int fd, std::string fileName) : fd_(fd), fileName_(std::move(fileName)) {}
    ~FileCloser();
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    int get() const { return fd_; }
    // Closes the file; throws FileFault::fromErrno naming it when that fails.
    void close();
    // Hands the descriptor over: it is no longer closed here.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
    std::string fileName_;
};

}  // namespace boxtally
