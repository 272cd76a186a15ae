/*
 * Derives each purpose's and index's generator by hashing the seed through a discarded splitmix
 * draw.
 */
#include "sample/random.h"

namespace boxtally::sample {

Rng stream(std::uint64_t seed, std::uint64_t purpose, std::uint64_t index) {
    Rng mixer(seed ^ (purpose * 0xD1B54A32D192ED03ULL) ^ ((index + 1) * 0x8CB92BA72F3D8DD7ULL));
    mixer.next();
    return Rng(mixer.next());
}

}  // namespace boxtally::sample
