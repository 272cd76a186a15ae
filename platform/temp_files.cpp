#include "platform/temp_files.h"

#include <array>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace boxtally {
namespace {

struct Entry {
    volatile std::sig_atomic_t used = 0;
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
    for (Entry& entry : registry) {
        if (entry.used) continue;
        std::size_t length = std::min(path.size(), sizeof entry.path - 1);
        std::memcpy(entry.path, path.data(), length);
        entry.path[length] = '\0';
        entry.count = count;
        entry.used = 1;
        return;
    }
}

}  // namespace

void TempFiles::add(const std::string& path) { put(path, 0); }

void TempFiles::addNumbered(const std::string& prefix, long count) { put(prefix, count); }

void TempFiles::forget(const std::string& pathOrPrefix) {
    for (Entry& entry : registry) {
        if (entry.used && pathOrPrefix == entry.path) entry.used = 0;
    }
}

void TempFiles::removeAll() noexcept {
    for (Entry& entry : registry) {
        if (!entry.used) continue;
        if (entry.count == 0) {
            ::unlink(entry.path);
        } else {
            for (long n = 1; n <= entry.count; ++n) unlinkNumbered(entry.path, n);
        }
        entry.used = 0;
    }
}

TempFileGuard::TempFileGuard(std::string path) : path_(std::move(path)) { TempFiles::add(path_); }

TempFileGuard::~TempFileGuard() {
    ::unlink(path_.c_str());
    TempFiles::forget(path_);
}

}  // namespace boxtally
