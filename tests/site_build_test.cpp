// The league's web site made from the made-up league: every kind of page, names escaped
// wherever they go, traded players' lines, and a rebuild that touches only what changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
#include "site/site_publisher.h"
#include "tests/site_fixture.h"
#include "tests/test_support.h"

namespace boxtally::testing {
namespace {

namespace fs = std::filesystem;
using site::SiteModel;

// Each file's inode and modification time, by its path in the folder.
std::map<std::string, std::pair<ino_t, long long>> identities(const fs::path& folder) {
    // Directories are included, so a test can tell a file left alone from one rewritten in place
    // (new time) or replaced by another file (new inode).
    std::map<std::string, std::pair<ino_t, long long>> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // lstat looks at the entry itself, not at what a link points to; the time is kept in
        // nanoseconds so two writes within one second still compare unequal.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        found[fs::relative(entry.path(), folder).string()] = {
            status.st_ino, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
    }
    return found;
}

// Relative paths of regular files only, in sorted order, so two sets compare equal whatever order
// the walk takes; folders themselves are left out.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// Anything the site left beside its folder.
std::vector<std::string> leftovers(const fs::path& parent) {
    std::vector<std::string> names;
    // Only the parent's direct entries are looked at, by the ".boxtally-" mark in their names;
    // each test that calls this expects none after a build, whether it went through or threw.
    for (const auto& entry : fs::directory_iterator(parent))
        if (entry.path().filename().string().find(".boxtally-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// Each test gets its own ScratchFolder and every build writes to its "site" folder, so the scratch
// folder is the parent that leftovers() inspects.
class SiteBuild : public ::testing::Test {
protected:
    // An empty theme leaves themeDir at its default; a FileFault from buildSite reaches the test
    // unchanged.
    void build(const SiteModel& model, const std::string& theme = "") {
        site::SiteOptions options;
        options.output = (scratch_ / "site").string();
        if (!theme.empty()) options.themeDir = theme;
        site::buildSite(model, options);
    }
    fs::path site() const { return scratch_ / "site"; }
    std::string page(const std::string& path) const { return readFile(site() / path); }

    ScratchFolder scratch_;
};

TEST_F(SiteBuild, WritesEveryKindOfPageAndListsThemInTheManifest) {
    build(siteFixture());
    const std::set<std::string> files = filesIn(site());
    for (const char* path :
         {"index.html", "teams.html", "leaders.html", "records.html", "seasons/2001.html",
          "seasons/2003.html", "teams/blue-jays.html", "teams/caneros.html", "players/b-pena.html",
          "players/robinson-jeff.html", "players/robinson-jeff-2.html", "players/trader-tom.html",
          "assets/site.css", "assets/site.js", "assets/search-index.js", "downloads/2002.prn",
          "downloads/league.json"})
        EXPECT_TRUE(files.contains(path)) << path;
    std::set<std::string> listed;
    // Each manifest line not starting with '#' names one file; the manifest must list every
    // regular file the build wrote except itself, no more and no fewer.
    std::istringstream manifest(page(std::string(site::manifestName)));
    for (std::string line; std::getline(manifest, line);)
        if (!line.starts_with("#")) listed.insert(line);
    std::set<std::string> expected = files;
    expected.erase(std::string(site::manifestName));
    EXPECT_EQ(listed, expected);
    // A download callback's bytes land as given, the CRLF included.
    EXPECT_EQ(page("downloads/2002.prn"), "The report of 2002\r\n");
    EXPECT_TRUE(leftovers(scratch_.path()).empty());
}

// The raw stored name holds markup characters and must appear in no file at all; each place the
// name shows needs its own escaping.
TEST_F(SiteBuild, StoredNamesAreEscapedInTextAttributesChartsAndTheSearchIndex) {
    build(siteFixture());
    const std::string raw = SiteFixtureNames::markupPlayer;
    for (const std::string& path : filesIn(site()))
        EXPECT_EQ(page(path).find(raw), std::string::npos) << path;
    // HTML text and attributes get &lt; &gt; &amp; &quot;, while the accented letter stays as
    // UTF-8.
    const std::string escaped = "&lt;b&gt;&amp;&quot;Pe\u00F1a&quot;";
    const std::string player = page("players/b-pena.html");
    EXPECT_NE(player.find("<h1>" + escaped + "</h1>"), std::string::npos);
    EXPECT_NE(player.find("<title>" + escaped), std::string::npos);
    EXPECT_NE(player.find("-title\">" + escaped + ": OPS by season</title>"), std::string::npos);
    EXPECT_NE(page("seasons/2001.html").find(">" + escaped + "</a>"), std::string::npos);
    EXPECT_NE(page("assets/search-index.js")
                  .find(R"(["\u003cb\u003e\u0026\"Peña\"","players/b-pena.html",)"),
              std::string::npos);
    // The team with a code page 437 letter: its page's name in ASCII, its name as it is.
    EXPECT_NE(page("teams/caneros.html").find("<h1>Ca\u00F1eros de Mexicali</h1>"),
              std::string::npos);
}

TEST_F(SiteBuild, APlayerPageShowsEachTradedSeasonsTotalBeforeItsTeamLines) {
    build(siteFixture());
    const std::string trader = page("players/trader-tom.html");
    // Group 2 captures the season number from each row's link and group 4 the team text, a linked
    // code or a bare TOT; the row may carry an optional class.
    const std::regex row(
        R"(<tr( class="[a-z ]+")?><th scope="row" class="text"><a href="../seasons/(\d+).html">\d+</a></th><td class="text">(<a href="[^"]+">)?([A-Z\u00D1]+))");
    std::vector<std::pair<std::string, std::string>> rows;  // season, team
    for (auto it = std::sregex_iterator(trader.begin(), trader.end(), row);
         it != std::sregex_iterator(); ++it)
        rows.emplace_back((*it)[2], (*it)[4]);
    ASSERT_EQ(rows.size(), 9u);  // three seasons: a total and two teams each
    // Rows come in threes per season: the TOT line first, then a team line of the same season that
    // is not TOT.
    for (std::size_t i = 0; i < rows.size(); i += 3) {
        EXPECT_EQ(rows[i].second, "TOT");
        EXPECT_EQ(rows[i + 1].first, rows[i].first);
        EXPECT_NE(rows[i + 1].second, "TOT");
    }
    EXPECT_NE(
        trader.find("<tfoot>\n<tr class=\"career\"><th scope=\"row\" class=\"text\">Career</th>"),
        std::string::npos);
    // The shared name is two persons with pages of their own.
    EXPECT_NE(page("players/robinson-jeff.html").find("Baltimore Orioles"), std::string::npos);
    EXPECT_NE(page("players/robinson-jeff-2.html").find("New York Mets"), std::string::npos);
}

TEST_F(SiteBuild, InningsAreWrittenInThirdsAndSortByOuts) {
    build(siteFixture());
    const std::string season = page("seasons/2002.html");
    // data-sort holds the raw count of outs and the cell shows whole innings, a dot and the outs
    // left over: 14 outs sort as 14 and read 4.2.
    const std::regex innings(R"re(<td data-sort="(\d+)">(\d+)\.(\d)</td>)re");
    int seen = 0;
    for (auto it = std::sregex_iterator(season.begin(), season.end(), innings);
         it != std::sregex_iterator(); ++it, ++seen) {
        const long long outs = std::stoll((*it)[1]);
        EXPECT_EQ(std::to_string(outs / 3) + "." + std::to_string(outs % 3),
                  (*it)[2].str() + "." + (*it)[3].str());
    }
    // More than 30 matches shows the pattern really found the pitching cells, not merely that no
    // cell disagreed.
    EXPECT_GT(seen, 30);
}

TEST_F(SiteBuild, PagesTakeTheirSeasonsDate) {
    SiteModel model = siteFixture(3);
    model.seasons[0].date = 946684800;  // 2000-01-01
    build(model);
    EXPECT_NE(
        page("seasons/2001.html").find("<time datetime=\"2000-01-01\">January 1, 2000</time>"),
        std::string::npos);
    // The home page shows the newest season's date, the fixture's own date for 2003, untouched by
    // the change to the first season.
    EXPECT_NE(page("index.html").find("<time datetime=\"2003-09-09\">"), std::string::npos);
}

TEST_F(SiteBuild, ARebuildReplacesOnlyWhatChanged) {
    build(siteFixture(3));
    const auto before = identities(site());
    build(siteFixture(3));
    // Building the same model twice must leave every inode and time as they were: unchanged files
    // are neither rewritten nor replaced.
    EXPECT_EQ(identities(site()), before);

    // A later season's date changes its page and what takes the newest date; an early
    // player's page stays as it was.
    SiteModel model = siteFixture(3);
    // One day later for 2003 only.
    model.seasons[2].date += 86400;
    build(model);
    const auto after = identities(site());
    EXPECT_NE(after.at("seasons/2003.html"), before.at("seasons/2003.html"));
    EXPECT_NE(after.at("index.html"), before.at("index.html"));
    EXPECT_EQ(after.at("seasons/2001.html"), before.at("seasons/2001.html"));
    // Assets don't depend on any date, so they stay too.
    EXPECT_EQ(after.at("assets/site.css"), before.at("assets/site.css"));
}

TEST_F(SiteBuild, RemovesOnlyTheFilesItsLastBuildListed) {
    build(siteFixture(3));
    // Files the build never listed must survive a rebuild, even inside a folder the site itself
    // writes to.
    writeFile(site() / "notes.txt", "the keeper's own");
    writeFile(site() / "players" / "keep.html", "the keeper's own");
    // Two seasons instead of three: the 2003 page and download that the last manifest listed have
    // to go.
    build(siteFixture(2));
    const std::set<std::string> files = filesIn(site());
    EXPECT_FALSE(files.contains("seasons/2003.html"));
    EXPECT_FALSE(files.contains("downloads/2003.prn"));
    EXPECT_TRUE(files.contains("seasons/2002.html"));
    EXPECT_EQ(page("notes.txt"), "the keeper's own");
    EXPECT_EQ(page("players/keep.html"), "the keeper's own");
}

TEST_F(SiteBuild, PageNamesStayWhenSeasonsAreAdded) {
    build(siteFixture(2));
    const std::set<std::string> earlier = filesIn(site());
    build(siteFixture(3));
    const std::set<std::string> later = filesIn(site());
    // A later build may add files but must keep every name an earlier one wrote, so links to
    // player and team pages keep working.
    for (const std::string& file : earlier) EXPECT_TRUE(later.contains(file)) << file;
}

TEST_F(SiteBuild, AFailedBuildLeavesThePreviousSiteWhole) {
    build(siteFixture(3));
    const auto before = snapshot(site());
    SiteModel broken = siteFixture(3);
    // The download writes part of its bytes and then throws, so the fault comes midway through one
    // file.
    broken.seasons[1].downloads.front().write = [](const site::ByteSink& sink) {
        sink("half of it");
        throw FileFault::of("Disk full", "2002.prn");
    };
    EXPECT_THROW(build(broken), FileFault);
    // The site compares equal to the snapshot taken before the failing build, so no partly written
    // file reached the folder.
    EXPECT_EQ(snapshot(site()), before);
    EXPECT_TRUE(leftovers(scratch_.path()).empty());
}

TEST_F(SiteBuild, AFaultWhileCommittingPutsEveryFileBack) {
    build(siteFixture(3));
    fs::remove(site() / "teams.html");
    fs::create_directory(site() / "teams.html");  // no file can take its name now
    const auto before = snapshot(site());
    SiteModel changed = siteFixture(3);
    // Shifting every season's date changes the dated pages, so the build has to write teams.html,
    // which the folder in its place blocks.
    for (auto& season : changed.seasons) season.date += 86400;
    try {
        build(changed);
        FAIL() << "the build went through";
    } catch (const FileFault& fault) {
        // The fault names the path that could not be replaced, prefixed "Is a directory: ".
        EXPECT_STREQ(fault.what(), ("Is a directory: " + (site() / "teams.html").string()).c_str());
    }
    // Whatever the commit had replaced before the fault is restored, leaving the site exactly as
    // snapshotted.
    EXPECT_EQ(snapshot(site()), before);
    EXPECT_TRUE(leftovers(scratch_.path()).empty());
}

TEST_F(SiteBuild, TheFolderIsMadeWhenMissingButNotItsParent) {
    site::SiteOptions options;
    // The output's parent "missing" does not exist, so the build must refuse rather than create
    // both levels.
    options.output = (scratch_ / "missing" / "site").string();
    try {
        site::buildSite(siteFixture(1), options);
        FAIL() << "built under a missing folder";
    } catch (const FileFault& fault) {
        EXPECT_STREQ(fault.what(), ("No such folder: " + (scratch_ / "missing").string()).c_str());
    }
    // With the parent present, the site folder itself is created on demand.
    build(siteFixture(1));
    EXPECT_TRUE(fs::exists(site() / "index.html"));
}

TEST(SeasonDate, IsTheNewestFileUnlessSourceDateEpochIsSet) {
    ScratchFolder folder;
    writeFile(folder / "a.sts", "");
    writeFile(folder / "a.stb", "");
    // a.sts is set 48 hours back so a.stb, written last, is the newer of the two.
    fs::last_write_time(folder / "a.sts",
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    const std::vector<std::string> files{(folder / "a.sts").string(), (folder / "a.stb").string()};
    struct stat newest {};
    ::stat(files[1].c_str(), &newest);
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(site::seasonDate(files), newest.st_mtime);
    ::setenv("SOURCE_DATE_EPOCH", "86400", 1);
    // SOURCE_DATE_EPOCH, when set, wins over any file time; it is unset again so later tests see
    // real times.
    EXPECT_EQ(site::seasonDate(files), 86400);
    ::unsetenv("SOURCE_DATE_EPOCH");
    // A file that doesn't exist raises FileFault rather than being skipped.
    EXPECT_THROW(site::seasonDate({(folder / "none").string()}), FileFault);
}

}  // namespace
}  // namespace boxtally::testing
