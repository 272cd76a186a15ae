// boxtally-sample: writes a sample season (OUTBASE.sts, OUTBASE.stb, OUTBASE.stp).
// Exit status: 0 written, 1 a file could not be written, 2 bad arguments.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "platform/message_line.h"
#include "sample/sample_season.h"
#include "sample/season_files.h"

namespace {

using namespace boxtally::sample;
using boxtally::CommandLine;
using boxtally::OptionSpec;
using boxtally::UsageError;

// The limits and defaults in this text are typed out by hand, so a change to minTeams, maxTeams,
// maxCount or the SeasonOptions defaults must be copied here as well.
constexpr std::string_view helpText =
    "Usage: boxtally-sample OUTBASE [--seed N] [--teams T] [--games G]\n"
    "                       [--batting-records R] [--pitching-records R] [--force]\n"
    "       boxtally-sample --help | --version\n"
    "\n"
    "Writes a made-up season in the three statistics file formats: OUTBASE.sts (games,\n"
    "90-byte records), OUTBASE.stb (batting, 56 bytes) and OUTBASE.stp (pitching, 47\n"
    "bytes). The same options and seed always give the same bytes.\n"
    "\n"
    "  --seed N              seed of the season, 0 to 18446744073709551615 (default 1993)\n"
    "  --teams T             teams in the league, 2 to 32767 (default 26)\n"
    "  --games G             games: records of the .sts file (default 2106)\n"
    "  --batting-records R   records of the .stb file (default 6318)\n"
    "  --pitching-records R  records of the .stp file (default 8424)\n"
    "  --force               replace the season's files when they exist, in any letter case\n"
    "  -h, --help            show this help and exit\n"
    "  --version             show the version and exit\n"
    "  --                    end of the options (for an OUTBASE that begins with -)\n"
    "\n"
    "Limits: games and records 0 to 2147483647 each, the most a 4-byte sort index can\n"
    "name. The files know a team only by its 12-byte name and set no limit on teams;\n"
    "32767 is the generator's, and past about 200 teams the names are numbered.\n"
    "Existing files of the season are never replaced without --force. Each file is\n"
    "written under a temporary name and renamed into place once the season is complete.\n"
    "\n"
    "Exit status: 0 written, 1 a file could not be written, 2 bad arguments.\n";

// Filled by parse; any option not given keeps the default from a default-built SeasonOptions.
struct Arguments {
    std::string outBase;
    SeasonOptions options;
    bool force = false;
    bool help = false;
    bool version = false;
};

// A plain decimal number from lo to hi: digits only, no sign, no blanks, no hex.
template <typename Number>
Number parseNumber(std::string_view option, const std::string& typed, Number lo, Number hi) {
    Number value{};
    // Digits alone are checked first because from_chars on a signed Number would accept a leading
    // '-'. The 20-character cap matches the width of UINT64_MAX (18446744073709551615); longer
    // input, even when it is only leading zeros, is refused.
    bool digits =
        !typed.empty() && typed.size() <= 20 &&
        std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
    // On overflow, for example "18446744073709551616" for --seed, from_chars reports
    // result_out_of_range and leaves value at its zero start, so the error branch below is taken.
    auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    // A range miss throws just like malformed text: "--teams 1" parses to 1, which is below
    // minTeams, so the message names the allowed range and echoes the typed text.
    if (!digits || error != std::errc() || end != typed.data() + typed.size() || value < lo ||
        value > hi) {
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(lo) +
                         " to " + std::to_string(hi) + ", not '" + typed + "'");
    }
    return value;
}

// -h and --help are separate entries, so parse has to test for both names.
const std::vector<OptionSpec> optionSpecs{{"--seed", "N"},
                                          {"--teams", "T"},
                                          {"--games", "G"},
                                          {"--batting-records", "R"},
                                          {"--pitching-records", "R"},
                                          {"--force", ""},
                                          {"--help", ""},
                                          {"-h", ""},
                                          {"--version", ""}};

Arguments parse(const std::vector<std::string>& args) {
    const CommandLine line(args, optionSpecs);
    Arguments arguments;
    arguments.help = line.has("--help") || line.has("-h");
    arguments.version = line.has("--version");
    arguments.force = line.has("--force");
    SeasonOptions& o = arguments.options;
    // Every numeric option is checked before the help and version return, so "--help --teams x"
    // still ends in a usage error rather than the help text.
    if (auto v = line.value("--seed"))
        o.seed = parseNumber<std::uint64_t>("--seed", *v, 0, UINT64_MAX);
    if (auto v = line.value("--teams"))
        o.teams = parseNumber<int>("--teams", *v, minTeams, maxTeams);
    if (auto v = line.value("--games"))
        o.games = parseNumber<std::int64_t>("--games", *v, 0, maxCount);
    if (auto v = line.value("--batting-records"))
        o.battingRecords = parseNumber<std::int64_t>("--batting-records", *v, 0, maxCount);
    if (auto v = line.value("--pitching-records"))
        o.pitchingRecords = parseNumber<std::int64_t>("--pitching-records", *v, 0, maxCount);
    // Help and version need no OUTBASE, so they return here before the operand checks.
    if (arguments.help || arguments.version) return arguments;
    const std::vector<std::string>& names = line.operands();
    if (names.empty())
        throw UsageError("OUTBASE is missing: the path and base name of the files to write");
    // The message quotes the second operand, which is the first one that is not wanted.
    if (names.size() > 1) throw UsageError("one OUTBASE only; '" + names[1] + "' is one too many");
    arguments.outBase = names.front();
    if (arguments.outBase.empty()) throw UsageError("OUTBASE is empty");
    // The files are named OUTBASE.sts and so on, so a trailing '/' would leave them with no base
    // name inside that directory.
    if (arguments.outBase.back() == '/')
        throw UsageError("OUTBASE ends in '/': give the files a base name");
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    try {
        // argv[0], the program name, is skipped. Any UsageError from CommandLine or from parse
        // ends in exit status 2.
        arguments = parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        // The message can quote what the user typed, so it is passed through withVisibleControls
        // before it is printed.
        std::cerr << "boxtally-sample: " << boxtally::withVisibleControls(error.what()) << "\n"
                  << "Try 'boxtally-sample --help' for more information.\n";
        return 2;
    }
    // Help is tested before version, so giving both prints only the help.
    if (arguments.help) {
        std::cout << helpText;
        return 0;
    }
    if (arguments.version) {
        std::cout << "boxtally-sample 2.0\n";
        return 0;
    }

    // Cleanup is installed only on this path, where files are about to be written. The help,
    // version and usage-error exits above never reach it.
    boxtally::installExitCleanup();
    try {
        // Without --force, existing season files are left in place; the refusal comes back from
        // writeSampleSeason as an exception and maps to exit status 1.
        writeSampleSeason(arguments.outBase, arguments.options,
                          arguments.force ? ExistingSeason::replace : ExistingSeason::refuse);
    } catch (const boxtally::FileFault& fault) {
        std::cerr << "boxtally-sample: " << boxtally::withVisibleControls(fault.what()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Any other std::exception is also treated as a write failure, status 1, but its text is
        // printed as it is, without the control-character pass.
        std::cerr << "boxtally-sample: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
