// The part of a work file that is the same on every system: appends gathered in the
// buffer and handed to flush() a megabyte at a time.
#include <algorithm>

#include "platform/work_file.h"

namespace boxtally {

void WorkFile::append(const void* bytes, std::size_t size) {
    const auto* from = static_cast<const std::uint8_t*>(bytes);
    while (size > 0) {
        const std::size_t take = std::min(size, bufferBytes - pending_.size());
        pending_.insert(pending_.end(), from, from + take);
        from += take;
        size -= take;
        if (pending_.size() == bufferBytes) flush();
    }
}

}  // namespace boxtally
