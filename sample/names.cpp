/*
 * Makes the season's team and player names from fixed word lists with seeded draws. Team names are
 * the shuffled nicknames, then shuffled adjective and noun pairs, then numbered forms of both,
 * taken until count names are found. Player names are a surname built from a start and an ending,
 * followed by a first name. Both kinds are kept unique by a set of their lowercased forms.
 */
#include "sample/names.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace boxtally::sample {
namespace {

constexpr std::array<std::string_view, 40> teamNicknames = {
    "Comets",     "Harbor Cats", "Ironclads",    "Foxhounds",   "Night Owls",   "Gray Wolves",
    "Skippers",   "Copperheads", "Millers",      "Kestrels",    "Blue Herons",  "Prospectors",
    "Riverhawks", "Sandpipers",  "Lamplighters", "Ospreys",     "Tinkers",      "Boatmen",
    "Quarrymen",  "Ridgebacks",  "Red Foxes",    "Steamers",    "Whippets",     "Yardbirds",
    "Gulls",      "Peregrines",  "Larks",        "Tumbleweeds", "Drovers",      "Wranglers",
    "Sea Lions",  "Moonrakers",  "Nightjars",    "Badlanders",  "Stonecutters", "Ploughmen",
    "Tanagers",   "Kingfishers", "Timberjacks",  "Ferrymen",
};
constexpr std::array<std::string_view, 14> teamAdjectives = {
    "Red",  "Gold", "Gray", "Green",  "Silver", "North",  "South",
    "East", "West", "Iron", "Harbor", "River",  "Valley", "Coast",
};
constexpr std::array<std::string_view, 12> teamNouns = {
    "Elk",   "Otters", "Cranes", "Terns", "Pikes", "Minks",
    "Loons", "Wrens",  "Stoats", "Voles", "Moose", "Finches",
};

constexpr std::array<std::string_view, 40> surnameStarts = {
    "Ash",  "Brad", "Cal", "Dun",  "Fair",  "Gar",   "Hal", "Kin",   "Lang", "Mar",
    "Nor",  "Pen",  "Ral", "Stan", "Thorn", "Wel",   "Ver", "Ros",   "Bel",  "Cor",
    "Hart", "Mel",  "Dal", "Win",  "Har",   "Stock", "Sel", "Brenn", "Fen",  "Gil",
    "Tol",  "Mack", "Rad", "Whit", "Pel",   "Quin",  "Sum", "Tam",   "Yar",  "Ald",
};
constexpr std::array<std::string_view, 30> surnameEnds = {
    "ford",  "ley",   "ton",  "wick", "man",   "son",  "by",    "well", "ridge", "more",
    "stead", "field", "ner",  "ling", "ham",   "dale", "croft", "ett",  "ins",   "ock",
    "er",    "ow",    "berg", "holt", "combe", "ard",  "ish",   "way",  "ney",   "sby",
};
constexpr std::array<std::string_view, 60> firstNames = {
    "Al",    "Bart",  "Carl",  "Dale",  "Ed",    "Frank", "Gus",    "Hank",  "Ike",   "Jack",
    "Ken",   "Lou",   "Mel",   "Ned",   "Otis",  "Pete",  "Ray",    "Sam",   "Ted",   "Vic",
    "Walt",  "Zeke",  "Andy",  "Ben",   "Cliff", "Dave",  "Eli",    "Floyd", "Glenn", "Hal",
    "Jim",   "Kurt",  "Lyle",  "Mike",  "Nate",  "Ollie", "Phil",   "Rick",  "Stu",   "Tom",
    "Wade",  "Bobby", "Chuck", "Danny", "Eddie", "Fred",  "Gary",   "Herb",  "Joe",   "Larry",
    "Marty", "Norm",  "Roger", "Steve", "Terry", "Wally", "Dwight", "Clint", "Manny", "Rudy",
};

// Only ASCII capitals are folded, so uniqueness ignores case for these lists' letters.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::vector<std::string> makeTeamNames(std::uint64_t seed, int count) {
    Rng rng = stream(seed, teamNamesStream);
    std::vector<std::string> pool(teamNicknames.begin(), teamNicknames.end());
    // A Fisher-Yates shuffle: below(i + 1) picks a slot from 0 to i, so every order can come out.
    for (std::size_t i = pool.size() - 1; i > 0; --i) std::swap(pool[i], pool[rng.below(i + 1)]);
    std::vector<std::string> combined;
    for (std::string_view adjective : teamAdjectives) {
        for (std::string_view noun : teamNouns) {
            std::string name = std::string(adjective) + " " + std::string(noun);
            // Pairs longer than 12 bytes are dropped: "Red Elk" is kept, and "Silver Finches", at
            // 14 bytes, is left out.
            if (name.size() <= 12) combined.push_back(name);
        }
    }
    for (std::size_t i = combined.size() - 1; i > 0; --i)
        std::swap(combined[i], combined[rng.below(i + 1)]);
    // The shuffled nicknames come first, so a league of at most 40 teams takes only nicknames.
    pool.insert(pool.end(), combined.begin(), combined.end());

    std::vector<std::string> names;
    std::unordered_set<std::string> used;
    // offer skips a name that is over 12 bytes or already used in any letter case, and returns
    // true once the list holds count names.
    auto offer = [&](const std::string& name) {
        if (name.size() <= 12 && used.insert(lowered(name)).second) names.push_back(name);
        return static_cast<int>(names.size()) == count;
    };
    for (const std::string& name : pool) {
        if (offer(name)) return names;
    }
    // Numbered forms follow the pool's order, and any over 12 bytes are skipped: "Harbor Cats 2"
    // is 13 bytes, so that nickname gets no numbered form.
    for (int number = 2; number < 100000; ++number) {
        for (const std::string& name : pool) {
            if (offer(name + " " + std::to_string(number))) return names;
        }
    }
    throw std::logic_error("too few team names");
}

std::string NameMaker::next() {
    // After 64 random draws that all hit names already used, the search switches to the fixed
    // order below.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // One draw a statement: the order of a call's arguments is the compiler's choice.
        const std::size_t first = rng_.below(firstNames.size());
        const std::size_t end = rng_.below(surnameEnds.size());
        const std::size_t start = rng_.below(surnameStarts.size());
        std::string name = compose(start, end, first);
        if (used_.insert(lowered(name)).second) return name;
    }
    // Crowded: the first free name in a fixed order.
    for (std::size_t f = 0; f < firstNames.size(); ++f) {
        for (std::size_t s = 0; s < surnameStarts.size(); ++s) {
            for (std::size_t e = 0; e < surnameEnds.size(); ++e) {
                std::string name = compose(s, e, f);
                if (used_.insert(lowered(name)).second) return name;
            }
        }
    }
    throw std::logic_error("too few player names");
}

std::string NameMaker::compose(std::size_t start, std::size_t end, std::size_t first) {
    std::string_view ending = surnameEnds[end];
    // The comparison is exact, and the starts and endings here both end and begin in lowercase, so
    // one doubled letter at the join is dropped.
    if (surnameStarts[start].back() == ending.front()) ending.remove_prefix(1);  // "Brenn" + "ney"
    std::string name = std::string(surnameStarts[start]) + std::string(ending) + ", " +
                       std::string(firstNames[first]);
    // The name is truncated before next checks it for uniqueness: "Stockridge, Dwight" is 18 bytes
    // and becomes "Stockridge, Dwig", and two names truncated to the same text count as a clash.
    if (name.size() > 16) name.resize(16);
    return name;
}

}  // namespace boxtally::sample
