// The site's theme: a keeper's folder in place of any of the default's files, faults that
// name the template and its line, the default written out as a starting point, and the
// document that lists every template variable.
#include <gtest/gtest.h>

#include <filesystem>
// g++ 12 warns of an uninitialized member inside <regex> at the sanitizers' build: a
// false positive of its own headers (GCC bug 105562).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>

#include "platform/file_fault.h"
#include "site/site_builder.h"
#include "site/theme.h"
#include "tests/site_fixture.h"
#include "tests/test_support.h"

namespace boxtally::testing {
namespace {

namespace fs = std::filesystem;

// Returns the FileFault's message, or "no fault" when the load succeeds. Any other exception
// reaches the test uncaught.
std::string faultOf(const std::optional<std::string>& folder) {
    try {
        site::Theme::load(folder);
    } catch (const FileFault& fault) {
        return fault.what();
    }
    return "no fault";
}

// Each case writes one bad template into an otherwise empty theme folder. The message is the
// template's full path followed by ":line: reason", which is why it is built as folder / message.
// An unclosed section is reported at the line that opened it (2), and an unopened one at the line
// of its closing tag (3).
TEST(SiteTheme, AFaultNamesTheTemplateAndItsLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"season.mustache", "<p>\n{{#rows}}\n<td>{{x}}</td>\n",
         "season.mustache:2: Unclosed section \"rows\""},
        {"team.mustache", "a\nb\n{{/rows}}", "team.mustache:3: Unopened section \"rows\""},
        {"table.mustache", "<table>\n{{> tabel}}",
         "table.mustache:2: No part \"tabel\" in the theme"},
        {"front.mustache", "{{title", "front.mustache:1: Unclosed tag"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        writeFile(folder / c.file, c.text);
        EXPECT_EQ(faultOf(folder.path().string()), (folder / c.message).string()) << c.file;
    }
    // "seasons.mustache" is not a theme file name, so it is refused rather than ignored. A missing
    // folder gets its own message.
    ScratchFolder folder;
    writeFile(folder / "seasons.mustache", "{{x}}");
    EXPECT_EQ(faultOf(folder.path().string()),
              "Not a file of the theme: " + (folder / "seasons.mustache").string());
    EXPECT_EQ(faultOf((folder / "none").string()), "No such folder: " + (folder / "none").string());
}

TEST(SiteTheme, AKeepersFilesReplaceTheDefaultsOnly) {
    ScratchFolder theme;
    writeFile(theme / "foot.mustache", "<footer>Our league, {{updated}}</footer></body></html>\n");
    writeFile(theme / "site.css", "body { color: green; }\n");
    ScratchFolder out;
    site::SiteOptions options;
    options.output = (out / "site").string();
    options.themeDir = theme.path().string();
    site::buildSite(siteFixture(1), options);
    const std::string front = readFile(out / "site" / "index.html");
    EXPECT_NE(front.find("<footer>Our league, 2001-09-09</footer></body></html>"),
              std::string::npos);
    EXPECT_NE(front.find("<header class=\"site\">"), std::string::npos);  // the default's head
    EXPECT_EQ(readFile(out / "site" / "assets" / "site.css"), "body { color: green; }\n");
    EXPECT_EQ(readFile(out / "site" / "assets" / "site.js"),
              std::string(site::defaultThemeFiles().back().bytes));
}

// A fresh folder receives the default files byte for byte, and loading it back raises no fault.
TEST(SiteTheme, WritesTheDefaultNeverOverAFile) {
    ScratchFolder folder;
    site::writeDefaultTheme((folder / "theme").string());
    for (const site::ThemeFile& file : site::defaultThemeFiles())
        EXPECT_EQ(readFile(folder / "theme" / file.name), std::string(file.bytes)) << file.name;
    EXPECT_EQ(faultOf((folder / "theme").string()), "no fault");

    fs::create_directory(folder / "mine");
    writeFile(folder / "mine" / "site.css", "mine");
    // With site.css already present the write throws "File exists" and leaves no other file
    // behind. The listing and the count of one entry in "mine" show this.
    try {
        site::writeDefaultTheme((folder / "mine").string());
        FAIL() << "wrote over a file";
    } catch (const FileFault& fault) {
        EXPECT_EQ(std::string(fault.what()),
                  "File exists: " + (folder / "mine" / "site.css").string());
    }
    EXPECT_EQ(folder.listing(), "mine theme");
    EXPECT_EQ(readFile(folder / "mine" / "site.css"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "mine"), fs::directory_iterator()), 1);
}

// Every name a default template uses is in the theme's document.
TEST(SiteTheme, TheDocumentListsEveryTemplateVariable) {
    const std::string document = readFile(sourceDir() / "doc" / "site-theme.md");
    // The tag pattern allows two or three braces, an optional #, ^, / or & sigil, and blanks
    // around a name that starts with a letter. Partials ({{> ...}}) and comments do not match,
    // because > and ! are not among the sigils.
    const std::regex tag(R"(\{\{\{?[#^/&]?\s*([A-Za-z][A-Za-z0-9-]*)\s*\}?\}\})");
    std::set<std::string> names;
    for (const site::ThemeFile& file : site::defaultThemeFiles()) {
        const std::string text(file.bytes);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), tag);
             it != std::sregex_iterator(); ++it)
            names.insert((*it)[1]);
    }
    // Requiring more than 40 names keeps a pattern that matches almost nothing from passing the
    // test vacuously.
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names)
        EXPECT_NE(document.find("`" + name + "`"), std::string::npos) << name;
}

}  // namespace
}  // namespace boxtally::testing
