/*
 * Checks the options against the limits and generates the three files in the order the chunk
 * writer expects. It can also gather the files into three byte vectors.
 */
#include "sample/sample_season.h"

#include <stdexcept>

#include "sample/batting_records.h"
#include "sample/games.h"
#include "sample/names.h"
#include "sample/pitching_records.h"
#include "sample/rosters.h"

namespace boxtally::sample {

std::string optionsFault(const SeasonOptions& options) {
    if (options.teams < minTeams || options.teams > maxTeams) {
        return "--teams must be " + std::to_string(minTeams) + " to " + std::to_string(maxTeams);
    }
    // A count outside 0..maxCount yields a message naming the option; the checks stop at the first
    // fault, with teams checked first.
    auto countFault = [](std::int64_t value, const char* name) -> std::string {
        if (value < 0 || value > maxCount)
            return std::string(name) + " must be 0 to " + std::to_string(maxCount);
        return {};
    };
    if (auto fault = countFault(options.games, "--games"); !fault.empty()) return fault;
    if (auto fault = countFault(options.battingRecords, "--batting-records"); !fault.empty())
        return fault;
    if (auto fault = countFault(options.pitchingRecords, "--pitching-records"); !fault.empty())
        return fault;
    return {};
}

void generateSeason(const SeasonOptions& options, const ChunkWriter& write) {
    // Invalid options throw before anything is written, so the writer never receives part of a
    // season.
    if (std::string fault = optionsFault(options); !fault.empty())
        throw std::invalid_argument(fault);
    std::vector<std::string> teamNames = makeTeamNames(options.seed, options.teams);
    std::vector<TeamSeason> teams(static_cast<std::size_t>(options.teams));
    writeGames(options, teamNames, teams, write);
    // Rosters depend only on the options, so they are made once and shared by the batting and
    // pitching writers.
    Rosters rosters = makeRosters(options);
    writeBatting(options, teamNames, teams, rosters, write);
    writePitching(options, teamNames, teams, rosters, write);
}

SeasonBytes generateSeasonBytes(const SeasonOptions& options) {
    SeasonBytes bytes;
    // Each chunk is appended to its file's vector. Chunks arrive one whole file after another, so
    // each vector ends up as one complete file, and a file without records stays empty.
    generateSeason(options, [&](SeasonFile file, std::span<const std::uint8_t> chunk) {
        std::vector<std::uint8_t>& target = file == SeasonFile::games     ? bytes.games
                                            : file == SeasonFile::batting ? bytes.batting
                                                                          : bytes.pitching;
        target.insert(target.end(), chunk.begin(), chunk.end());
    });
    return bytes;
}

}  // namespace boxtally::sample
