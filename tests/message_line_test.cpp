// A message is one line that shows what a name holds: control characters of both sets
// in caret notation, valid UTF-8 as it is, any other byte as it is.
#include "platform/message_line.h"

#include <gtest/gtest.h>

namespace boxtally {
namespace {

TEST(MessageLine, ShowsControlsOfBothSetsAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"line\nend, escape\x1b[2J, delete\x7f", "line^Jend, escape^[[2J, delete^?"},
        // C1: a byte 0x80-0x9F outside valid UTF-8, and U+0080-U+009F in valid UTF-8.
        {"raw \x9b[2J \x80\x9f", "raw M-^[[2J M-^@M-^_"},
        {"utf-8 \xc2\x9b[2J \xc2\x80", "utf-8 M-^[[2J M-^@"},
        // Valid UTF-8, continuation bytes 0x80-0x9F included (U+65E5 is E6 97 A5).
        {"M\xc3\xbcller \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 \xc2\xa0",
         "M\xc3\xbcller \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 \xc2\xa0"},
        // Not UTF-8 (a Latin-1 name, an overlong form, a surrogate, a cut sequence):
        // bytes as they are, but a C1 byte among them.
        {"M\xfcller \xc0\x80 \xed\xa0\x80 \xe6\x97", "M\xfcller \xc0M-^@ \xed\xa0M-^@ \xe6M-^W"},
    };
    for (const auto& c : cases) EXPECT_EQ(withVisibleControls(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace boxtally
