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
void putIndexEntry(std::uint8_t* at, std::uint32_t value, int width);
std::uint32_t getIndexEntry(const std::uint8_t* at, int width);

// Besides its pass file, every pass leaves its sorted elements (sort/quick_sort_pass.h)
// in one unnamed work file, pass after pass: the key as the merge compares it (read
// by record number: the missing bytes of a short last record are zeros) and the
// slot. So the merge reads its heads in order, in blocks, and never the data file.
struct MergeRequest {
    std::string indexFile;
    int workFile = -1; // open for reading, the elements of pass 1, 2, ...
    std::size_t stride = 32;
    std::size_t keyLength = 0;
    int entryWidth = 2;
    std::vector<std::uint64_t> passCounts; // records of pass 1, 2, ... (each at least 1)
    std::uint64_t memoryBudget = 0;        // bytes for the heads' blocks (one element each at least)
};

// Writes the index file from its first byte, without cutting it: each entry is the
// head with the smallest key (bytes compared as unsigned values), the lowest-numbered
// pass first among equal keys. Shows the merge lines and the progress bar; does not
// end the progress line. Throws FileFault.
void mergePasses(const MergeRequest& request, StatusDisplay& display);

} // namespace boxtally
