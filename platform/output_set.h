// The files one run writes as one thing (an export's three CSV files, a league's files):
// each is made whole beside its name, and none replaces its name until all are complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/output_file.h"

namespace boxtally {

class OutputSet {
public:
    // Opens one more file of the set, as OutputFile does. Throws FileFault.
    OutputFile& add(const std::string& typedPath);
    // Every file of the set reaches its name. Throws FileFault.
    void commit();

private:
    std::vector<std::unique_ptr<OutputFile>> files_;
};

}  // namespace boxtally
