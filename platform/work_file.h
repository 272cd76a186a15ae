// A file of the run's own, without a name: made in the work folder (see WorkFolder) and
// gone when closed, whatever way the run ends. Written front to back through a buffer, read back
// at any position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace boxtally {

class WorkFile {
public:
    // name: how messages call it (its folder and a name, though it has none on disk).
    // Throws FileFault.
    WorkFile(const std::string& folder, const std::string& name);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    void append(const void* bytes, std::size_t size);
    // Everything appended so far is in the file. Throws FileFault.
    void flush();
    std::uint64_t size() const { return written_ + pending_.size(); }
    // size bytes from offset (flushed first). Throws FileFault, and "Pass file damaged"
    // when the file ends early.
    void readAt(std::uint64_t offset, void* into, std::size_t size);
    // Gives the file's space back: nothing is in it any more.
    void discard();
    const std::string& name() const { return name_; }

private:
    // Appends go to the file a megabyte at a time.
    static constexpr std::size_t bufferBytes = std::size_t{1} << 20;

    std::string name_;
    int fd_ = -1;
    std::uint64_t written_ = 0;
    std::vector<std::uint8_t> pending_;
};

}  // namespace boxtally
