// The league's persons. A player is one person across teams and seasons when his stored
// names (trimmed) are equal; a league file may split a name, giving some of its stints
// (a season and a team) to one more person. Each person has an id, a slug that stays as
// long as the seasons before stay: ids given by the file first, then the split persons'
// ("robinson-jeff-2"), then every other name's in the order the seasons first hold it
// ("robinson-jeff", or the next free number when another name took it). No id is a
// Windows device name.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace boxtally {

using PersonIndex = std::size_t;

struct Person {
    std::string name;  // the stored name, as the exports show it
    std::string id;
    bool split = false;  // one more person under a shared name
};

class PersonDirectory {
public:
    std::size_t size() const { return persons_.size(); }
    const Person& operator[](PersonIndex index) const { return persons_[index]; }

    // Whether an id is a person's already.
    bool hasId(std::string_view id) const { return ids_.contains(id); }

    // A split person under the name. The id must be free; an empty one becomes the name's
    // slug with the first free number from 2.
    PersonIndex addSplitPerson(const std::string& name, const std::string& id);

    // Gives a split person the name's line of that season and team. Returns the person
    // that already has it, if any (and changes nothing then).
    std::optional<PersonIndex> addStint(PersonIndex person, std::size_t season,
                                        const std::string& team);

    // Whether the name has a split person: only then does its team tell its person.
    bool hasSplitPerson(std::string_view name) const { return splitNames_.contains(name); }

    // The person of a line: the split person that has the stint, or else the name's own
    // person, entered at the name's first line. The team is only looked at for a name
    // with a split person.
    PersonIndex personOf(std::size_t season, const std::string& team, const std::string& player);

    // The person of a line, when personOf has entered it (every line's person, once the
    // league is read).
    std::optional<PersonIndex> find(std::size_t season, const std::string& team,
                                    const std::string& player) const;

    // Whether personOf was asked for a split person's stint.
    bool stintSeen(std::size_t season, const std::string& team, const std::string& player) const;

private:
    using Stint = std::tuple<std::size_t, std::string, std::string>;  // season, team, player
    struct StintOwner {
        PersonIndex person;
        bool seen = false;
    };

    PersonIndex add(const std::string& name, std::string id, bool split);
    // The name's slug, or with "-N" the first N from `number` that makes a free id.
    std::string freeIdFor(const std::string& name, int number) const;

    // A deque keeps each person in place, so that the tables below can look at its name
    // and id; a season of a million players never holds two copies of them while growing.
    std::deque<Person> persons_;
    std::unordered_map<std::string_view, PersonIndex> byName_;  // the names' own persons
    std::unordered_set<std::string_view> ids_;
    std::map<Stint, StintOwner> splitStints_;
    std::set<std::string, std::less<>> splitNames_;  // the names with a split person
};

}  // namespace boxtally
