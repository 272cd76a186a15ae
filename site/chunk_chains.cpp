/*
 * Encodes numbers as zigzag varints and texts with their length, and keeps chunks in one WorkFile
 * as chains that link back, one chain for each key. Each appended chunk gets a 16-byte header
 * holding the previous chunk's offset plus one and the chunk's length, both as 8 little-endian
 * bytes; latest_ then points at the new header. read walks the headers from newest to oldest and
 * reverses the result.
 */
#include "site/chunk_chains.h"

#include <algorithm>

#include "platform/file_fault.h"

namespace boxtally::site {

namespace {

FileFault damaged() {
    return FileFault("Work file damaged");
}

// Low byte first: 0x0102 becomes 02 01 followed by six zero bytes.
void putFixed(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t getFixed(const unsigned char* bytes) {
    std::uint64_t value = 0;
    // Starts at the high byte and shifts it up, rebuilding the value that putFixed wrote low byte
    // first.
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

void ChunkWriter::number(long long value) {
    // Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, so small magnitudes of either sign take one byte.
    // For example, 300 becomes 600, written as 0xD8 0x04.
    auto zigzag =
        (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    do {
        const auto low = static_cast<unsigned char>(zigzag & 0x7F);
        zigzag >>= 7;
        // A set high bit means another 7-bit group follows.
        bytes_.push_back(static_cast<char>(zigzag != 0 ? low | 0x80 : low));
    } while (zigzag != 0);
}

void ChunkWriter::text(std::string_view text) {
    number(static_cast<long long>(text.size()));
    bytes_.append(text);
}

void ChunkWriter::optionalText(const std::optional<std::string>& text) {
    number(text ? 1 : 0);
    if (text) this->text(*text);
}

long long ChunkReader::number() {
    std::uint64_t zigzag = 0;
    for (int shift = 0;; shift += 7) {
        // Shifts 0 through 63 allow at most ten bytes; input that runs out or goes on longer
        // throws.
        if (bytes_.empty() || shift > 63) throw damaged();
        const auto byte = static_cast<unsigned char>(bytes_.front());
        bytes_.remove_prefix(1);
        zigzag |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    // ~(zigzag & 1) + 1 is 0 or all ones, which undoes the zigzag: 600 gives 300 and 3 gives -2.
    return static_cast<long long>((zigzag >> 1) ^ (~(zigzag & 1) + 1));
}

std::string ChunkReader::text() {
    const long long size = number();
    // A negative length, or one longer than what is left, throws.
    if (size < 0 || static_cast<std::size_t>(size) > bytes_.size()) throw damaged();
    std::string out(bytes_.substr(0, static_cast<std::size_t>(size)));
    bytes_.remove_prefix(static_cast<std::size_t>(size));
    return out;
}

std::optional<std::string> ChunkReader::optionalText() {
    // A flag of 0 means no text; any other value is followed by a text.
    if (number() == 0) return std::nullopt;
    return text();
}

ChunkChains::ChunkChains(const std::string& folder, std::size_t keys)
    : file_(folder, "site lines"), latest_(keys, 0) {}

void ChunkChains::append(std::size_t key, std::string_view chunk) {
    std::string header;
    putFixed(header, latest_[key]);
    putFixed(header, chunk.size());
    // The header's offset plus one, so that a chunk at offset 0 is stored as 1 and 0 can still
    // mean none.
    latest_[key] = file_.size() + 1;
    file_.append(header.data(), header.size());
    file_.append(chunk.data(), chunk.size());
}

std::vector<std::string> ChunkChains::read(std::size_t key) {
    std::vector<std::string> chunks;
    for (std::uint64_t at = latest_[key]; at != 0;) {
        unsigned char header[16];
        file_.readAt(at - 1, header, sizeof header);
        const std::uint64_t size = getFixed(header + 8);
        // A length larger than the whole file can only come from a damaged header.
        if (size > file_.size()) throw damaged();
        std::string chunk(size, '\0');
        file_.readAt(at - 1 + sizeof header, chunk.data(), chunk.size());
        chunks.push_back(std::move(chunk));
        at = getFixed(header);
    }
    // The walk finds the newest chunk first, so reversing gives append order.
    std::reverse(chunks.begin(), chunks.end());
    return chunks;
}

}  // namespace boxtally::site
