// What a print command said, as one line of a message.
#include "platform/spooler_chatter.h"

#include <gtest/gtest.h>

namespace boxtally {
namespace {

TEST(SpoolerChatter, IsOneLineWithoutControls) {
    const struct {
        const char* said;
        const char* line;
    } cases[] = {
        {"", ""},
        {"lp: Error - no default destination available.\n",
         "lp: Error - no default destination available."},
        {"first\nsecond\n\n", "first; second"},
        {"first\r\nsecond", "first; second"},
        {"bell\a and escape\x1b[1m kept out\x7f", "bell and escape[1m kept out"},
        {"  trailing blanks \n ; ", "  trailing blanks"},
        // C1 controls, raw or as UTF-8, go as C0 ones do; other UTF-8 stays.
        {"csi \x9b[2J and \xc2\x9b[2J out, M\xc3\xbcller kept",
         "csi [2J and [2J out, M\xc3\xbcller kept"},
    };
    for (const auto& c : cases) EXPECT_EQ(chatterAsOneLine(c.said), c.line) << c.said;
}

}  // namespace
}  // namespace boxtally
