// The files one run writes as one thing (an export's three CSV files, a league's files):
// each is made whole beside its name, and they take their names together or not at
// all. A set's file is never written in place: a name that cannot be renamed over is a
// fault before the run.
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
    // Checks one name of a set before the run, as add() would. Throws FileFault.
    static void check(const std::string& typedPath);

    // Every file of the set reaches its name, or none does. The ending signals are held
    // meanwhile; every name is checked before any is renamed over; the old files are kept
    // aside until the last new one is in; a fault, or an ending signal that came in,
    // puts back the ones already replaced (the signal then ends the process). Once the
    // set is in, the run's work is done: the ending signals stay held to the end of the
    // process, which ends as the run did. Throws FileFault, with every name as it was.
    void commit();

private:
    // The first `count` files back as they were, the last replaced first.
    void putBack(std::size_t count) noexcept;

    std::vector<std::unique_ptr<OutputFile>> files_;
};

}  // namespace boxtally
