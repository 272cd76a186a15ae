#include "platform/windows/unique_names.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace boxtally {

namespace {

// splitmix64: spreads the inputs' few changing bits over the whole number.
std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15u;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

}  // namespace

std::string uniqueNameLetters(std::size_t length) {
    static std::atomic<std::uint64_t> calls{0};
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Another run, another thread, another moment: each gives other letters.
    std::uint64_t state = mixed(static_cast<std::uint64_t>(now.QuadPart) ^
                                (std::uint64_t{GetCurrentProcessId()} << 32) ^
                                mixed(calls.fetch_add(1) + GetCurrentThreadId()));
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name;
    for (std::size_t i = 0; i < length; ++i) {
        name += letters[state % 36];
        state = mixed(state);
    }
    return name;
}

}  // namespace boxtally
