// The settings that last for the whole run, owned by the main flow (interactive or
// batch) and handed to what reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "reports/report_destination.h"
#include "reports/season_consumer.h"

namespace boxtally {

// What a batch run writes: the report, or one of the season's exports.
enum class ExportFormat { prn, csv, json, html };

struct RunSettings {
    std::string statsBaseName;
    ReportDestination destination;
    bool skipBatting = false;
    bool battingIndividual = true;
    bool skipPitching = false;
    bool pitchingIndividual = true;
    std::int64_t sortMemory = 0;
    // Where the sort's private work folder is made; nothing: TMPDIR, else /tmp.
    std::optional<std::string> tempFolder;
    ExportFormat format = ExportFormat::prn;
    // Where an export goes: a folder for csv, a file (or "-") for json and html;
    // nothing: beside the statistics files.
    std::optional<std::string> exportPath;
};

// The sections the switches ask for, as the season's walk takes them.
SectionPlan sectionPlanOf(const RunSettings& settings);

// The base name of the statistics files as typed in the session's field or given to
// --batch: in its last path component (after the last "/" or "\"), everything before
// the first "."; without a ".", the text without trailing spaces. Leading spaces stay.
std::string deriveStatsBaseName(std::string_view typed);

// The sort's default memory figure: the memory available to the program, capped at
// 2,147,483,647 so that the buffer size fits 32 bits. BOXTALLY_SORT_MEMORY overrides
// (std::invalid_argument when it is not a valid figure).
std::int64_t defaultSortMemory();

// A memory figure given as text: a whole number of bytes, 0 or more, capped at
// 2,147,483,647. Throws std::invalid_argument naming what it was given as.
std::int64_t parseSortMemory(const std::string& text, const std::string& what);

// Stops the run (FileFault) before it would destroy a file that is not its own: a
// report file (or the file a failed print job is kept in) that would replace one of
// the statistics files, and standard output that is one of them. Both the session and
// the batch run call it before the report is created.
void checkReportIsNotAnInput(const ReportDestination& destination,
                             const std::string& statsBaseName);

// The same for any file the run writes; what: "report" or "export". The name may not
// be a statistics file: the same file (through a link, a hard link, or an open
// descriptor such as /dev/stdout: "Input file is output file: INPUT"), nor a name that
// the program's own lookup would take for one (the same folder and the name in another
// letter case): "The report would overwrite an input file: PATH".
void checkNotAnInput(const std::string& path, const std::string& statsBaseName,
                     const std::string& what);

// Standard output may not be a statistics file (`--output - >> NAME.stb`), whatever is
// written to it: "Input file is output file: INPUT".
void checkStandardOutputIsNotAnInput(const std::string& statsBaseName);

// The print command: BOXTALLY_PRINTER, or empty for the system's own way (see
// printReport).
std::string printerCommandFromEnvironment();

}  // namespace boxtally
