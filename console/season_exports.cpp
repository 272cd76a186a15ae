/*
 * Writes a season in csv, json or html by walking it once into a single writer. exportPaths fixes
 * the list of paths. runSeasonExport checks each of them against the statistics files and builds
 * one ExportOutput per path in the same order, and writerFor picks outputs by index from that
 * order. Files go through an OutputSet and are committed only after the walk and every flush have
 * succeeded, while "-" writes directly to standard output.
 */
#include "console/season_exports.h"

#include <chrono>
#include <memory>

#include "platform/clock.h"
#include "platform/output_set.h"
#include "platform/standard_streams.h"
#include "platform/work_folder.h"
#include "reports/exports/csv_writer.h"
#include "reports/exports/html_writer.h"
#include "reports/exports/json_writer.h"
#include "reports/season_walk.h"

namespace boxtally {

namespace {

// The season's name in the files: the base name without its folder.
std::string seasonName(const std::string& statsBaseName) {
    // Both "/" and "\" count as folder separators, as in deriveStatsBaseName.
    const std::size_t slash = statsBaseName.find_last_of("/\\");
    return slash == std::string::npos ? statsBaseName : statsBaseName.substr(slash + 1);
}

// The folder of the statistics files, with its separator ("" for the current folder).
std::string seasonFolder(const std::string& statsBaseName) {
    const std::size_t slash = statsBaseName.find_last_of("/\\");
    return slash == std::string::npos ? "" : statsBaseName.substr(0, slash + 1);
}

std::chrono::sys_seconds generatedAt() {
    // A value from sourceDateEpoch replaces the clock; otherwise the current time is cut to whole
    // seconds.
    if (std::optional<long long> epoch = sourceDateEpoch())
        return std::chrono::sys_seconds(std::chrono::seconds(*epoch));
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// Where one file's bytes go: a file of the set, or standard output.
ExportOutput::Target targetFor(const std::string& path, OutputSet& files) {
    // Bytes for standard output go out at once and are not in the set, so commit has nothing to
    // rename for them.
    if (path == "-") return [](std::string_view bytes) { writeStandardOutput(bytes); };
    OutputFile& file = files.add(path);
    // The lambda holds a reference into the set, so the OutputSet must outlive the outputs;
    // runSeasonExport declares files before outputs so that outputs is destroyed first.
    return [&file](std::string_view bytes) { file.write(bytes); };
}

// The writer of the settings' format over the files of exportPaths, in their order.
std::unique_ptr<SeasonConsumer> writerFor(const RunSettings& settings,
                                          std::vector<std::unique_ptr<ExportOutput>>& outputs) {
    const std::string season = seasonName(settings.statsBaseName);
    switch (settings.format) {
    case ExportFormat::csv: {
        // The standings always use outputs[0], and batting and pitching take the next indexes only
        // when they are not skipped, as in exportPaths: with batting skipped, pitching is
        // outputs[1].
        std::size_t next = 1;
        ExportOutput* batting = settings.skipBatting ? nullptr : outputs[next++].get();
        ExportOutput* pitching = settings.skipPitching ? nullptr : outputs[next++].get();
        return std::make_unique<CsvWriter>(*outputs[0], batting, pitching);
    }
    case ExportFormat::json:
        return std::make_unique<JsonWriter>(*outputs[0], season, generatedAt());
    case ExportFormat::html: return std::make_unique<HtmlWriter>(*outputs[0], season);
    case ExportFormat::prn: break;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> exportPaths(const RunSettings& settings) {
    const std::string name = seasonName(settings.statsBaseName);
    const std::string beside = settings.statsBaseName;
    switch (settings.format) {
    case ExportFormat::csv: {
        // Without an export path the csv files go beside the statistics files; a folder without a
        // separator gets "/", so exportPath "out" with base "data/1990" gives
        // "out/1990-standings.csv".
        std::string folder =
            settings.exportPath ? *settings.exportPath : seasonFolder(settings.statsBaseName);
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
        std::vector<std::string> paths{folder + name + "-standings.csv"};
        if (!settings.skipBatting) paths.push_back(folder + name + "-batting.csv");
        if (!settings.skipPitching) paths.push_back(folder + name + "-pitching.csv");
        return paths;
    }
    // exportPath is the file itself; otherwise the base name plus the extension is used, so
    // "data/1990" gives "data/1990.json".
    case ExportFormat::json: return {settings.exportPath.value_or(beside + ".json")};
    case ExportFormat::html: return {settings.exportPath.value_or(beside + ".html")};
    case ExportFormat::prn: break;
    }
    // prn gives no paths.
    return {};
}

void runSeasonExport(const RunSettings& settings, StatusDisplay& display, Keyboard& keyboard) {
    const std::vector<std::string> paths = exportPaths(settings);
    for (const std::string& path : paths) {
        // Every path except "-" is checked before the work folder or any file exists, so a refused
        // export leaves nothing behind.
        if (path != "-") checkNotAnInput(path, settings.statsBaseName, "export");
    }
    WorkFolder work(WorkFolder::baseFor(settings.tempFolder));
    OutputSet files;
    std::vector<std::unique_ptr<ExportOutput>> outputs;
    outputs.reserve(paths.size());
    for (const std::string& path : paths)
        outputs.push_back(std::make_unique<ExportOutput>(targetFor(path, files)));
    const std::unique_ptr<SeasonConsumer> writer = writerFor(settings, outputs);
    SeasonConsumer* consumers[] = {writer.get()};
    walkSeason(
        {settings.statsBaseName, settings.sortMemory, work.path()}, {display, keyboard},
        [&] { return sectionPlanOf(settings); }, consumers);
    // Each output is flushed after the walk so that its last bytes reach the file before the
    // commit.
    for (const auto& output : outputs) output->flush();
    // Every file is complete before any is renamed into place.
    files.commit();
}

}  // namespace boxtally
