#include "platform/temp_files.h"

#include <array>
#include <atomic>
#include <cstring>
#include <unistd.h>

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

}  // namespace

void TempFiles::add(const std::string& path) { put(path, 0); }

void TempFiles::addNumbered(const std::string& prefix, long count) { put(prefix, count); }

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

TempFileGuard::TempFileGuard(std::string path) : path_(std::move(path)) { TempFiles::add(path_); }

TempFileGuard::~TempFileGuard() {
    ::unlink(path_.c_str());
    TempFiles::forget(path_);
}

}  // namespace boxtally
