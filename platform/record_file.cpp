/*
 * Opens a file of fixed-length records read-only, finding its name whatever its letter case,
 * refuses folders and anything else that is not a regular file, and maps the whole file privately
 * into memory. The record count is worked out once, when the file is opened. record() hands out
 * spans straight into the mapping, and only a last record that runs past the end of the file goes
 * through paddedRecord.
 */
#include "platform/record_file.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_fault.h"
#include "platform/path_lookup.h"

namespace boxtally {

// Halves round to even: with records of 100 bytes, 250 bytes give 2 records, 350 bytes give 4, and
// 260 bytes give 3.
std::uint64_t roundedRecordCount(std::uint64_t byteLength, std::size_t recordLength) {
    std::uint64_t whole = byteLength / recordLength;
    std::uint64_t rest2 = (byteLength % recordLength) * 2;
    if (rest2 > recordLength || (rest2 == recordLength && whole % 2 == 1)) ++whole;
    return whole;
}

RecordFile::RecordFile(const std::string& path, std::size_t recordLength)
    : path_(path), recordLength_(recordLength), padded_(recordLength) {
    // Files copied from a PC come in any letter case: the name is looked up ignoring it.
    const std::string onDisk = findExisting(path).value_or(path);
    // Without O_NONBLOCK a pipe in the file's place would hold the run until someone
    // writes to it; it is refused below as not a regular file.
    int fd = ::open(onDisk.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileFault::fromErrno(errno, path);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        int err = errno;
        ::close(fd);
        throw FileFault::fromErrno(err, path);
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw FileFault::fromErrno(EISDIR, path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileFault::of("Not a regular file", path);
    }
    byteLength_ = static_cast<std::uint64_t>(info.st_size);
    recordCount_ = roundedRecordCount(byteLength_, recordLength_);
    // An empty file is not mapped, since a mapping of zero bytes fails; bytes_ stays null, and any
    // record then comes back as all zeros.
    if (byteLength_ > 0) {
        mapping_ = ::mmap(nullptr, byteLength_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping_ == MAP_FAILED) {
            int err = errno;
            mapping_ = nullptr;
            ::close(fd);
            throw FileFault::fromErrno(err, path);
        }
        // The mapping stays usable after the descriptor is closed just below.
        bytes_ = static_cast<const std::uint8_t*>(mapping_);
    }
    ::close(fd);
}

RecordFile::~RecordFile() {
    if (mapping_ != nullptr) ::munmap(mapping_, byteLength_);
}

std::span<const std::uint8_t> RecordFile::paddedRecord(std::uint64_t n) const {
    // All short records share one buffer: a span returned from here holds only until the next
    // short record is asked for.
    std::uint64_t start = (n - 1) * recordLength_;
    std::fill(padded_.begin(), padded_.end(), 0);
    if (start < byteLength_) std::memcpy(padded_.data(), bytes_ + start, byteLength_ - start);
    return {padded_.data(), recordLength_};
}

void RecordFile::releasePages() const {
    if (mapping_ != nullptr) ::madvise(mapping_, byteLength_, MADV_DONTNEED);
}

}  // namespace boxtally
