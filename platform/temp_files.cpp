#include "platform/temp_files.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>

#include "platform/exit_cleanup.h"

namespace boxtally {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the registry is read in a signal handler");

enum class Kind : int { none, file, numbered, folder };

// An entry is filled in before `kind` is set (release), and a reader that sees it set
// (acquire) sees the whole entry, even a signal handler that interrupts add().
struct Entry {
    std::atomic<int> kind = 0;
    long count = 0;  // numbered: path + 1 .. path + count
    char path[1024] = {};
};

std::array<Entry, 32> registry;

void unlinkNumbered(const char* prefix, long number) noexcept {
    char name[1100];
    std::size_t length = std::strlen(prefix);
    std::memcpy(name, prefix, length);
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0) name[length++] = digits[--count];
    name[length] = '\0';
    ::unlink(name);
}

void put(const std::string& path, Kind kind, long count) {
    // A cut path could name some other file: such a path is left to the normal clean-up.
    if (path.size() >= sizeof Entry::path) return;
    for (Entry& entry : registry) {
        if (entry.kind.load(std::memory_order_acquire) != 0) continue;
        std::memcpy(entry.path, path.data(), path.size());
        entry.path[path.size()] = '\0';
        entry.count = count;
        entry.kind.store(static_cast<int>(kind), std::memory_order_release);
        return;
    }
}

void removeEntries(Kind which) noexcept {
    for (Entry& entry : registry) {
        const auto kind = static_cast<Kind>(entry.kind.load(std::memory_order_acquire));
        if (kind == Kind::none || (kind == Kind::folder) != (which == Kind::folder)) continue;
        if (kind == Kind::file) {
            ::unlink(entry.path);
        } else if (kind == Kind::numbered) {
            for (long n = 1; n <= entry.count; ++n) unlinkNumbered(entry.path, n);
        } else {
            ::rmdir(entry.path);
        }
        entry.kind.store(0, std::memory_order_release);
    }
}

std::atomic<int> filesBeingMade{0};
std::atomic<bool> exiting{false};

}  // namespace

void TempFiles::add(const std::string& path) {
    put(path, Kind::file, 0);
}

void TempFiles::addNumbered(const std::string& prefix, long count) {
    put(prefix, Kind::numbered, count);
}

void TempFiles::addFolder(const std::string& path) {
    put(path, Kind::folder, 0);
}

void TempFiles::forget(const std::string& pathOrPrefix) {
    for (Entry& entry : registry) {
        if (entry.kind.load(std::memory_order_acquire) != 0 && pathOrPrefix == entry.path)
            entry.kind.store(0, std::memory_order_release);
    }
}

void TempFiles::removeAll() noexcept {
    removeEntries(Kind::file);
    removeEntries(Kind::folder);
}

void TempFiles::removeAllOnExit() noexcept {
    exiting.store(true);
    // Files being made on other threads right now: wait for them (a moment at most).
    for (int waited = 0; filesBeingMade.load() > 0 && waited < 2000; ++waited) {
        timespec millisecond{0, 1000000};
        ::nanosleep(&millisecond, nullptr);
    }
    removeAll();
}

TempFileCreation::TempFileCreation() {
    sigset_t signals = exitSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &signals, &previousMask_);
    filesBeingMade.fetch_add(1);
    if (exiting.load()) {
        // The process is being ended by a signal: make nothing more, just wait for the end.
        filesBeingMade.fetch_sub(1);
        for (;;) ::pause();
    }
}

TempFileCreation::~TempFileCreation() {
    filesBeingMade.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace boxtally
