// What the season's walk shares with its two sections (batting_walk.cpp,
// pitching_walk.cpp): the season's source, the screen and keyboard, the consumers and
// the thresholds, and the walk of a sorted player file. Each section is a file of its
// own so that its sort is compiled with everything inlined into its one caller (one file
// for both cost the season of a million different players 3% more instructions,
// callgrind).
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/status_display.h"
#include "reports/season_consumer.h"
#include "reports/season_source.h"
#include "sort/player_sort.h"

namespace boxtally {

struct SectionWalk {
    const SeasonSource& source;
    WalkControls controls;
    SeasonConsumer& consumers;
    LeaderThresholds thresholds;
};

// Sorts and walks the batting file, or the pitching file, for the consumers.
void walkBatting(SectionWalk& walk, SectionContent content);
void walkPitching(SectionWalk& walk, SectionContent content);

// What tells a section's two files and screen lines apart.
struct SectionFiles {
    std::string_view extension;  // of the statistics file: ".stb"
    std::size_t recordLength;
    std::string_view sortedLine;   // "Batter sort completed"
    std::string_view summaryLine;  // "Summarizing each batter...please wait!"
};

// Polls the keyboard once: true when the key waiting was Esc (other keys are dropped).
inline bool escapeRequested(Keyboard& keyboard) {
    std::optional<int> key = keyboard.pollKey();
    return key && *key == keys::esc;
}

// Sorts the section's file by player (add and combine sum a player's records, as
// player_sort.h has them), shows the two progress lines, starts the section, then calls
// onPlayer(key, sums) for each player in key order, with the team changes between,
// until the last player or an Esc.
template <typename Sums, typename Add, typename Combine, typename OnPlayer>
void walkPlayers(SectionWalk& walk, const SectionFiles& files, SeasonSide side,
                 SectionContent content, Add add, Combine combine, OnPlayer&& onPlayer) {
    const PlayerSortRequest sort{walk.source.statsBaseName + std::string(files.extension),
                                 files.recordLength, playerKeyOffset, walk.source.sortMemory,
                                 walk.source.workFolder};
    SortedPlayers<Sums> sorted = sortPlayers<Sums>(sort, add, combine, walk.controls.display);
    walk.controls.display.printLine(files.sortedLine);
    walk.controls.display.printLine(files.summaryLine);
    walk.consumers.sectionStart(side, content);
    TeamName team{};
    bool haveTeam = false;
    PlayerKey key;
    PlayerEntry<Sums> player;
    while (sorted.next(player)) {
        player.key.copyTo(key.data());
        if (!haveTeam || !std::equal(team.begin(), team.end(), key.begin())) {
            std::copy_n(key.begin(), teamNameLength, team.begin());
            haveTeam = true;
            walk.consumers.teamStart(team);
        }
        onPlayer(key, player.totals);
        if (escapeRequested(walk.controls.keyboard)) break;
    }
}

}  // namespace boxtally
