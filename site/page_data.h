// Building the templates' data in place. The Mustache library's data copies whatever is
// set into it, children and all; a page's tables are made cell by cell into the tree
// instead, so that no cell is copied more than once.
#pragma once

#include <kainjow/mustache.hpp>

#include <string>

namespace boxtally::site {

using Data = kainjow::mustache::data;

// A new empty object or list under the key of an object, or at the end of a list, to be
// filled in where it stands. The reference lasts until the next child of the same list
// or object is added.
Data& objectAt(Data& object, const std::string& key);
Data& listAt(Data& object, const std::string& key);
Data& appendObject(Data& list);
// A child of an object already there, to be filled further.
Data& childAt(Data& object, const std::string& key);

// A value, or false: a section that shows only when there is a value.
Data optionalText(const std::string& text);

}  // namespace boxtally::site
