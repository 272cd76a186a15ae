/*
 * Reads the index file's record numbers one at a time (next) or a block at a time (nextBlock)
 * through a 64 KiB buffer filled from the descriptor the constructor opens. Both methods share the
 * buffer position and the count of entries delivered, so calls to them can be mixed. Each entry is
 * read as signed and must name a record from 1 to recordCount, or a FileFault is thrown; a file
 * that ends inside an entry also throws.
 */
#include "sort/sort_index_reader.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_fault.h"
#include "sort/index_sort.h"
#include "sort/pass_merge.h"

namespace boxtally {

SortIndexReader::SortIndexReader(const std::string& path, std::uint64_t recordCount)
    : path_(path), recordCount_(recordCount), width_(indexEntryWidth(recordCount)),
      buffer_(std::size_t{1} << 16) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw FileFault::fromErrno(errno, path);
}

SortIndexReader::~SortIndexReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::uint64_t SortIndexReader::next() {
    const std::size_t width = static_cast<std::size_t>(width_);
    // A partial entry left at the buffer's end is kept by refill and completed from the file, so
    // the file has ended early only when refill still leaves less than one entry.
    if (filled_ - position_ < width) {
        refill();
        if (filled_ - position_ < width) throw FileFault::of("Index file ends early", path_);
    }
    std::uint32_t raw = getIndexEntry(buffer_.data() + position_, width_);
    position_ += width;
    ++delivered_;
    // Entries are signed: 16 bits for up to 32,767 records, 32 bits beyond.
    std::int64_t record = width_ == 2 ? static_cast<std::int16_t>(raw) : static_cast<std::int32_t>(raw);
    if (record < 1 || static_cast<std::uint64_t>(record) > recordCount_) {
        throw FileFault::of("Index file names a record outside the data file", path_);
    }
    return static_cast<std::uint64_t>(record);
}

std::size_t SortIndexReader::nextBlock(std::uint32_t* into, std::size_t count) {
    const std::size_t width = static_cast<std::size_t>(width_);
    // Caps the request at the entries not yet delivered: with 10 records and 8 delivered, asking
    // for 5 yields 2, and asking again yields 0 instead of throwing.
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, recordCount_ - delivered_));
    std::size_t done = 0;
    while (done < count) {
        if (filled_ - position_ < width) {
            refill();
            if (filled_ - position_ < width) throw FileFault::of("Index file ends early", path_);
        }
        const std::size_t take = std::min(count - done, (filled_ - position_) / width);
        const std::uint8_t* at = buffer_.data() + position_;
        // Range faults are ORed over the whole stretch and checked once after the loop, keeping
        // the loop free of branches.
        std::uint32_t outside = 0;
        for (std::size_t i = 0; i < take; ++i, at += width) {
            const std::uint32_t raw = getIndexEntry(at, width_);
            const std::int64_t record =
                width_ == 2 ? static_cast<std::int16_t>(raw) : static_cast<std::int32_t>(raw);
            outside |= record < 1 || static_cast<std::uint64_t>(record) > recordCount_;
            into[done + i] = raw;
        }
        if (outside != 0) throw FileFault::of("Index file names a record outside the data file", path_);
        position_ += take * width;
        done += take;
    }
    delivered_ += done;
    return done;
}

// Moves the unread bytes to the front and reads until the buffer is full or the
// file ends.
void SortIndexReader::refill() {
    std::size_t rest = filled_ - position_;
    // Called only when fewer than width bytes remain, so at most one partial entry is moved, such
    // as 2 bytes of a 4-byte entry.
    if (rest > 0) std::memmove(buffer_.data(), buffer_.data() + position_, rest);
    position_ = 0;
    filled_ = rest;
    while (filled_ < buffer_.size()) {
        ssize_t got = ::read(fd_, buffer_.data() + filled_, buffer_.size() - filled_);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileFault::fromErrno(errno, path_);
        }
        // At end of file the buffer may stay short; the callers then decide whether a whole entry
        // is still there.
        if (got == 0) break;
        filled_ += static_cast<std::size_t>(got);
    }
}

} // namespace boxtally
