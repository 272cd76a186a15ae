// The run's temporary files (the report being written, the sort's work files and its
// private folder), removed on every way out: the normal end, a fault, and a signal. The
// list is process-wide because a signal handler has to reach it; it lives in fixed
// storage so that the handler can walk it. Only what is registered is ever removed.
#pragma once

#include <string>

#ifndef _WIN32
#include <csignal>
#endif

namespace boxtally {

class TempFiles {
public:
    // Registers one file, the numbered family prefix + "1" .. prefix + count, or a
    // folder of the run (removed after the files, once empty).
    static void add(const std::string& path);
    static void addNumbered(const std::string& prefix, long count);
    static void addFolder(const std::string& path);
    // Forgets a registration (after the file was renamed away or removed).
    static void forget(const std::string& pathOrPrefix);
    // Removes every registered file, then every registered folder, and forgets them.
    // Safe in a signal handler.
    static void removeAll() noexcept;
    // The same on the way out of the process by a signal: from then on no thread makes
    // a temporary file, and those being made right now are waited for, then removed.
    static void removeAllOnExit() noexcept;
};

// Held while a thread makes a temporary file and registers it: the exit signals wait
// in this thread, and an exit clean-up on another thread waits until the file is
// there to be removed.
class TempFileCreation {
public:
    TempFileCreation();
    ~TempFileCreation();
    TempFileCreation(const TempFileCreation&) = delete;
    TempFileCreation& operator=(const TempFileCreation&) = delete;

private:
#ifndef _WIN32
    sigset_t previousMask_;  // the exit signals wait while the file is made
#endif
};

}  // namespace boxtally
