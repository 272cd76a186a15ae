// The site's theme: Mustache templates for the pages and their parts, a style sheet and
// a script. The default theme is built into the program; a keeper's theme folder may
// hold any of its files, and the rest come from the default. Every template is parsed
// when the theme is loaded, so that a fault names its file and line before anything is
// written.
#pragma once

#include <kainjow/mustache.hpp>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace boxtally::site {

struct ThemeFile {
    std::string_view name;   // "season.mustache", "site.css"
    std::string_view bytes;  // the default's
};

// The default theme's files: the page templates, the parts they include, site.css and
// site.js.
std::span<const ThemeFile> defaultThemeFiles();

// Writes the default theme's files into the folder (made when missing; its parent must
// exist) as a keeper's starting point. Writes nothing when any of them is there already.
// Throws FileFault: "File exists: DIR/site.css", and the faults of making the files.
void writeDefaultTheme(const std::string& folder);

class Theme {
public:
    // The default theme, with the files of the folder (when given) in place of its own.
    // Throws FileFault: "No such folder: DIR", "Not a file of the theme: DIR/x.mustache"
    // (a template name the theme does not know), "DIR/season.mustache:12: Unclosed
    // section \"rows\"" (a template that does not parse, or includes a part the theme
    // does not have), and the faults of reading a file.
    static Theme load(const std::optional<std::string>& folder);

    // A file's bytes as the site uses them: "site.css".
    const std::string& file(std::string_view name) const;

    // The page template `name` ("season") made from the data; the parts it includes
    // ({{> table}}) are the theme's own. Throws FileFault naming the template.
    std::string render(std::string_view name, kainjow::mustache::data data) const;

private:
    struct Template {
        std::string where;  // how messages name it: its path, or "default theme: x.mustache"
        std::string text;
        std::optional<kainjow::mustache::mustache> parsed;
    };
    std::map<std::string, std::string, std::less<>> files_;           // site.css, site.js
    mutable std::map<std::string, Template, std::less<>> templates_;  // by name without .mustache
    std::map<std::string, kainjow::mustache::data> parts_;  // the templates as parts to include
};

}  // namespace boxtally::site
