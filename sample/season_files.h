// The files of a sample season: OUTBASE.sts, .stb and .stp written as the program
// writes its reports, each to a new temporary file beside it, renamed into place once
// the whole season is written, so that a run that fails changes nothing.
#pragma once

#include <string>

#include "sample/sample_season.h"

namespace boxtally::sample {

// What to do when a file of the season is there already, in any letter case.
enum class ExistingSeason { refuse, replace };

// Writes outBase + ".sts", ".stb" and ".stp". Each goes to a new temporary file in the
// folder and is renamed into place only once the whole season is written. A season
// file already there, in any letter case, stops the run ("File exists ...") unless
// existing is replace; then it is replaced, and one named in another letter case is
// removed, so that the season is never ambiguous. Throws FileFault naming the file
// ("No such folder: out", "Disk full: out/x.stb"); on a fault no temporary file is left
// and the files that were there are unchanged.
void writeSampleSeason(const std::string& outBase, const SeasonOptions& options,
                       ExistingSeason existing = ExistingSeason::refuse);

}  // namespace boxtally::sample
