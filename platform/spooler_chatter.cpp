#include "platform/spooler_chatter.h"

namespace boxtally {

std::string chatterAsOneLine(std::string_view said) {
    std::string line;
    for (char c : said) {
        if (c == '\n') {
            if (!line.empty() && line.back() != ' ') line += "; ";
        } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
            line += c;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
    return line;
}

}  // namespace boxtally
