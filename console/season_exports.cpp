#include "console/season_exports.h"

#include <chrono>
#include <vector>

#include "platform/clock.h"
#include "platform/file_fault.h"
#include "platform/output_set.h"
#include "platform/standard_streams.h"
#include "reports/csv_export.h"
#include "reports/html_export.h"
#include "reports/json_export.h"

namespace boxtally {

namespace {

// The season's name in the files: the base name without its folder.
std::string seasonName(const std::string& statsBaseName) {
    const std::size_t slash = statsBaseName.find_last_of("/\\");
    return slash == std::string::npos ? statsBaseName : statsBaseName.substr(slash + 1);
}

// The folder of the statistics files, with its separator ("" for the current folder).
std::string seasonFolder(const std::string& statsBaseName) {
    const std::size_t slash = statsBaseName.find_last_of("/\\");
    return slash == std::string::npos ? "" : statsBaseName.substr(0, slash + 1);
}

std::chrono::sys_seconds generatedAt() {
    if (std::optional<long long> epoch = sourceDateEpoch())
        return std::chrono::sys_seconds(std::chrono::seconds(*epoch));
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The bytes of each file, in the order of exportPaths.
std::vector<std::string> exportContents(const RunSettings& settings, const SeasonSummary& summary) {
    switch (settings.format) {
    case ExportFormat::csv: {
        std::vector<std::string> files{standingsCsv(summary)};
        if (!settings.skipBatting) files.push_back(battingCsv(summary));
        if (!settings.skipPitching) files.push_back(pitchingCsv(summary));
        return files;
    }
    case ExportFormat::json:
        return {seasonJson(summary, seasonName(settings.statsBaseName), generatedAt())};
    case ExportFormat::html: return {seasonHtml(summary, seasonName(settings.statsBaseName))};
    case ExportFormat::prn: break;
    }
    return {};
}

}  // namespace

std::vector<std::string> exportPaths(const RunSettings& settings) {
    const std::string name = seasonName(settings.statsBaseName);
    const std::string beside = settings.statsBaseName;
    switch (settings.format) {
    case ExportFormat::csv: {
        std::string folder =
            settings.exportPath ? *settings.exportPath : seasonFolder(settings.statsBaseName);
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
        std::vector<std::string> paths{folder + name + "-standings.csv"};
        if (!settings.skipBatting) paths.push_back(folder + name + "-batting.csv");
        if (!settings.skipPitching) paths.push_back(folder + name + "-pitching.csv");
        return paths;
    }
    case ExportFormat::json: return {settings.exportPath.value_or(beside + ".json")};
    case ExportFormat::html: return {settings.exportPath.value_or(beside + ".html")};
    case ExportFormat::prn: break;
    }
    return {};
}

void writeSeasonExports(const RunSettings& settings, const SeasonSummary& summary) {
    const std::vector<std::string> paths = exportPaths(settings);
    const std::vector<std::string> contents = exportContents(settings, summary);
    // Every file is written in full before any is renamed into place.
    OutputSet files;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] == "-")
            writeStandardOutput(contents[i]);
        else
            files.add(paths[i]).write(contents[i]);
    }
    files.commit();
}

}  // namespace boxtally
