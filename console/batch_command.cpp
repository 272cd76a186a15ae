#include "console/batch_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

#include "console/report_run.h"
#include "console/run_settings.h"
#include "platform/clock.h"
#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/keyboard.h"
#include "platform/message_line.h"
#include "platform/status_display.h"
#include "platform/temp_files.h"
#include "reports/report_channel.h"

namespace boxtally {

namespace {

struct SectionMode {
    bool skip = false;
    bool individual = true;
};

SectionMode sectionMode(const std::string& mode) {
    if (mode == "leaders") return {false, false};
    if (mode == "none") return {true, false};
    return {false, true};
}

class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct BatchOptions {
    std::string name;
    std::optional<std::string> output;
    bool printer = false;
    std::string batting = "full";
    std::string pitching = "full";
    std::optional<std::string> sortMemory;
    std::optional<std::string> tempDir;
    bool quiet = false;
    bool progress = false;
    bool help = false;
    bool version = false;
};

BatchOptions parse(const std::vector<std::string>& args) {
    BatchOptions options;
    CLI::App app{"boxtally", "boxtally"};
    app.set_help_flag();
    app.allow_windows_style_options(false);
    app.add_flag("--help,-h", options.help);
    app.add_flag("--version", options.version);
    app.add_option("--batch", options.name);
    auto* output = app.add_option("--output", options.output);
    auto* printer = app.add_flag("--printer", options.printer);
    output->excludes(printer);
    const std::vector<std::string> modes{"full", "leaders", "none"};
    app.add_option("--batting", options.batting)->check(CLI::IsMember(modes));
    app.add_option("--pitching", options.pitching)->check(CLI::IsMember(modes));
    app.add_option("--sort-memory", options.sortMemory);
    app.add_option("--temp-dir", options.tempDir);
    app.add_flag("--quiet", options.quiet);
    app.add_flag("--progress", options.progress);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    if (!options.help && !options.version && app.count("--batch") == 0)
        throw UsageError("--batch NAME is required with these options");
    return options;
}

}  // namespace

std::string usageText() {
    return "Usage:\n"
           "  boxtally                 the interactive session (optionally /C:M for monochrome)\n"
           "  boxtally --batch NAME [--output FILE | --printer] [--batting MODE] [--pitching MODE]\n"
           "                        [--sort-memory BYTES] [--temp-dir DIR] [--quiet | --progress]\n"
           "  boxtally --help | --version\n"
           "\n"
           "  --batch NAME         the statistics files NAME.sts, NAME.stb, NAME.stp (an extension\n"
           "                       typed after NAME is ignored); the report goes to NAME.PRN\n"
           "  --output FILE        write the report to FILE instead (- for standard output)\n"
           "  --printer            send the report to the print spooler (BOXTALLY_PRINTER, default lp)\n"
           "  --batting MODE       full, leaders or none (default full)\n"
           "  --pitching MODE      full, leaders or none (default full)\n"
           "  --sort-memory BYTES  memory figure the sort sizes its buffer from\n"
           "                       (default: BOXTALLY_SORT_MEMORY, else the memory available)\n"
           "  --temp-dir DIR       where the sort makes its private work folder (default: TMPDIR,\n"
           "                       else /tmp); it needs about 16 bytes a record of the larger\n"
           "                       statistics file when the sort takes several passes\n"
           "  --quiet              no progress lines on standard error\n"
           "  --progress           progress lines on standard error even when it is not a terminal\n";
}

bool wantsCommandLine(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (!arg.empty() && arg[0] == '-') return true;
    }
    return false;
}

int runBatchCommand(const std::vector<std::string>& args) {
    RunSettings settings;
    BatchOptions options;
    try {
        options = parse(args);
        if (options.help) {
            std::cout << usageText();
            return 0;
        }
        if (options.version) {
            std::cout << "boxtally 2.0\n";
            return 0;
        }
        sourceDateEpoch();  // a malformed value is a usage error, not a silent fallback
        settings.sortMemory = options.sortMemory ? parseSortMemory(*options.sortMemory, "--sort-memory")
                                                 : defaultSortMemory();
    } catch (const std::exception& error) {
        std::cerr << "boxtally: " << withVisibleControls(error.what()) << "\n\n" << usageText();
        return 2;
    }

    installExitCleanup();
    settings.statsBaseName = deriveStatsBaseName(options.name);
    settings.tempFolder = options.tempDir;
    if (options.printer) {
        settings.destination =
            ReportDestination::printer(printerCommandFromEnvironment(), settings.statsBaseName + ".PRN");
    } else if (options.output && *options.output == "-") {
        settings.destination = ReportDestination::standardOutput();
    } else {
        settings.destination = ReportDestination::file(options.output ? *options.output
                                                                      : settings.statsBaseName + ".PRN");
    }
    SectionMode batting = sectionMode(options.batting);
    SectionMode pitching = sectionMode(options.pitching);
    settings.skipBatting = batting.skip;
    settings.battingIndividual = batting.individual;
    settings.skipPitching = pitching.skip;
    settings.pitchingIndividual = pitching.individual;

    LogStatusDisplay log(std::cerr);
    SilentStatusDisplay silent;
    // Progress lines are for a person watching: by default only on a terminal.
    const bool showProgress = !options.quiet && (options.progress || ::isatty(STDERR_FILENO) == 1);
    StatusDisplay& display = showProgress ? static_cast<StatusDisplay&>(log) : silent;
    NoKeyboard keyboard;
    std::string fault;
    try {
        runReport(settings, display, keyboard);
    } catch (const FileFault& error) {
        fault = error.what();
    } catch (const std::bad_alloc&) {
        fault = "Out of memory";
    } catch (const std::exception& error) {
        // A fault of the program itself: still one line and no temporary file left,
        // rather than an abort that leaves them.
        fault = std::string("Internal error: ") + error.what();
    }
    if (fault.empty()) return 0;
    TempFiles::removeAll();
    std::cerr << "boxtally: " << withVisibleControls(fault) << '\n';
    return 1;
}

}  // namespace boxtally
