// The merge of the sort's passes into the index file (several passes only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace boxtally {

class StatusDisplay;

// "$$PASS." followed by the pass number (from 1) in decimal.
std::string passFileName(std::uint64_t pass);

// Little-endian signed index entries of 2 or 4 bytes.
inline void putIndexEntry(std::uint8_t* at, std::uint32_t value, int width) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    if (width == 4) {
        at[2] = static_cast<std::uint8_t>(value >> 16);
        at[3] = static_cast<std::uint8_t>(value >> 24);
    }
}
inline std::uint32_t getIndexEntry(const std::uint8_t* at, int width) {
    std::uint32_t value = at[0] | (std::uint32_t{at[1]} << 8);
    if (width == 4) value |= (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[3]} << 24);
    return value;
}

// Besides its pass file, every pass leaves its records in key order in one unnamed
// work file, pass after pass: each record as read by number (the missing bytes of a
// short last record are zeros: the key as the merge compares it) followed by its slot
// (4 bytes). So the merge reads its heads in order, in blocks, and never the data file.
// The slot at the end of a work file element of stride bytes.
inline std::uint32_t elementSlot(const std::uint8_t* element, std::size_t stride) {
    return getIndexEntry(element + stride - 4, 4);
}
inline void setElementSlot(std::uint8_t* element, std::size_t stride, std::uint32_t slot) {
    putIndexEntry(element + stride - 4, slot, 4);
}

struct MergeRequest {
    std::string indexFile;
    int workFile = -1; // open for reading, the elements of pass 1, 2, ...
    std::size_t recordLength = 0;
    std::size_t keyOffset = 0;
    std::size_t keyLength = 0;
    int entryWidth = 2;
    std::vector<std::uint64_t> passCounts; // records of pass 1, 2, ... (each at least 1)
    std::uint64_t memoryBudget = 0;        // bytes for the heads' blocks (one element each at least)
    int recordsFile = -1; // when open: receives the records in index order
    // When given, each element of the work file is instead a key id and the slot (4
    // bytes each) and the heads are compared by the ids' ranks (idRanks[id]); no
    // records are written.
    const std::vector<std::uint32_t>* idRanks = nullptr;
};

// Writes the index file from its first byte, without cutting it: each entry is the
// head with the smallest key (bytes compared as unsigned values), the lowest-numbered
// pass first among equal keys; and the records in that order to the records file when
// there is one. Shows the merge lines and the progress bar; does not
// end the progress line. Throws FileFault.
void mergePasses(const MergeRequest& request, StatusDisplay& display);

} // namespace boxtally
