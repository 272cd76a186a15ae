#include "platform/message_line.h"

namespace boxtally {

std::string withVisibleControls(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) {
            line += '^';
            line += static_cast<char>(code == 127 ? '?' : code + 64);
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace boxtally
