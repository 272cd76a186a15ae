// The generator's random numbers: splitmix64, one stream per purpose, so that a seed
// gives the same bytes with every compiler and library (no std:: distributions, no
// libm functions).
#pragma once

#include <cstdint>

namespace boxtally::sample {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint32_t next32() { return static_cast<std::uint32_t>(next() >> 32); }
    // [0, 1)
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // 0 .. n-1 (n > 0); the modulo bias is far below anything a season shows.
    std::uint64_t below(std::uint64_t n) { return next() % n; }

private:
    std::uint64_t state_;
};

// What a stream is for: each purpose draws from its own, so that one part of the
// season does not shift the numbers of another.
enum Purpose : std::uint64_t {
    teamNamesStream = 1,
    teamRatingsStream,
    gamesStream,
    playerNamesStream,
    batterSeasonStream,
    batterRecordsStream,
    pitcherSeasonStream,
    pitcherRecordsStream,
    decisionsStream,
};

// The stream of a purpose (and of one team or player of it, by index).
Rng stream(std::uint64_t seed, std::uint64_t purpose, std::uint64_t index = 0);

// The generator's values are never negative: halves up, the same on every platform.
inline int roundToInt(double value) {
    return static_cast<int>(value + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

}  // namespace boxtally::sample
