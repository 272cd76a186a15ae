// What a print command said, made fit for a one-line message.
#pragma once

#include <string>
#include <string_view>

namespace boxtally {

// Line ends become "; ", other control characters (C1 ones too, as messages know them:
// see firstCharacter) are dropped, and trailing blanks and separators go.
std::string chatterAsOneLine(std::string_view said);

}  // namespace boxtally
