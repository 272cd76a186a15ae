// The code page 437 table against the system's own: Windows knows code page 437, and
// with MB_USEGLYPHCHARS it gives the PC's glyphs for the control codes too.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/code_page_437.h"

using namespace boxtally;

TEST(CodePage437, MatchesTheSystemsTable) {
    for (int code = 1; code < 255; ++code) {
        const char pcCode = static_cast<char>(code);
        wchar_t system = 0;
        ASSERT_EQ(MultiByteToWideChar(437, MB_USEGLYPHCHARS, &pcCode, 1, &system, 1), 1) << code;
        EXPECT_EQ(static_cast<char32_t>(system), cp437ToUnicode(static_cast<std::uint8_t>(code)))
            << "code " << code;
    }
}
