/*
 * Builds a Theme from the embedded default files, taking each one instead from a keeper's folder
 * when a file of that name is there, and checks every template before any page is made. load
 * splits the files into templates, keyed by name without ".mustache", and plain files. It rejects
 * unknown template names in the folder, parses each template, checks each {{> name}} include
 * against the templates, and keeps each template's text as a partial. render then draws a page
 * through a context whose only partials are those texts, with text escaped by htmlText. Parser
 * messages are rewritten to name the file and the line.
 */
#include "site/theme.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_fault.h"
#include "reports/exports/html_page.h"
#include "site/theme_files.h"

namespace boxtally::site {

namespace mustache = kainjow::mustache;

namespace {

// Recognises templates and is cut off for their keys: "season.mustache" becomes "season".
constexpr std::string_view templateSuffix = ".mustache";

// The theme's whole set of names: load takes only these from a folder, and writeDefaultTheme
// writes exactly these.
const ThemeFile defaultFiles[] = {
    {"front.mustache", theme_front_mustache},
    {"season.mustache", theme_season_mustache},
    {"team.mustache", theme_team_mustache},
    {"teams.mustache", theme_teams_mustache},
    {"player.mustache", theme_player_mustache},
    {"leaders.mustache", theme_leaders_mustache},
    {"records.mustache", theme_records_mustache},
    {"head.mustache", theme_head_mustache},
    {"foot.mustache", theme_foot_mustache},
    {"table.mustache", theme_table_mustache},
    {"leader-card.mustache", theme_leader_card_mustache},
    {"chart.mustache", theme_chart_mustache},
    {"site.css", theme_site_css},
    {"site.js", theme_site_js},
};

bool isTemplate(std::string_view name) {
    return name.ends_with(templateSuffix);
}

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Failing to open throws at once; a failed read is caught by bad() after the copy.
    if (!in) throw FileFault::fromErrno(errno, path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw FileFault::fromErrno(errno, path.string());
    return bytes.str();
}

// The line of a byte offset: 1 for the first.
std::size_t lineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// "WHERE:LINE: what": the parser's own message ends in " at OFFSET".
FileFault templateFault(const std::string& where, std::string_view text, std::string message) {
    std::size_t line = 1;
    const std::size_t at = message.rfind(" at ");
    if (at != std::string::npos && at + 4 < message.size() &&
        message.find_first_not_of("0123456789", at + 4) == std::string::npos) {
        line = lineAt(text, std::stoul(message.substr(at + 4)));
        message.erase(at);
    }
    return FileFault(where + ":" + std::to_string(line) + ": " + message);
}

// The names that {{> name}} tags include, each with its offset.
std::vector<std::pair<std::string, std::size_t>> includedParts(const std::string& text) {
    std::vector<std::pair<std::string, std::size_t>> parts;
    for (std::size_t at = text.find("{{>"); at != std::string::npos;
         at = text.find("{{>", at + 3)) {
        // "{{> table}}" gives "table"; a tag with no name, or no blank or '}' after it before the
        // text ends, is skipped.
        const std::size_t start = text.find_first_not_of(" \t\n", at + 3);
        const std::size_t end = text.find_first_of(" \t\n}", start);
        if (start != std::string::npos && end != std::string::npos)
            parts.emplace_back(text.substr(start, end - start), at);
    }
    return parts;
}

// Appends what the renderer hands over to the page.
struct PageStream {
    std::string& page;
    PageStream& operator<<(const std::string& bytes) {
        page += bytes;
        return *this;
    }
};

// The page's data, with the theme's parts as the only partials: a data key of the same
// name never stands in for one.
class PageContext : public mustache::context<std::string> {
public:
    PageContext(const mustache::data* data, const std::map<std::string, mustache::data>& parts)
        : mustache::context<std::string>(data), parts_(parts) {}
    const mustache::data* get_partial(const std::string& name) const override {
        auto found = parts_.find(name);
        return found == parts_.end() ? nullptr : &found->second;
    }

private:
    // Refers to the Theme's own parts, so the context must not outlive the Theme.
    const std::map<std::string, mustache::data>& parts_;
};

}  // namespace

std::span<const ThemeFile> defaultThemeFiles() {
    return defaultFiles;
}

void writeDefaultTheme(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path base(folder);
    std::error_code error;
    for (const ThemeFile& file : defaultFiles) {
        // Every name is checked before anything is written, so an existing file leaves the folder
        // untouched; symlink_status counts a dangling link as there too.
        if (fs::symlink_status(base / file.name, error).type() != fs::file_type::not_found)
            throw FileFault::of("File exists", (base / file.name).string());
    }
    // create_directory makes only the last folder, so the parent must already exist.
    if (!fs::is_directory(base) && !fs::create_directory(base, error))
        throw FileFault::fromErrno(error.value(), folder);
    for (const ThemeFile& file : defaultFiles) {
        const fs::path path = base / file.name;
        std::ofstream out(path, std::ios::binary);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        // Closed before the check so that a failure while flushing is caught as well.
        out.close();
        if (!out) throw FileFault::fromErrno(errno, path.string());
    }
}

Theme Theme::load(const std::optional<std::string>& folder) {
    namespace fs = std::filesystem;
    Theme theme;
    for (const ThemeFile& file : defaultFiles) {
        std::string where = "default theme: " + std::string(file.name);
        std::string bytes(file.bytes);
        // With a missing folder every file falls back to the default here, and the folder check
        // below then throws.
        if (folder && fs::exists(fs::path(*folder) / file.name)) {
            where = (fs::path(*folder) / file.name).string();
            bytes = readWhole(where);
        }
        if (isTemplate(file.name)) {
            std::string name(file.name.substr(0, file.name.size() - templateSuffix.size()));
            theme.templates_[name] = {std::move(where), std::move(bytes), std::nullopt};
        } else {
            theme.files_[std::string(file.name)] = std::move(bytes);
        }
    }
    if (folder) {
        std::error_code error;
        if (!fs::is_directory(*folder, error)) throw FileFault::of("No such folder", *folder);
        // Only names ending in ".mustache" are checked; any other extra file in the folder is
        // ignored.
        for (const auto& entry : fs::directory_iterator(*folder, error)) {
            const std::string name = entry.path().filename().string();
            if (isTemplate(name) &&
                !theme.templates_.contains(name.substr(0, name.size() - templateSuffix.size())))
                throw FileFault::of("Not a file of the theme", entry.path().string());
        }
    }
    for (auto& [name, part] : theme.templates_) {
        part.parsed.emplace(part.text);
        if (!part.parsed->is_valid())
            throw templateFault(part.where, part.text, part.parsed->error_message());
        // Checked against the templates themselves, so a missing include is reported at load time,
        // with the line of its "{{>".
        for (const auto& [included, offset] : includedParts(part.text)) {
            if (!theme.templates_.contains(included))
                throw templateFault(part.where, part.text,
                                    "No part \"" + included + "\" in the theme at " +
                                        std::to_string(offset));
        }
        part.parsed->set_custom_escape([](const std::string& text) { return htmlText(text); });
        // The template's unparsed text becomes the partial of that name for every page.
        theme.parts_.emplace(name, part.text);
    }
    return theme;
}

const std::string& Theme::file(std::string_view name) const {
    // The name must be one of the theme's plain files, "site.css" or "site.js".
    return files_.find(name)->second;
}

std::string Theme::render(std::string_view name, mustache::data data) const {
    // templates_ is mutable because rendering goes through the parsed template's non-const render.
    Template& page = templates_.find(name)->second;
    PageContext context(&data, parts_);
    std::string bytes;
    PageStream stream{bytes};
    page.parsed->render(context, stream);
    // The renderer records a failure in the template rather than throwing, so validity is checked
    // once the render is done.
    if (!page.parsed->is_valid()) throw FileFault(page.where + ": " + page.parsed->error_message());
    return bytes;
}

}  // namespace boxtally::site
