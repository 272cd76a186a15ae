// boxtally-sample OUTBASE [--seed N] [--teams T] [--games G]
//                 [--batting-records R] [--pitching-records R]
// Writes a sample season: OUTBASE.sts, OUTBASE.stb and OUTBASE.stp.
// Exit status: 0 written, 1 a file could not be written, 2 bad arguments.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "platform/file_fault.h"
#include "tools/sample_season.h"

namespace {

constexpr const char* usage =
    "usage: boxtally-sample OUTBASE [--seed N] [--teams T] [--games G]\n"
    "                       [--batting-records R] [--pitching-records R]\n"
    "Run 'boxtally-sample --help' for more.\n";

// A plain decimal number from lo to hi: digits only, no sign, no blanks, no hex.
template <typename Number>
bool parseNumber(const std::string& typed, Number lo, Number hi, Number& value) {
    if (typed.empty() || typed.size() > 20) return false;
    if (!std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    Number parsed{};
    auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), parsed);
    if (error != std::errc() || end != typed.data() + typed.size() || parsed < lo || parsed > hi) return false;
    value = parsed;
    return true;
}

int badArguments(const std::string& fault) {
    std::cerr << "boxtally-sample: " << fault << "\n" << usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace boxtally::sample;
    SeasonOptions options;
    std::string outBase;
    std::string seed = std::to_string(options.seed);
    std::string teams = std::to_string(options.teams);
    std::string games = std::to_string(options.games);
    std::string battingRecords = std::to_string(options.battingRecords);
    std::string pitchingRecords = std::to_string(options.pitchingRecords);

    CLI::App app{"Writes a made-up season in the three statistics file formats:\n"
                 "OUTBASE.sts (games), OUTBASE.stb (batting), OUTBASE.stp (pitching).\n"
                 "The same options and seed always give the same bytes.",
                 "boxtally-sample"};
    app.add_option("OUTBASE", outBase, "Path and base name of the files to write")->required();
    app.add_option("--seed", seed, "Seed of the season, 0 to 18446744073709551615")
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--teams", teams, "Teams in the league, 2 to 32767")->type_name("T")->capture_default_str();
    app.add_option("--games", games, "Games in the season: records of the .sts file")
        ->type_name("G")
        ->capture_default_str();
    app.add_option("--batting-records", battingRecords, "Records of the .stb file")
        ->type_name("R")
        ->capture_default_str();
    app.add_option("--pitching-records", pitchingRecords, "Records of the .stp file")
        ->type_name("R")
        ->capture_default_str();
    app.footer("Games and records: 0 to 2147483647 each.\n"
               "Exit status: 0 written, 1 a file could not be written, 2 bad arguments.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return badArguments(e.what());
    }
    if (outBase.empty()) return badArguments("OUTBASE is empty");
    if (!parseNumber<std::uint64_t>(seed, 0, UINT64_MAX, options.seed)) {
        return badArguments("--seed: " + seed + " is not a whole number from 0 to 18446744073709551615");
    }
    if (!parseNumber<int>(teams, minTeams, maxTeams, options.teams)) {
        return badArguments("--teams: " + teams + " is not a whole number from 2 to " + std::to_string(maxTeams));
    }
    struct Count {
        const char* name;
        const std::string& typed;
        std::int64_t& value;
    };
    for (const Count& count : {Count{"--games", games, options.games},
                               Count{"--batting-records", battingRecords, options.battingRecords},
                               Count{"--pitching-records", pitchingRecords, options.pitchingRecords}}) {
        if (!parseNumber<std::int64_t>(count.typed, 0, maxCount, count.value)) {
            return badArguments(std::string(count.name) + ": " + count.typed +
                                " is not a whole number from 0 to 2147483647");
        }
    }
    if (std::string fault = optionsFault(options); !fault.empty()) return badArguments(fault);

    try {
        writeSampleSeason(outBase, options);
    } catch (const boxtally::FileFault& fault) {
        std::cerr << "boxtally-sample: " << fault.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "boxtally-sample: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
