#include "platform/temp_files.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"

namespace boxtally {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the registry is read in a signal handler");

enum class Kind : int { none, file, numbered, folder };

// Room after a numbered family's prefix for the largest number and the ending zero.
constexpr std::size_t numberRoom = 21;

// An entry is filled in before `kind` is set (release), and a reader that sees it set
// (acquire) sees the whole entry. Its storage is allocated while it is free and kept
// for the next registration: a signal handler only ever reads it.
struct Entry {
    std::atomic<int> kind = 0;
    long count = 0;  // numbered: path + 1 .. path + count
    std::unique_ptr<char[]> path;
    std::size_t capacity = 0;
};

std::array<Entry, 64> registry;

// The signals wait while an entry changes: the handler never sees one half-made.
class RegistryChange {
public:
    RegistryChange() {
        sigset_t signals = exitSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &signals, &previous_);
    }
    ~RegistryChange() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    RegistryChange(const RegistryChange&) = delete;
    RegistryChange& operator=(const RegistryChange&) = delete;

private:
    sigset_t previous_;
};

// Writes the number after the prefix in the entry's own room for it.
void unlinkNumbered(Entry& entry, long number) noexcept {
    char* name = entry.path.get();
    std::size_t length = std::strlen(name);
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    std::size_t end = length;
    while (count > 0) name[end++] = digits[--count];
    name[end] = '\0';
    ::unlink(name);
    name[length] = '\0';
}

void put(const std::string& path, Kind kind, long count) {
    RegistryChange change;
    for (Entry& entry : registry) {
        if (entry.kind.load(std::memory_order_acquire) != 0) continue;
        const std::size_t needed = path.size() + numberRoom;
        if (entry.capacity < needed) {
            entry.path = std::make_unique<char[]>(needed);
            entry.capacity = needed;
        }
        std::memcpy(entry.path.get(), path.data(), path.size());
        entry.path[path.size()] = '\0';
        entry.count = count;
        entry.kind.store(static_cast<int>(kind), std::memory_order_release);
        return;
    }
    throw FileFault::of("Too many temporary files at once", path);
}

void removeEntries(Kind which) noexcept {
    for (Entry& entry : registry) {
        const auto kind = static_cast<Kind>(entry.kind.load(std::memory_order_acquire));
        if (kind == Kind::none || (kind == Kind::folder) != (which == Kind::folder)) continue;
        if (kind == Kind::file) {
            ::unlink(entry.path.get());
        } else if (kind == Kind::numbered) {
            for (long n = 1; n <= entry.count; ++n) unlinkNumbered(entry, n);
        } else {
            ::rmdir(entry.path.get());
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
    RegistryChange change;
    for (Entry& entry : registry) {
        if (entry.kind.load(std::memory_order_acquire) != 0 && pathOrPrefix == entry.path.get())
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

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t signals = exitSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &signals, &previousMask_);
    filesBeingMade.fetch_add(1);
    if (exiting.load()) {
        // The process is being ended by a signal: make nothing more, just wait for the end.
        filesBeingMade.fetch_sub(1);
        for (;;) ::pause();
    }
}

EndingSignalsHeld::~EndingSignalsHeld() {
    if (!release_) return;
    filesBeingMade.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool EndingSignalsHeld::endRequested() const {
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    const sigset_t ending = exitSignalSet();
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        if (sigismember(&ending, signalNumber) != 1 || sigismember(&pending, signalNumber) != 1)
            continue;
        struct sigaction action {};
        if (::sigaction(signalNumber, nullptr, &action) == 0 &&
            ((action.sa_flags & SA_SIGINFO) != 0 || action.sa_handler != SIG_IGN))
            return true;
    }
    return false;
}

void EndingSignalsHeld::endNow() {
    if (!release_) return;
    release_ = false;
    filesBeingMade.fetch_sub(1);
    const sigset_t ending = exitSignalSet();
    ::pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
}

}  // namespace boxtally
