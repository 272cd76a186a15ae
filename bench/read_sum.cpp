// The floor under every tally: streams a season's batting and pitching files through
// the same reads as the tuned tally and sums one count a record (at-bats, whole
// innings), printing the two sums. Nothing that reads every record can cost less.
//
//   read_sum BASE    reads BASE.stb and BASE.stp, prints "AT_BATS INNINGS"
#include <cstdint>
#include <cstdio>
#include <string>

#include "record_stream.h"

namespace boxtally {

namespace {

// The first count of either record: at-bats of a batter, whole innings of a pitcher.
constexpr std::size_t firstCountOffset = 32;

std::int64_t sumFirstCount(const std::string& path, std::size_t recordLength) {
    std::int64_t sum = 0;
    RecordStream stream(path, recordLength);
    for (auto block = stream.next(); !block.empty(); block = stream.next()) {
        for (std::size_t at = firstCountOffset; at < block.size(); at += recordLength) {
            const std::uint8_t* bytes = block.data() + at;
            sum += static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
        }
    }
    return sum;
}

}  // namespace

}  // namespace boxtally

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_sum BASE\n");
        return 2;
    }
    const std::string base = argv[1];
    const long long atBats = boxtally::sumFirstCount(base + ".stb", 56);
    const long long innings = boxtally::sumFirstCount(base + ".stp", 47);
    std::printf("%lld %lld\n", atBats, innings);
    return 0;
}
