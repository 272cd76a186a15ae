#include "platform/output_set.h"

namespace boxtally {

OutputFile& OutputSet::add(const std::string& typedPath) {
    files_.push_back(std::make_unique<OutputFile>(typedPath));
    return *files_.back();
}

void OutputSet::commit() {
    for (const auto& file : files_) file->commit();
}

}  // namespace boxtally
