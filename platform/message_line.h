// Messages on standard error are one line each, whatever the names in them hold.
#pragma once

#include <string>
#include <string_view>

namespace boxtally {

// The text with its control characters (codes 0 to 31 and 127) in caret notation: a
// line end in a file name shows as ^J, an escape as ^[, delete as ^?. Other bytes,
// backslashes included, are kept as they are.
std::string withVisibleControls(std::string_view text);

}  // namespace boxtally
