#include "site/page_data.h"

namespace boxtally::site {

namespace {

// The library hands out its children as const only; they belong to the data being built,
// which is not const.
Data& inPlace(const Data* child) {
    return const_cast<Data&>(*child);
}

}  // namespace

Data& objectAt(Data& object, const std::string& key) {
    object.set(key, Data(Data::type::object));
    return inPlace(object.get(key));
}

Data& listAt(Data& object, const std::string& key) {
    object.set(key, Data(Data::type::list));
    return inPlace(object.get(key));
}

Data& appendObject(Data& list) {
    list.push_back(Data(Data::type::object));
    return inPlace(&list.list_value().back());
}

Data& childAt(Data& object, const std::string& key) {
    return inPlace(object.get(key));
}

Data optionalText(const std::string& text) {
    return text.empty() ? Data(false) : Data(text);
}

}  // namespace boxtally::site
