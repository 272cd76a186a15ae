// The run's temporary files (index files, pass files), removed on every way out:
// the normal end, a fault, and a signal. The list is process-wide because a signal
// handler has to reach it; it lives in fixed storage so that the handler can walk it.
#pragma once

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
