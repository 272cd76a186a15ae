#include "platform/record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_fault.h"
#include "platform/path_lookup.h"

namespace boxtally {

namespace {

// 64 KB a block: large enough that the system's calls cost little beside the records,
// small enough to stay in the processor's second-level cache while the records are
// added (measured on the 1M-record season: 64 KB blocks took about 10% less CPU than
// 1 MB ones, and 32 KB no less than 64 KB).
constexpr std::size_t blockBytes = std::size_t{64} << 10;

}  // namespace

RecordReader::RecordReader(const std::string& path, std::size_t recordLength)
    : path_(path), recordLength_(recordLength) {
    // Files copied from a PC come in any letter case: the name is looked up ignoring it.
    const std::string onDisk = findExisting(path).value_or(path);
    // Without O_NONBLOCK a pipe in the file's place would hold the run until someone
    // writes to it; it is refused below as not a regular file.
    fd_ = ::open(onDisk.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw FileFault::fromErrno(errno, path);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        throw FileFault::fromErrno(error, path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        if (S_ISDIR(info.st_mode)) throw FileFault::fromErrno(EISDIR, path);
        throw FileFault::of("Not a regular file", path);
    }
    byteLength_ = static_cast<std::uint64_t>(info.st_size);
    recordCount_ = roundedRecordCount(byteLength_, recordLength_);
    blockRecords_ = std::max<std::uint64_t>(blockBytes / recordLength_, 1);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

RecordReader::~RecordReader() {
    ::close(fd_);
}

const std::uint8_t* RecordReader::fill(std::uint64_t first, std::uint64_t count) {
    const std::size_t size = static_cast<std::size_t>(count * recordLength_);
    if (buffer_.size() < size) buffer_.resize(size);
    const std::uint64_t start = (first - 1) * recordLength_;
    // The last record may lie partly beyond the end of the file: its missing bytes are zeros.
    const std::size_t present = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, byteLength_ > start ? byteLength_ - start : 0));
    std::size_t got = 0;
    while (got < present) {
        const ssize_t n =
            ::pread(fd_, buffer_.data() + got, present - got, static_cast<off_t>(start + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileFault::fromErrno(errno, path_);
        if (n == 0) throw FileFault::of("File cut short while it was read", path_);
        got += static_cast<std::size_t>(n);
    }
    std::memset(buffer_.data() + present, 0, size - present);
    return buffer_.data();
}

}  // namespace boxtally
