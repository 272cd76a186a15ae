#include "sample/season_files.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/file_fault.h"
#include "platform/output_file.h"
#include "platform/path_lookup.h"

namespace boxtally::sample {
namespace {

// Where OUTBASE points: its folder, the text before its last component, and that component.
struct SeasonPlace {
    std::string folder, prefix, leaf;
};

SeasonPlace placeOf(const std::string& outBase) {
    std::size_t slash = outBase.rfind('/');
    if (slash == std::string::npos) return {".", "", outBase};
    std::string folder = slash == 0 ? "/" : outBase.substr(0, slash);
    return {folder, outBase.substr(0, slash + 1), outBase.substr(slash + 1)};
}

constexpr std::array<std::string_view, 3> seasonExtensions = {".sts", ".stb", ".stp"};

// The files of the folder that boxtally would take for the season, in any letter case,
// games first, then batting, then pitching.
std::vector<std::string> existingSeasonFiles(const SeasonPlace& place) {
    std::vector<std::string> paths;
    for (std::string_view extension : seasonExtensions) {
        for (const std::string& name :
             namesIgnoringCase(place.folder, place.leaf + std::string(extension)))
            paths.push_back(place.prefix + name);
    }
    return paths;
}

// The earlier files under other spellings, once the new ones are in place. On a file
// system that ignores letter case they are the new files themselves, and stay.
void removeOtherSpellings(const std::vector<std::string>& earlier,
                          const std::vector<std::string>& written) {
    for (const std::string& path : earlier) {
        auto isWritten = [&](const std::string& target) {
            return target == path || sameFile(target, path);
        };
        if (std::none_of(written.begin(), written.end(), isWritten)) removeFile(path);
    }
}

}  // namespace

void writeSampleSeason(const std::string& outBase, const SeasonOptions& options,
                       ExistingSeason existing) {
    if (std::string fault = optionsFault(options); !fault.empty())
        throw std::invalid_argument(fault);
    SeasonPlace place = placeOf(outBase);
    if (place.leaf.empty())
        throw std::invalid_argument("OUTBASE ends in '/': give the files a base name");
    std::vector<std::string> earlier = existingSeasonFiles(place);
    if (!earlier.empty() && existing == ExistingSeason::refuse) {
        throw FileFault::of("File exists (--force replaces it)", earlier.front());
    }
    for (const std::string& path : earlier) {
        if (nameKind(path) == NameKind::folder) throw FileFault::of("Is a directory", path);
    }

    std::vector<std::unique_ptr<OutputFile>> files;
    std::vector<std::string> written;
    for (std::string_view extension : seasonExtensions) {
        written.push_back(outBase + std::string(extension));
        files.push_back(std::make_unique<OutputFile>(written.back()));
    }
    generateSeason(options, [&](SeasonFile file, std::span<const std::uint8_t> chunk) {
        files[static_cast<std::size_t>(file)]->write(
            {reinterpret_cast<const char*>(chunk.data()), chunk.size()});
    });
    for (const auto& file : files) file->commit();
    removeOtherSpellings(earlier, written);
}

}  // namespace boxtally::sample
