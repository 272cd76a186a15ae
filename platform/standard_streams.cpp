/*
 * Tells whether a standard stream is a terminal, puts the null device on closed descriptors 0 to
 * 2, sets binary mode on Windows, and writes standard output, where a broken pipe becomes the
 * run's normal end.
 */
#include "platform/standard_streams.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/file_io.h"

namespace boxtally {

namespace {

constexpr int descriptorOf(StandardStream stream) {
    return stream == StandardStream::input ? 0 : stream == StandardStream::output ? 1 : 2;
}

}  // namespace

bool isTerminal(StandardStream stream) {
#ifdef _WIN32
    return ::_isatty(descriptorOf(stream)) != 0;
#else
    return ::isatty(descriptorOf(stream)) == 1;
#endif
}

void openClosedStandardStreams() {
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd) {
        // Only a descriptor the system reports as closed (EBADF) is filled; working upward from 0
        // makes the null device take exactly that number.
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free number is this one: the lower ones are open by now.
        [[maybe_unused]] const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);
    }
#endif
}

void useBinaryStandardStreams() {
#ifdef _WIN32
    for (StandardStream stream :
         {StandardStream::input, StandardStream::output, StandardStream::error})
        ::_setmode(descriptorOf(stream), _O_BINARY);
#endif
}

void writeStandardOutput(std::string_view bytes) {
    try {
        writeAll(descriptorOf(StandardStream::output), bytes, "standard output");
    } catch (const FileFault& fault) {
        // Any other fault, or a return from endByBrokenPipe, passes the fault on to the caller.
        if (fault.errorNumber() == EPIPE) endByBrokenPipe();
        throw;
    }
}

}  // namespace boxtally
