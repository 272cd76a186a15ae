#include "platform/temp_files.h"

#include <array>
#include <atomic>
#include <ctime>
#include <pthread.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_fault.h"

namespace boxtally {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the registry is read in a signal handler");

// An entry is filled in before `used` is set (release), and a reader that sees `used`
// set (acquire) sees the whole entry, even a signal handler that interrupts add().
struct Entry {
    std::atomic<int> used = 0;
    long count = 0;  // 0: one file; otherwise path + 1 .. path + count
    char path[1024] = {};
};

std::array<Entry, 16> registry;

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

void put(const std::string& path, long count) {
    // A cut path could name some other file: such a path is left to the normal clean-up.
    if (path.size() >= sizeof Entry::path) return;
    for (Entry& entry : registry) {
        if (entry.used.load(std::memory_order_acquire) != 0) continue;
        std::memcpy(entry.path, path.data(), path.size());
        entry.path[path.size()] = '\0';
        entry.count = count;
        entry.used.store(1, std::memory_order_release);
        return;
    }
}

// The folder this process has claimed: a lock on the folder itself, so no file is made
// for it, and the system drops it when the process ends however it ends.
struct FolderClaim {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

FolderClaim claimed;

std::string currentFolderName() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

}  // namespace

void TempFiles::claimCurrentFolder() {
    struct stat here {};
    if (::stat(".", &here) != 0) return;  // the folder's own fault shows when a file is made
    if (claimed.fd >= 0 && claimed.device == here.st_dev && claimed.inode == here.st_ino) return;
    int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            throw FileFault::of("Another boxtally run is using the temporary files of the folder",
                                currentFolderName());
        return;  // a file system without locks: nothing to claim
    }
    if (claimed.fd >= 0) ::close(claimed.fd);
    claimed = {fd, here.st_dev, here.st_ino};
}

void TempFiles::add(const std::string& path) {
    claimCurrentFolder();
    put(path, 0);
}

void TempFiles::addNumbered(const std::string& prefix, long count) {
    claimCurrentFolder();
    put(prefix, count);
}

void TempFiles::forget(const std::string& pathOrPrefix) {
    for (Entry& entry : registry) {
        if (entry.used.load(std::memory_order_acquire) != 0 && pathOrPrefix == entry.path)
            entry.used.store(0, std::memory_order_release);
    }
}

void TempFiles::removeAll() noexcept {
    for (Entry& entry : registry) {
        if (entry.used.load(std::memory_order_acquire) == 0) continue;
        if (entry.count == 0) {
            ::unlink(entry.path);
        } else {
            for (long n = 1; n <= entry.count; ++n) unlinkNumbered(entry.path, n);
        }
        entry.used.store(0, std::memory_order_release);
    }
}

namespace {

std::atomic<int> filesBeingMade{0};
std::atomic<bool> exiting{false};

sigset_t exitSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signalNumber);
    return signals;
}

}  // namespace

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
    sigset_t signals = exitSignals();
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

TempFileGuard::TempFileGuard(std::string path) : path_(std::move(path)) { TempFiles::add(path_); }

TempFileGuard::~TempFileGuard() {
    ::unlink(path_.c_str());
    TempFiles::forget(path_);
}

}  // namespace boxtally
