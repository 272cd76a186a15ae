// The run's temporary files (index files, pass files), removed on every way out:
// the normal end, a fault, and a signal. The list is process-wide because a signal
// handler has to reach it; it lives in fixed storage so that the handler can walk it.
#pragma once

#include <csignal>
#include <string>

namespace boxtally {

class TempFiles {
public:
    // Claims the temporary file names of the current folder for this process: a second
    // run in the same folder would write over this run's files and remove them. Holds
    // until the process ends or claims another folder. Throws FileFault when another
    // process holds the claim.
    static void claimCurrentFolder();
    // Registers one path, or the numbered family prefix + "1" .. prefix + count; claims
    // the current folder first (so the first registration of a run may throw FileFault).
    static void add(const std::string& path);
    static void addNumbered(const std::string& prefix, long count);
    // Forgets a registration (after the file was renamed away or removed).
    static void forget(const std::string& pathOrPrefix);
    // Removes every registered file and forgets them. Safe in a signal handler.
    static void removeAll() noexcept;
    // The same on the way out of the process by a signal: from then on no thread makes
    // a temporary file, and those being made right now are waited for, then removed.
    static void removeAllOnExit() noexcept;
};

// Held while a thread makes a temporary file: the exit signals wait in this thread,
// and an exit clean-up on another thread waits until the file is there to be removed.
class TempFileCreation {
public:
    TempFileCreation();
    ~TempFileCreation();
    TempFileCreation(const TempFileCreation&) = delete;
    TempFileCreation& operator=(const TempFileCreation&) = delete;

private:
    sigset_t previousMask_;
};

// A temporary file that is removed when the guard goes out of scope.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path);
    ~TempFileGuard();
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace boxtally
