// Names as slugs: the lowercase ASCII words that ids and page names are made of.
#pragma once

#include <string>
#include <string_view>

namespace boxtally {

// The name's letters and digits in lowercase ASCII (accented Latin letters without their
// accents, "ß" as "ss"), every other run of characters one hyphen, none at either end:
// "Peña, Tony" is "pena-tony". Empty when the name has no letter or digit. The name is
// UTF-8; a byte that starts no valid sequence separates.
std::string slugOf(std::string_view name);

// Lowercase ASCII letters and digits in words joined by single hyphens: "robinson-jeff-2".
bool isSlug(std::string_view text);

// A name Windows keeps for a device, whatever follows a dot: no file may take it.
bool isDeviceName(std::string_view slug);

}  // namespace boxtally
