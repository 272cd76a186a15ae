// The run's temporary files (index files, pass files), removed on every way out:
// the normal end, a fault, and a signal. The list is process-wide because a signal
// handler has to reach it; it lives in fixed storage so that the handler can walk it.
#pragma once

#include <string>

namespace boxtally {

class TempFiles {
public:
    // Registers one path, or the numbered family prefix + "1" .. prefix + count.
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
