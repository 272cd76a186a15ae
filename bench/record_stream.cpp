// Streaming reads of fixed-length records into a reused buffer.
#include "record_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace boxtally {

namespace {

// Uses errno from the failed call just before it, then exits with status 1.
[[noreturn]] void fail(const std::string& path) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
    std::exit(1);
}

}  // namespace

RecordStream::RecordStream(const std::string& path, std::size_t recordLength,
                           std::size_t bufferBytes)
    : path_(path), recordLength_(recordLength) {
    // A whole number of records a block, so that no record straddles two reads.
    const std::size_t records = bufferBytes / recordLength > 0 ? bufferBytes / recordLength : 1;
    // Rounded down to whole records: 1 MiB with 56-byte records holds 18,724 records, which is
    // 1,048,544 bytes. A record longer than the buffer still gets one.
    buffer_.resize(records * recordLength);
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) fail(path);
    ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

RecordStream::~RecordStream() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::span<const std::uint8_t> RecordStream::next() {
    std::size_t filled = 0;
    // read may return less than asked, so the loop fills the whole block unless the end comes
    // first. Only the last block can be short.
    while (!ended_ && filled < buffer_.size()) {
        const ssize_t got = ::read(descriptor_, buffer_.data() + filled, buffer_.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(path_);
        // A zero read marks the end; every later call then returns an empty span.
        if (got == 0) ended_ = true;
        filled += static_cast<std::size_t>(got);
    }
    // Bytes of a partial last record are cut off. For example, 100 bytes of 56-byte records give
    // one record of 56 bytes.
    return {buffer_.data(), filled - filled % recordLength_};
}

}  // namespace boxtally
