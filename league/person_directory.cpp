/*
 * Keeps the persons in a deque and indexes them by views into their own strings: ids_ over every
 * id, byName_ over the names' own persons, and splitStints_ from a season, team and name to its
 * split person. Split persons and their stints must be added before personOf is asked for those
 * lines, or those lines go to the name's own person. personOf enters every other name's person at
 * its first line, in call order, and that order decides the ids.
 */
#include "league/person_directory.h"

#include "league/slug.h"

namespace boxtally {

PersonIndex PersonDirectory::add(const std::string& name, std::string id, bool split) {
    // The views in ids_ and byName_ point into this element, which the deque never moves; the
    // index is its position, stable because persons are only appended.
    const Person& person = persons_.emplace_back(Person{name, std::move(id), split});
    ids_.insert(person.id);
    return persons_.size() - 1;
}

// A number below 2 gives the bare slug, so a name's own person starts at 1 and a split one at 2:
// "Robinson, Jeff" gets "robinson-jeff", or "robinson-jeff-2" once that is taken. A name with no
// letter or digit becomes "player", and device names are passed over, so "Con" gets "con-2".
std::string PersonDirectory::freeIdFor(const std::string& name, int number) const {
    std::string base = slugOf(name);
    if (base.empty()) base = "player";
    for (;; ++number) {
        std::string id = number < 2 ? base : base + "-" + std::to_string(number);
        if (!ids_.contains(id) && !isDeviceName(id)) return id;
    }
}

PersonIndex PersonDirectory::addSplitPerson(const std::string& name, const std::string& id) {
    return add(name, id.empty() ? freeIdFor(name, 2) : id, true);
}

std::optional<PersonIndex> PersonDirectory::addStint(PersonIndex person, std::size_t season,
                                                     const std::string& team) {
    // The name counts as split even when the stint turns out to be owned already; try_emplace
    // keeps a stint's first owner.
    splitNames_.insert(persons_[person].name);
    auto [at, added] =
        splitStints_.try_emplace({season, team, persons_[person].name}, StintOwner{person});
    if (added) return std::nullopt;
    return at->second.person;
}

PersonIndex PersonDirectory::personOf(std::size_t season, const std::string& team,
                                      const std::string& player) {
    // Checking splitNames_ first lets the common unsplit name skip building the tuple key with its
    // copied strings.
    if (splitNames_.contains(player)) {
        if (auto split = splitStints_.find({season, team, player}); split != splitStints_.end()) {
            // Marks the stint as used, which stintSeen reports later.
            split->second.seen = true;
            return split->second.person;
        }
    }
    if (auto own = byName_.find(player); own != byName_.end()) return own->second;
    // Entered at the name's first line, with the first free id counting from 1; the byName_ key
    // views the stored name, not the caller's string.
    const PersonIndex person = add(player, freeIdFor(player, 1), false);
    byName_.emplace(persons_[person].name, person);
    return person;
}

std::optional<PersonIndex> PersonDirectory::find(std::size_t season, const std::string& team,
                                                 const std::string& player) const {
    if (splitNames_.contains(player)) {
        if (auto split = splitStints_.find({season, team, player}); split != splitStints_.end())
            return split->second.person;
    }
    if (auto own = byName_.find(player); own != byName_.end()) return own->second;
    return std::nullopt;
}

bool PersonDirectory::stintSeen(std::size_t season, const std::string& team,
                                const std::string& player) const {
    auto split = splitStints_.find({season, team, player});
    return split != splitStints_.end() && split->second.seen;
}

}  // namespace boxtally
