// The record count of record_reader.h, shared by the POSIX and the Windows side.
#include "platform/record_reader.h"

namespace boxtally {

std::uint64_t roundedRecordCount(std::uint64_t byteLength, std::size_t recordLength) {
    std::uint64_t whole = byteLength / recordLength;
    std::uint64_t rest2 = (byteLength % recordLength) * 2;
    if (rest2 > recordLength || (rest2 == recordLength && whole % 2 == 1)) ++whole;
    return whole;
}

}  // namespace boxtally
