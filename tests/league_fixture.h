// A folder of small seasons and league files for the league's tests: each season's three
// statistics files built record by record, the league file written as given.
#pragma once

#include <string>

#include "tests/test_support.h"

namespace boxtally::testing {

// A game won by whoever scored more (hits and errors do not matter to a league).
inline std::string game(const std::string& first, int firstRuns, const std::string& second,
                        int secondRuns) {
    return gameRecord({first, firstRuns, 0, 0}, {second, secondRuns, 0, 0});
}

// A batter and a pitcher record of the player on the team.
inline std::string batter(const std::string& team, const std::string& player) {
    return batterRecord(team, player, {10, 1, 3});
}
inline std::string pitcher(const std::string& team, const std::string& player) {
    return pitcherRecord(team, player, {6, 0, 2, 2, 5, 1, 4});
}

// A league file's alignment of one league with one division.
inline std::string oneDivision(const std::string& teams) {
    return "[[league]]\nname = \"L\"\n  [[league.division]]\n  name = \"D\"\n  teams = [" + teams +
           "]\n";
}

class LeagueFolder {
public:
    // With enter true the tests work inside the folder, and its files are named
    // relatively ("league.toml", "S1.sts").
    explicit LeagueFolder(bool enter = true) : folder_(enter) {}

    void season(const std::string& base, const std::string& games, const std::string& batting,
                const std::string& pitching = "") {
        writeFile(folder_ / (base + ".sts"), games);
        writeFile(folder_ / (base + ".stb"), batting);
        writeFile(folder_ / (base + ".stp"), pitching);
    }

    // Writes the league file; returns its name as the folder's files are named.
    std::string league(const std::string& text, const std::string& name = "league.toml") {
        writeFile(folder_ / name, text);
        return name;
    }

    const ScratchFolder& folder() const { return folder_; }

private:
    ScratchFolder folder_;
};

}  // namespace boxtally::testing
