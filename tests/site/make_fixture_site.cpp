// Writes the site of the tests' made-up league into a folder, for the checks that look
// at a whole site (the HTML checker, the link checker, the browser):
//   boxtally_fixture_site DIR [SEASONS [GAMES]]
// It says "season k of n" on standard error as it goes, and leaves the folder as it was
// when a signal ends it, as boxtally does.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/exit_cleanup.h"
#include "platform/file_fault.h"
#include "site/site_builder.h"
#include "tests/site_fixture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [SEASONS [GAMES]]\n", argv[0]);
        return 2;
    }
    const int seasons = argc > 2 ? std::atoi(argv[2]) : 10;
    const int games = argc > 3 ? std::atoi(argv[3]) : 60;
    boxtally::installExitCleanup();
    try {
        boxtally::site::SiteOptions options;
        options.output = argv[1];
        options.progress = [](std::size_t season, std::size_t count) {
            std::fprintf(stderr, "season %zu of %zu\n", season, count);
        };
        boxtally::site::buildSite(boxtally::testing::siteFixture(seasons, games), options);
    } catch (const boxtally::FileFault& fault) {
        std::fprintf(stderr, "boxtally_fixture_site: %s\n", fault.what());
        return 1;
    }
    return 0;
}
