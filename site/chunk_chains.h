// Work file chains: what a site keeps of each player and team season by season, until
// his page is written at the end. The chunks go to one unnamed work file; memory holds
// only where each key's latest chunk is (8 bytes a key), each chunk where the one
// before it is. Chunks are encoded explicitly (numbers as varints, text with its length).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/work_file.h"

namespace boxtally::site {

class ChunkWriter {
public:
    void number(long long value);  // zigzag varint
    void text(std::string_view text);
    void optionalText(const std::optional<std::string>& text);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class ChunkReader {
public:
    explicit ChunkReader(std::string_view bytes) : bytes_(bytes) {}
    // Throws FileFault("Work file damaged") past the end.
    long long number();
    std::string text();
    std::optional<std::string> optionalText();
    bool atEnd() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

class ChunkChains {
public:
    // keys: how many chains; folder: where the work file goes. Throws FileFault.
    ChunkChains(const std::string& folder, std::size_t keys);

    void append(std::size_t key, std::string_view chunk);
    // The key's chunks, oldest first. Throws FileFault.
    std::vector<std::string> read(std::size_t key);
    bool empty(std::size_t key) const { return latest_[key] == 0; }

private:
    WorkFile file_;
    std::vector<std::uint64_t> latest_;  // offset + 1 of each key's latest chunk; 0: none
};

}  // namespace boxtally::site
