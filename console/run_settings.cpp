/*
 * Turns typed text into the values RunSettings holds and keeps the run's outputs off its inputs.
 * deriveStatsBaseName and parseSortMemory turn text into a base name and a memory figure, and
 * sectionPlanOf maps the skip and individual switches to section contents. The input checks
 * compare an output path, or the open descriptor it names, with the .sts, .stb and .stp files that
 * the lookup finds for the base name. They throw FileFault before anything is written.
 */
#include "console/run_settings.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/file_fault.h"
#include "platform/output_file.h"
#include "platform/path_lookup.h"
#include "platform/system_memory.h"

namespace boxtally {

std::string deriveStatsBaseName(std::string_view typed) {
    std::size_t slash = typed.find_last_of("/\\");
    std::size_t lastStart = slash == std::string_view::npos ? 0 : slash + 1;
    // The dot is searched for only from the start of the last component, so "old.dir/1990" stays
    // whole while "1990.sts" gives "1990"; text before the dot keeps any blanks it has.
    std::size_t dot = typed.find('.', lastStart);
    if (dot != std::string_view::npos) return std::string(typed.substr(0, dot));
    // Without a dot only trailing blanks go, and an empty or all-blank name gives an empty string.
    std::size_t end = typed.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(typed.substr(0, end + 1));
}

SectionPlan sectionPlanOf(const RunSettings& settings) {
    // skip wins over individual: a skipped section is absent whatever individual says, and
    // otherwise individual chooses between the full section and the leaders only.
    const auto content = [](bool skip, bool individual) {
        if (skip) return SectionContent::absent;
        return individual ? SectionContent::full : SectionContent::leadersOnly;
    };
    return {content(settings.skipBatting, settings.battingIndividual),
            content(settings.skipPitching, settings.pitchingIndividual)};
}

namespace {

// The largest signed 32-bit value, the ceiling for every memory figure.
constexpr std::int64_t largestFigure = 2147483647;

}  // namespace

std::int64_t parseSortMemory(const std::string& text, const std::string& what) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Digits too many for int64 are out of range but are still a whole figure, so they are capped
    // instead of rejected; a leading minus keeps huge negative values failing.
    if (error == std::errc::result_out_of_range && stop == end && !text.empty() && text[0] != '-')
        return largestFigure;
    // Everything else must parse completely and be 0 or more: empty text, a leading "+", a blank
    // or "12k" all throw.
    if (error != std::errc() || stop != end || value < 0)
        throw std::invalid_argument(what + " must be a whole number of bytes, 0 or more: " + text);
    // For example, 3000000000 parses and is capped to 2147483647.
    return std::min(value, largestFigure);
}

namespace {

constexpr const char* inputExtensions[] = {".sts", ".stb", ".stp"};

// A bare name's folder is "."; otherwise the folder keeps its trailing "/".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string leafOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The statistics file the lookup finds for the name; nothing when it finds none or
// more than one (the run itself then says so).
std::optional<std::string> inputFound(const std::string& typed) {
    try {
        return findExisting(typed);
    } catch (const FileFault&) {
        return std::nullopt;
    }
}

// Stops the run when the open descriptor is one of the statistics files.
void checkDescriptorIsNotAnInput(int fd, const std::string& statsBaseName) {
    // Each extension is looked up on its own, and the descriptor is compared with whichever of
    // them exists.
    for (const char* extension : inputExtensions) {
        std::optional<std::string> input = inputFound(statsBaseName + extension);
        if (input && descriptorIsFile(fd, *input))
            throw FileFault::of("Input file is output file", *input);
    }
}

}  // namespace

void checkNotAnInput(const std::string& path, const std::string& statsBaseName,
                     const std::string& what) {
    // A path that names an open descriptor is checked by that descriptor only, and the name checks
    // below are skipped.
    if (std::optional<int> fd = descriptorNamed(path)) {
        checkDescriptorIsNotAnInput(*fd, statsBaseName);
        return;
    }
    // written is where the output would actually be created, so the comparisons use the file that
    // would really be opened.
    const std::string written = pathForNewFile(path);
    for (const char* extension : inputExtensions) {
        const std::string typedInput = statsBaseName + extension;
        std::optional<std::string> input = inputFound(typedInput);
        const std::string wouldBeFound = pathForNewFile(typedInput);
        // The first test catches the same file under another name or through a link; the second
        // needs no existing input, so a report "1990.STB" in the folder where "1990.stb" would be
        // looked for is refused too.
        if ((input && sameFile(*input, written)) ||
            (sameNameIgnoringCase(leafOf(wouldBeFound), leafOf(written)) &&
             sameFile(folderOf(wouldBeFound), folderOf(written))))
            throw FileFault::of("The " + what + " would overwrite an input file", path);
    }
}

void checkStandardOutputIsNotAnInput(const std::string& statsBaseName) {
    checkDescriptorIsNotAnInput(1, statsBaseName);
}

void checkReportIsNotAnInput(const ReportDestination& destination,
                             const std::string& statsBaseName) {
    // A print job that fails is kept in its file: that too may not replace an input.
    if (destination.kind == ReportDestination::Kind::file ||
        destination.kind == ReportDestination::Kind::printer)
        checkNotAnInput(destination.path, statsBaseName, "report");
    // A destination of any other kind passes without a check.
    if (destination.kind == ReportDestination::Kind::standardOutput)
        checkStandardOutputIsNotAnInput(statsBaseName);
}

std::int64_t defaultSortMemory() {
    // A set, non-empty variable wins and must parse; an empty one counts as unset.
    if (const char* text = std::getenv("BOXTALLY_SORT_MEMORY"); text != nullptr && *text != '\0')
        return parseSortMemory(text, "BOXTALLY_SORT_MEMORY");
    // When the available memory is unknown, the cap itself is used.
    return std::min(availableMemoryBytes().value_or(largestFigure), largestFigure);
}

std::string printerCommandFromEnvironment() {
    const char* command = std::getenv("BOXTALLY_PRINTER");
    return command != nullptr ? command : "";
}

}  // namespace boxtally
