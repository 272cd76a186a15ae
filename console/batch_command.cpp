/*
 * Parses boxtally's command line and picks one of four paths: help and version print text and
 * return 0, a line without --batch starts the interactive session, and --batch builds a
 * RunSettings from the options, checks every place the run will write, then makes the report or an
 * export. Usage faults arrive as std::invalid_argument and end with exit status 2 and a hint to
 * try --help. Faults during a batch run end with status 1, one message line on standard error, and
 * the temporary files removed. The optionSpecs table is what CommandLine parses against.
 */
#include "console/batch_command.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "console/command_line.h"
#include "console/interactive_session.h"
#include "console/report_run.h"
#include "console/run_settings.h"
#include "console/season_exports.h"
#include "platform/clock.h"
#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/keyboard.h"
#include "platform/message_line.h"
#include "platform/output_file.h"
#include "platform/output_set.h"
#include "platform/print_spooler.h"
#include "platform/standard_streams.h"
#include "platform/status_display.h"
#include "platform/temp_files.h"
#include "platform/work_folder.h"

namespace boxtally {

namespace {

// Each option is paired with the name of its value. An empty name means the option takes no value,
// as with --printer and --quiet.
const std::vector<OptionSpec> optionSpecs{
    {"--batch", "NAME"},        {"--format", "FORMAT"}, {"--output", "PATH"},
    {"--printer", ""},          {"--batting", "MODE"},  {"--pitching", "MODE"},
    {"--sort-memory", "BYTES"}, {"--temp-dir", "DIR"},  {"--quiet", ""},
    {"--progress", ""},         {"--help", ""},         {"-h", ""},
    {"--version", ""}};

// The defaults are "full": the section is printed with its individual lines.
struct SectionMode {
    bool skip = false;
    bool individual = true;
};

SectionMode sectionMode(const CommandLine& line, std::string_view option) {
    // An absent option counts as "full". "leaders" gives {false, false}, and "none" skips the
    // section.
    const std::string mode = line.value(option).value_or("full");
    if (mode == "full") return {false, true};
    if (mode == "leaders") return {false, false};
    if (mode == "none") return {true, false};
    throw UsageError(std::string(option) + " takes full, leaders or none, not '" + mode + "'");
}

// "/C:" followed by a letter: the session's display option, accepted anywhere.
bool isDisplayOption(const std::string& word) {
    // Only the three-character prefix is checked, so "/c:m" and "/C:X" both pass. The size test
    // guards the indexing.
    return word.size() >= 3 && word[0] == '/' && (word[1] == 'C' || word[1] == 'c') &&
           word[2] == ':';
}

ExportFormat formatOf(const CommandLine& line) {
    // An absent --format means prn, the report.
    const std::string format = line.value("--format").value_or("prn");
    if (format == "prn") return ExportFormat::prn;
    if (format == "csv") return ExportFormat::csv;
    if (format == "json") return ExportFormat::json;
    if (format == "html") return ExportFormat::html;
    throw UsageError("--format takes prn, csv, json or html, not '" + format + "'");
}

// Where the run writes: the report, or an export (and then no report).
void setDestination(RunSettings& settings, const CommandLine& line) {
    const std::optional<std::string> output = line.value("--output");
    settings.format = formatOf(line);
    if (settings.format != ExportFormat::prn) {
        if (line.has("--printer"))
            throw UsageError("--printer prints the report: it takes no --format but prn");
        // When --output is absent, the optional compares unequal to "-", so only an explicit "-"
        // is refused here.
        if (settings.format == ExportFormat::csv && output == "-")
            throw UsageError("--format csv writes three files: --output takes their folder, not -");
        settings.exportPath = output;
    } else if (line.has("--printer")) {
        // The printer destination also receives the NAME.PRN name beside the printer command.
        settings.destination = ReportDestination::printer(printerCommandFromEnvironment(),
                                                          settings.statsBaseName + ".PRN");
    } else if (output == "-") {
        settings.destination = ReportDestination::standardOutput();
    } else {
        // Without --output, the report goes to the base name plus ".PRN".
        settings.destination =
            ReportDestination::file(output.value_or(settings.statsBaseName + ".PRN"));
    }
}

// The batch run's settings from the command line; throws UsageError.
RunSettings batchSettings(const CommandLine& line) {
    for (const std::string& word : line.operands()) {
        // In batch mode, NAME comes from --batch, so any other word is refused.
        if (!isDisplayOption(word)) throw UsageError("unexpected argument '" + word + "'");
    }
    if (line.has("--output") && line.has("--printer"))
        throw UsageError("--output and --printer cannot be used together");
    RunSettings settings;
    settings.statsBaseName = deriveStatsBaseName(*line.value("--batch"));
    // deriveStatsBaseName can give an empty name, which is refused here.
    if (settings.statsBaseName.empty()) throw UsageError("--batch needs the base name of a season");
    settings.tempFolder = line.value("--temp-dir");
    // An optional equals "" only when the option was given with an empty value, so an absent
    // --temp-dir passes.
    if (settings.tempFolder == "") throw UsageError("no folder name given to --temp-dir");
    if (line.value("--output") == "") throw UsageError("no file name given to --output");
    setDestination(settings, line);
    const SectionMode batting = sectionMode(line, "--batting");
    const SectionMode pitching = sectionMode(line, "--pitching");
    settings.skipBatting = batting.skip;
    settings.battingIndividual = batting.individual;
    settings.skipPitching = pitching.skip;
    settings.pitchingIndividual = pitching.individual;
    const std::optional<std::string> memory = line.value("--sort-memory");
    settings.sortMemory = memory ? parseSortMemory(*memory, "--sort-memory") : defaultSortMemory();
    // Called only for its check; a malformed value throws before any record is read.
    sourceDateEpoch();  // a malformed value is a usage error, not a silent fallback
    return settings;
}

// Every place the run writes, checked before it reads a record: a fault found after
// the run would cost the whole run. The statistics files are never written (the report,
// an export, standard output), the temporary folder takes files, and each destination
// can be opened as it will be when the run writes it.
void checkDestinations(const RunSettings& settings) {
    const bool report = settings.format == ExportFormat::prn;
    if (report) checkReportIsNotAnInput(settings.destination, settings.statsBaseName);
    // A report checks its one destination above; exports check each path that exportPaths lists.
    const std::vector<std::string> exports =
        report ? std::vector<std::string>() : exportPaths(settings);
    for (const std::string& path : exports) {
        if (path == "-")
            checkStandardOutputIsNotAnInput(settings.statsBaseName);
        else
            checkNotAnInput(path, settings.statsBaseName, "export");
    }
    // Made only so the folder is checked; it goes out of scope when the function returns.
    WorkFolder work(WorkFolder::baseFor(settings.tempFolder));
    // Only a file destination is opened ahead; standard output and the printer are not.
    if (report && settings.destination.kind == ReportDestination::Kind::file)
        OutputFile::check(settings.destination.path);
    for (const std::string& path : exports) {
        if (path != "-") OutputSet::check(path);
    }
}

// Makes the report or the export; the exit status.
int runBatch(RunSettings& settings, bool showProgress) {
    // Installed first, before anything can make a temporary file.
    installExitCleanup();
    LogStatusDisplay log(std::cerr);
    SilentStatusDisplay silent;
    // log writes its progress to std::cerr.
    StatusDisplay& display = showProgress ? static_cast<StatusDisplay&>(log) : silent;
    // A batch run has no keys, so the run's keyboard gives none.
    NoKeyboard keyboard;
    std::string fault;
    try {
        checkDestinations(settings);
        if (settings.format == ExportFormat::prn)
            runReport(settings, display, keyboard);
        else
            runSeasonExport(settings, display, keyboard);
    } catch (const FileFault& error) {
        fault = error.what();
    } catch (const std::bad_alloc&) {
        fault = "Out of memory";
    } catch (const std::exception& error) {
        // A fault of the program itself: still one line and no temporary file left,
        // rather than an abort that leaves them.
        fault = std::string("Internal error: ") + error.what();
    }
    // An empty fault means every step returned normally.
    if (fault.empty()) return 0;
    // Temporary files are removed before the one message line, and the status is 1.
    TempFiles::removeAll();
    std::cerr << "boxtally: " << withVisibleControls(fault) << '\n';
    return 1;
}

// The session's command line: display options and at most one name for the field.
int runSession(const std::vector<std::string>& args, const CommandLine& line) {
    // Options other than operands only make sense with --batch. For example, "boxtally --quiet"
    // gives "--quiet needs --batch NAME".
    if (!line.given().empty()) throw UsageError(line.given().front() + " needs --batch NAME");
    std::optional<std::string> name;
    for (const std::string& word : line.operands()) {
        if (isDisplayOption(word)) continue;
        // A second non-display word is a usage error.
        if (name) throw UsageError("one NAME only: '" + word + "' is one too many");
        name = word;
    }
    // The full argument list is passed on, display options included.
    return runInteractiveSession(args, name);
}

}  // namespace

std::string usageText() {
    // The printer and temporary-folder lines come from printerHelp and WorkFolder::baseHelp and
    // are joined into the text.
    return "Usage: boxtally [NAME] [/C:M]\n"
           "       boxtally --batch NAME [--format FORMAT] [--output PATH | --printer]\n"
           "                [--batting MODE] [--pitching MODE] [--sort-memory BYTES] [--temp-dir "
           "DIR]\n"
           "                [--quiet | --progress]\n"
           "       boxtally --help | --version\n"
           "\n"
           "Without --batch: the interactive session in the terminal. NAME fills its file field\n"
           "(over the first line of BOXTALLY.CMD); /C:M gives the monochrome colours.\n"
           "\n"
           "  --batch NAME         the statistics files NAME.sts, NAME.stb, NAME.stp (an "
           "extension\n"
           "                       typed after NAME is ignored); the report goes to NAME.PRN\n"
           "  --format FORMAT      prn: the report (the default); csv: NAME-standings.csv,\n"
           "                       NAME-batting.csv and NAME-pitching.csv in a folder; json: one\n"
           "                       document, NAME.json; html: one web page, NAME.html\n"
           "  --output PATH        write the report to PATH instead (- for standard output); for "
           "csv\n"
           "                       the folder of the files; for json and html the file (or -)\n" +
           std::string(printerHelp()) +
           "  --batting MODE       full, leaders or none (default full)\n"
           "  --pitching MODE      full, leaders or none (default full)\n"
           "  --sort-memory BYTES  memory figure the sort sizes its passes from\n"
           "                       (default: BOXTALLY_SORT_MEMORY, else the memory available)\n" +
           std::string(WorkFolder::baseHelp()) +
           "  --quiet              no progress lines\n"
           "  --progress           progress lines on standard error even when it is not a "
           "terminal\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --                   end of the options (for a NAME that begins with -)\n";
}

int runBoxtally(const std::vector<std::string>& args) {
    try {
        // Parsing faults are std::invalid_argument and reach the handler below with status 2.
        const CommandLine line(args, optionSpecs);
        // Checked before --version and --batch, so --help wins over any other option given.
        if (line.has("--help") || line.has("-h")) {
            std::cout << usageText();
            return 0;
        }
        if (line.has("--version")) {
            std::cout << "boxtally 2.0\n";
            return 0;
        }
        // Without --batch, every other word goes to the session.
        if (!line.has("--batch")) return runSession(args, line);
        RunSettings settings = batchSettings(line);
        // Progress lines are for a person watching: by default only on a terminal.
        const bool showProgress =
            !line.has("--quiet") && (line.has("--progress") || isTerminal(StandardStream::error));
        return runBatch(settings, showProgress);
    } catch (const std::invalid_argument& error) {  // UsageError, and bad settings
        std::cerr << "boxtally: " << withVisibleControls(error.what()) << "\n"
                  << "Try 'boxtally --help' for more information.\n";
        return 2;
    }
}

}  // namespace boxtally
