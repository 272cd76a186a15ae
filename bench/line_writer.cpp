// Buffered writes of text to a file.
#include "line_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace boxtally {

namespace {

// A 1 MiB buffer: an append that would pass its end flushes first.
constexpr std::size_t bufferBytes = std::size_t{1} << 20;

// Reports errno's text, so it must come straight after the failing call. Ends the process with
// status 1.
[[noreturn]] void fail(const std::string& path) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
    std::exit(1);
}

}  // namespace

LineWriter::LineWriter(const std::string& path) : path_(path), buffer_(bufferBytes) {
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor_ < 0) fail(path);
}

LineWriter::~LineWriter() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void LineWriter::flush() {
    std::size_t done = 0;
    // write may take fewer bytes than asked, so it loops until all are out. An interrupted call is
    // retried.
    while (done < used_) {
        const ssize_t wrote = ::write(descriptor_, buffer_.data() + done, used_ - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) fail(path_);
        done += static_cast<std::size_t>(wrote);
    }
    used_ = 0;
}

void LineWriter::finish() {
    flush();
    const int descriptor = descriptor_;
    // Cleared before close so the destructor never closes this descriptor again, even when close
    // fails.
    descriptor_ = -1;
    if (::close(descriptor) != 0) fail(path_);
}

}  // namespace boxtally
