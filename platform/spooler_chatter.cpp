/*
 * Walks the text one character at a time, copying the characters whose control value is negative
 * and turning each line end into one "; ". It then trims the trailing blanks and semicolons.
 */
#include "platform/spooler_chatter.h"

#include "platform/message_line.h"

namespace boxtally {

std::string chatterAsOneLine(std::string_view said) {
    std::string line;
    while (!said.empty()) {
        const TextCharacter c = firstCharacter(said);
        if (c.control == '\n') {
            if (!line.empty() && line.back() != ' ') line += "; ";
        } else if (c.control < 0) {
            line.append(said.substr(0, c.length));
        }
        said.remove_prefix(c.length);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
    return line;
}

}  // namespace boxtally
