#include "platform/temp_files.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstring>

namespace boxtally {
namespace {

// The exit clean-up runs on the console control handler's thread while the main thread
// goes on: the registry is read there without a lock, as on Linux in a signal handler.
enum class Kind : int { none, file, numbered, folder };

// An entry is filled in before `kind` is set (release), and a reader that sees it set
// (acquire) sees the whole entry.
struct Entry {
    std::atomic<int> kind = 0;
    long count = 0;  // numbered: path + 1 .. path + count
    char path[1024] = {};
};

std::array<Entry, 32> registry;

// The narrow name in the program's code page as the system's UTF-16, on the stack: the
// clean-up makes no allocation while the main thread may hold the heap's lock.
template <typename Remove> void withWideName(const char* name, Remove remove) noexcept {
    wchar_t wide[1100];
    const int length = MultiByteToWideChar(CP_ACP, 0, name, -1, wide, 1100);
    if (length > 0) remove(wide);
}

void removeNumbered(const char* prefix, long number) noexcept {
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
    withWideName(name, DeleteFileW);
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
            // A file still open (the report being written) goes once its handle closes:
            // it is opened sharing deletion for this.
            withWideName(entry.path, DeleteFileW);
        } else if (kind == Kind::numbered) {
            for (long n = 1; n <= entry.count; ++n) removeNumbered(entry.path, n);
        } else {
            withWideName(entry.path, RemoveDirectoryW);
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
    // Both sides store, then look at the other's (sequentially consistent): either the
    // thread making a file sees `exiting` and stops, or this one sees it counted.
    exiting.store(true);
    // Files being made on other threads right now: wait for them (a moment at most; the
    // system gives a closed console window a few seconds in all).
    for (int waited = 0; filesBeingMade.load() > 0 && waited < 2000; ++waited) Sleep(1);
    removeAll();
}

EndingSignalsHeld::EndingSignalsHeld() {
    filesBeingMade.fetch_add(1);
    if (exiting.load()) {
        // The process is being ended by the console's control handler: make nothing
        // more, just wait for the end.
        filesBeingMade.fetch_sub(1);
        for (;;) Sleep(INFINITE);
    }
}

EndingSignalsHeld::~EndingSignalsHeld() {
    if (release_) filesBeingMade.fetch_sub(1);
}

bool EndingSignalsHeld::endRequested() const {
    return exiting.load();
}

void EndingSignalsHeld::endNow() {
    if (!release_) return;
    release_ = false;
    filesBeingMade.fetch_sub(1);
    // The control handler goes on with the clean-up and ends the process.
    for (;;) Sleep(INFINITE);
}

}  // namespace boxtally
