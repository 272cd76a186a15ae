// The file utilities that the sort and the rest of the program share: the DOS-style
// wildcard search (fileExists), the removal of matching files, and checked writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace boxtally {

// DOS wildcard match of one file name against one pattern, letter case ignored.
// Name part and extension (after the last ".") are matched separately; in each,
// '?' matches exactly one character and '*' matches the rest of that part.
bool matchesDosPattern(std::string_view pattern, std::string_view fileName);

// -1 when a regular file (not a folder) matches the name or wildcard pattern, 0
// otherwise. The name may start with a folder ("data/TEAM93.sts"; "/" and "\" both
// separate folders); without one, the current folder is searched. Any failure of
// the search (missing folder, empty name) gives 0.
int fileExists(const std::string& name);

// Removes every regular file that matches the name or wildcard pattern (as
// fileExists finds them) and returns how many. Throws FileFault when a removal fails.
std::size_t deleteMatching(const std::string& pattern);

// Writes all the bytes to the open file descriptor; a failed or short write throws
// FileFault::fromErrno naming the file (a write that stores nothing is "Disk full").
void writeAll(int fd, const void* data, std::size_t size, const std::string& fileName);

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

} // namespace boxtally
