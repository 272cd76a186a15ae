// Code page 437 as Unicode: the table both ways, and names turned into UTF-8.
#include "platform/code_page_437.h"

#include <gtest/gtest.h>

#include <vector>

namespace boxtally {
namespace {

TEST(CodePage437, EveryCodeComesBackFromItsCharacterButZeroWhichShowsABlank) {
    for (int code = 0; code < 256; ++code) {
        const char32_t character = cp437ToUnicode(static_cast<std::uint8_t>(code));
        const std::optional<std::uint8_t> back = unicodeToCp437(character);
        ASSERT_TRUE(back.has_value()) << "code " << code;
        EXPECT_EQ(*back, code == 0 ? 32 : code) << "code " << code;
    }
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign came later
    EXPECT_EQ(unicodeToCp437(U'\n'), std::nullopt);
}

TEST(CodePage437, BytesBecomeTheUtf8OfTheGlyphsTheScreenShows) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {{'A', 'b', ' ', '~'}, "Ab ~"},
        {{0x00, 0x01, 0x1F}, " \u263A\u25BC"},  // blank, smiling face, down triangle
        {{0x7F, 0x81, 0x9B, 0xE1}, "\u2302\u00FC\u00A2\u00DF"},  // house, u umlaut, cent, sharp s
        {{0xB0, 0xDB, 0xFF}, "\u2591\u2588\u00A0"},              // shade, block, no-break space
    };
    for (const Case& c : cases) EXPECT_EQ(cp437ToUtf8(c.bytes), c.utf8);
}

}  // namespace
}  // namespace boxtally
