// The report line templates: numbers in numeric fields, one row per case, then
// whole template lines checked character by character.
#include "reports/report_template.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace boxtally {
namespace {

// A space is written as a middle dot in these tables. A bar only
// marks where a field or a literal run ends, for the reader: it is dropped.
std::string spaces(std::string_view dotted) {
    std::string text;
    for (std::size_t i = 0; i < dotted.size(); ++i) {
        if (dotted.substr(i, 2) == "\xC2\xB7") {
            text.push_back(' ');
            ++i;
        } else if (dotted[i] == '|') {
            continue;
        } else {
            text.push_back(dotted[i]);
        }
    }
    return text;
}

std::string formatLine(std::string_view reportTemplate, std::vector<TemplateItem> items) {
    std::string out;
    formatTemplateLine(reportTemplate, items, out);
    return out;
}

std::string describe(const TemplateItem& item) {
    if (const auto* i = std::get_if<long long>(&item)) return std::to_string(*i) + " (integer)";
    if (const auto* f = std::get_if<float>(&item)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.9g (real)", static_cast<double>(*f));
        return buffer;
    }
    return "text";
}

// Compares two lines column by column so that a failure names the column.
void expectSameLine(const std::string& actual, const std::string& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << "actual:   [" << actual << "]\n"
                                              << "expected: [" << expected << "]";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "column " << i + 1 << "\nactual:   [" << actual
                                          << "]\nexpected: [" << expected << "]";
    }
}

struct NumberCase {
    TemplateItem value;
    std::string_view field;
    std::string_view written;  // a middle dot stands for a space
};

// One number in one numeric field: input, field and exact text side by side.
const NumberCase numberCases[] = {
    // The classic examples.
    {0.5f, ".###", ".500"},
    {0.5f, "#.###", "0.500"},
    {0.5f, "##.###", "·0.500"},
    {0.3125f, ".###", ".313"},
    {0.0625f, ".###", ".063"},
    {0.0f, ".###", ".000"},
    {0LL, ".###", ".000"},
    {1LL, ".###", "%1.000"},
    {1.0f, ".###", "%1.000"},
    {1LL, "#.###", "1.000"},
    {1.0f, "#.###", "1.000"},
    {0LL, "####", "···0"},
    {1234LL, "####", "1234"},
    {32767LL, "####", "%32767"},
    {-5LL, "####", "··-5"},
    {-1000LL, "####", "%-1000"},
    {5.6666665f, "###.#", "··5.7"},
    {0LL, "##.###", "·0.000"},
    {0.0f, "##.###", "·0.000"},
    {100LL, "##.###", "%100.000"},
    {100.0f, "##.###", "%100.000"},

    // Halves go up (away from zero), never to the even digit.
    {0.125f, ".##", ".13"},
    {2.5f, "##", "·3"},
    {3.5f, "##", "·4"},
    {-2.5f, "###", "·-3"},
    {0.0625f, "#.##", "0.06"},  // 0.0625 to two decimals: the first dropped digit is 2
    {-0.0625f, "#.###", "-.063"},
    {-0.0625f, "##.###", "-0.063"},
    {-0.0625f, ".###", "%-.063"},

    // The exact stored single-precision value, 16 significant digits.
    // 0.9995f is stored as 0.99949997663497924..., so it rounds down; the smallest
    // real above it and 0.9999f reach 1 and overflow the ".###" field.
    {0.9995f, ".###", ".999"},
    {0.99950004f, ".###", "%1.000"},
    {0.9999f, ".###", "%1.000"},
    {0.9999f, "#.###", "1.000"},
    {1.0f / 3.0f, ".###", ".333"},
    {2.0f / 3.0f, ".###", ".667"},
    {90.0f / 162.0f, ".###", ".556"},
    {4.5f, "##.###", "·4.500"},
    {27.0f / (8.0f + 1.0f / 3.0f) * 9.0f, "##.###", "29.160"},

    // Minus zero prints without a sign; a negative value that rounds to zero keeps it.
    {-0.0f, ".###", ".000"},
    {-0.0f, "####", "···0"},
    {-0.0f, "##.###", "·0.000"},
    {-0.0002f, ".###", "%-.000"},
    {-0.0002f, "##.###", "-0.000"},
    {-0.0002f, "###.#", "·-0.0"},
    {-0.4f, "##", "-0"},

    // Overflow by one to four positions: "%" and the whole number.
    {-1LL, ".###", "%-1.000"},
    {10LL, "#.###", "%10.000"},
    {9.9996f, "#.###", "%10.000"},  // rounding itself makes the number wider
    {99999LL, "####", "%99999"},
    {-9999LL, "####", "%-9999"},
    {123456LL, "##", "%123456"},  // four positions missing: still whole
    {-32767LL, "##.###", "%-32767.000"},
    {1000.0f, "###.#", "%1000.0"},
    {-1000.25f, "###.#", "%-1000.3"},

    // Exponent form, integers and reals alike.
    {-32767LL, "#.###", "%-.328E+05"},
    {-32767.0f, "#.###", "%-.328E+05"},
    {123456789LL, "####", "%123E+06"},
    {123456789.0f, "####", "%123E+06"},
    {999999999LL, "####", "%100E+07"},  // the mantissa renormalised
    {1234567LL, "##", "%1E+06"},
    {1234567.0f, "##.###", "%1.235E+06"},
    {123456.79f, "#.###", "%.123E+06"},
    {-99999.0f, ".###", "%-.100E+06"},
    {1e10f, "####", "%100E+08"},
    {-123456LL, "#", "%-1E+05"},
    {3.4e38f, "###.#", "%34.0E+37"},

    // Integers beyond 16 bits: sums are held wide and never wrap.
    {40000LL, "####", "%40000"},
    {-40000LL, "######", "-40000"},
    {1234567890123LL, "####", "%123E+10"},
    {LLONG_MAX, "####", "%922E+16"},
    {LLONG_MIN, "####", "%-922E+16"},
    {LLONG_MAX, "##.###", "%9.223E+18"},

    // A field with a point and no decimals.
    {5LL, "##.", "·5."},
    {2.5f, "#.", "3."},
};

class ReportTemplateNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReportTemplateNumber, WritesTheNumberIntoItsField) {
    const NumberCase& c = GetParam();
    std::string out = formatLine(c.field, {c.value});
    EXPECT_EQ(out, spaces(c.written)) << describe(c.value) << " in \"" << c.field << "\"";
}

TEST_P(ReportTemplateNumber, DirectCallWritesTheSame) {
    const NumberCase& c = GetParam();
    std::size_t point = c.field.find('.');
    bool hasPoint = point != std::string_view::npos;
    int n = static_cast<int>(hasPoint ? point : c.field.size());
    int d = hasPoint ? static_cast<int>(c.field.size() - point - 1) : 0;
    std::string out = "prefix|";
    if (const auto* i = std::get_if<long long>(&c.value)) {
        formatIntegerField(*i, n, d, hasPoint, out);
    } else {
        formatRealField(std::get<float>(c.value), n, d, hasPoint, out);
    }
    EXPECT_EQ(out, "prefix|" + spaces(c.written))
        << describe(c.value) << " in \"" << c.field << "\"";
}

// Shown in test names and failures as the field and the expected text.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << '"' << c.field << "\" -> \"" << c.written << '"';
}

INSTANTIATE_TEST_SUITE_P(ReportTemplateTable, ReportTemplateNumber,
                         ::testing::ValuesIn(numberCases),
                         [](const ::testing::TestParamInfo<NumberCase>& paramInfo) {
                             return "case" + std::to_string(paramInfo.index);
                         });

TEST(ReportTemplateDecimal, WritesWhatTheFieldWritesWithoutPaddingAndWithALeadingZero) {
    for (const NumberCase& c : numberCases) {
        const auto* real = std::get_if<float>(&c.value);
        const std::size_t point = c.field.find('.');
        const std::string written = spaces(c.written);
        if (real == nullptr || point == std::string_view::npos ||
            written.find('%') != std::string::npos)
            continue;
        std::string expected = written.substr(written.find_first_not_of(' '));
        const std::size_t bare = expected.find('.');
        if (bare == 0 || (bare == 1 && expected[0] == '-')) expected.insert(bare, "0");
        if (expected.back() == '.') expected.pop_back();
        const int decimals = static_cast<int>(c.field.size() - point - 1);
        EXPECT_EQ(formatDecimal(static_cast<double>(*real), decimals), expected)
            << describe(c.value);
    }
    struct Case {
        double value;
        int decimals;
        std::string_view written;
    };
    const Case cases[] = {
        {2.675, 2, "2.68"},  // 2.67499999999999982... is 2.675000000000000 at 16 digits
        {9.9996, 3, "10.000"}, {0.00001, 3, "0.000"}, {-0.0002, 3, "-0.000"},
        {12345.0, 0, "12345"}, {4.5, 0, "5"},         {1.0 / 3.0 + 0.5, 3, "0.833"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDecimal(c.value, c.decimals), c.written) << c.value;
}

TEST(ReportTemplateNumberFit, LineKeepsTheTemplateWidthUnlessANumberOverflows) {
    // Every value from 0 to 9999 fits "####"; every one from -999 to -1 too.
    std::string out;
    for (long long v = -999; v <= 9999; ++v) {
        out.clear();
        formatIntegerField(v, 4, 0, false, out);
        ASSERT_EQ(out.size(), 4u) << v;
        ASSERT_EQ(std::stoll(out), v) << out;
    }
    // Every ".###" value short of 0.9995 fits, and agrees with printf rounding of the
    // 16-digit expansion on every thousandth.
    for (int k = 0; k < 1000; ++k) {
        float value = static_cast<float>(k) / 1000.0f;
        out.clear();
        formatRealField(value, 0, 3, true, out);
        char expected[16];
        std::snprintf(expected, sizeof expected, ".%03d", k);
        ASSERT_EQ(out, expected) << value;
    }
}

// Whole lines of the report's templates.

TEST(ReportTemplateLine, StandingsLine) {
    std::string line =
        formatLine("\\          \\ #### ####  .### #### ####  ####",
                   {std::string_view("Oakmont"), 90LL, 72LL, 90.0f / 162.0f, 701LL, 650LL, 12LL});
    expectSameLine(line, spaces("Oakmont·····|·|··90|·|··72|··|.556|·|·701|·|·650|··|··12"));
}

TEST(ReportTemplateLine, StandingsLineAboveOne) {
    std::string line =
        formatLine("\\          \\ #### #### #.### #### ####  ####",
                   {std::string_view("Unbeaten Cty"), 10LL, 0LL, 1.0f, 80LL, 20LL, 0LL});
    expectSameLine(line, spaces("Unbeaten·Cty|·|··10|·|···0|·|1.000|·|··80|·|··20|··|···0"));
}

TEST(ReportTemplateLine, BattingLineWithSixteenByteName) {
    std::string line =
        formatLine("\\              \\ #### #### #### ### ### ### ### ### ### ### ### ###  .###",
                   {std::string_view("Ramirez-Gonzalez"), 162LL, 612LL, 101LL, 186LL, 38LL, 3LL,
                    45LL, 120LL, 80LL, 95LL, 21LL, 9LL, 186.0f / 612.0f});
    expectSameLine(line, spaces("Ramirez-Gonzalez|·|·162|·|·612|·|·101|·|186|·|·38|·|··3|·|·45"
                                "|·|120|·|·80|·|·95|·|·21|·|··9|··|.304"));
    EXPECT_EQ(line.size(), 73u);
}

TEST(ReportTemplateLine, PitchingLine) {
    std::string line =
        formatLine("\\              \\ ## ## ## ###.# #### #### #### #### #### ##.###",
                   {std::string_view("Smith, Al"), 33LL, 18LL, 9LL, 215.0f + 2.0f / 3.0f, 198LL,
                    80LL, 72LL, 61LL, 190LL, 72.0f / (215.0f + 2.0f / 3.0f) * 9.0f});
    expectSameLine(line, spaces("Smith,·Al·······|·|33|·|18|·|·9|·|215.7|·|·198|·|··80|·|··72"
                                "|·|··61|·|·190|·|·3.005"));
    EXPECT_EQ(line.size(), 63u);
}

TEST(ReportTemplateLine, LeaderRowNumberFollowsTextWithNoSpace) {
    // 12 bytes of team, 16 of player: the 28-byte key.
    std::string_view left = "Oakmont     Ramirez-Gonzalez";
    std::string_view right = "Harbor City Smith, Al        ";  // 29 bytes: one is cut
    std::string line =
        formatLine("\\                          \\##.###   \\                          \\ ####",
                   {left, 12.3456f, right, 245LL});
    ASSERT_EQ(line.size(), 70u);
    expectSameLine(line, spaces("Oakmont·····Ramirez-Gonzalez|12.346|···|"
                                "Harbor·City·Smith,·Al·······|·|·245"));
    EXPECT_EQ(line[27], 'z');  // the key's last byte
    EXPECT_EQ(line[28], '1');  // the number's first digit, right after it
    // A number that does not fill the field leaves its padding as the separator.
    std::string padded =
        formatLine("\\                          \\##.###   \\                          \\ ####",
                   {left, 2.5f, right, 7LL});
    expectSameLine(padded, spaces("Oakmont·····Ramirez-Gonzalez|·2.500|···|"
                                  "Harbor·City·Smith,·Al·······|·|···7"));
}

TEST(ReportTemplateLine, LeaderRowsOfTheOtherTemplates) {
    std::string_view key = "Oakmont     Ramirez-Gonzalez";
    expectSameLine(
        formatLine("\\                          \\  .###   \\                          \\ ####",
                   {key, 0.3125f, key, 120LL}),
        spaces("Oakmont·····Ramirez-Gonzalez|··|.313|···|Oakmont·····Ramirez-Gonzalez|·|·120"));
    expectSameLine(
        formatLine("\\                          \\ #.###   \\                          \\ ####",
                   {key, 1.0f, key, 9LL}),
        spaces("Oakmont·····Ramirez-Gonzalez|·|1.000|···|Oakmont·····Ramirez-Gonzalez|·|···9"));
    expectSameLine(
        formatLine("\\                          \\ ###.#   \\                          \\ ####",
                   {key, 215.0f + 2.0f / 3.0f, key, 21LL}),
        spaces("Oakmont·····Ramirez-Gonzalez|·|215.7|···|Oakmont·····Ramirez-Gonzalez|·|··21"));
    expectSameLine(formatLine("\\                          \\  ####", {key, 45LL}),
                   spaces("Oakmont·····Ramirez-Gonzalez|··|··45"));
}

TEST(ReportTemplateLine, OverflowGrowsTheLine) {
    std::string line =
        formatLine("\\          \\ #### ####  .### #### ####  ####",
                   {std::string_view("Damaged"), 32767LL, -5LL, 1.0f, 0LL, -32767LL, 1LL});
    expectSameLine(line, spaces("Damaged·····|·|%32767|·|··-5|··|%1.000|·|···0|·|%-32767|··|···1"));
}

// Text fields.

TEST(ReportTemplateText, LongerItemIsCutShorterIsPadded) {
    EXPECT_EQ(formatLine("\\  \\", {std::string_view("ABCDEFGH")}), "ABCD");
    EXPECT_EQ(formatLine("\\  \\", {std::string_view("AB")}), "AB  ");
    EXPECT_EQ(formatLine("\\  \\", {std::string_view("ABCD")}), "ABCD");
    EXPECT_EQ(formatLine("\\  \\", {std::string_view("")}), "    ");
    EXPECT_EQ(formatLine("\\\\", {std::string_view("XYZ")}), "XY");  // k = 0: 2 wide
    EXPECT_EQ(formatLine("\\          \\", {std::string_view("Oakmont")}), "Oakmont     ");
}

TEST(ReportTemplateText, BytesPassThroughUnchanged) {
    const char raw[] = {'J', '\0', 'o', '\xE9', '\xFF', '\x01', '\r', 'z'};
    std::string_view name(raw, sizeof raw);
    std::string line = formatLine("\\        \\|", {name});
    std::string expected(raw, sizeof raw);
    expected += "  |";
    ASSERT_EQ(line.size(), 11u);
    EXPECT_EQ(line, expected);
    EXPECT_EQ(line[1], '\0');
    EXPECT_EQ(static_cast<unsigned char>(line[3]), 0xE9);
    // Cut inside the bytes: the NUL and 0xE9 still count as one character each.
    EXPECT_EQ(formatLine("\\  \\", {name}), std::string(raw, 4));
}

// Literals and the item count.

TEST(ReportTemplateLiterals, CopiedAroundAndAfterTheFields) {
    EXPECT_EQ(formatLine("W: ####, L: ####.", {5LL, 7LL}), "W:    5, L:    7.");
    EXPECT_EQ(formatLine("no fields", {}), "no fields");
    EXPECT_EQ(formatLine("", {}), "");
    EXPECT_EQ(formatLine("a\\b ####", {3LL}), "a\\b    3");  // a lone backslash is literal
    EXPECT_EQ(formatLine("end. ##", {3LL}), "end.  3");      // a point without "#" is literal
}

TEST(ReportTemplateLiterals, AppendsToWhatIsThere) {
    std::string out = "before|";
    std::vector<TemplateItem> items = {std::string_view("A"), 1LL};
    formatTemplateLine("\\ \\ ##", items, out);
    EXPECT_EQ(out, "before|A    1");
}

// The fields of a template are found once and kept: a template whose bytes change in the
// same buffer, and more templates than are kept, are each read as they are now.
TEST(ReportTemplateLiterals, ATemplateIsReadAsItIsEachTime) {
    std::string reused = "A: ###, B: ###";
    EXPECT_EQ(formatLine(reused, {1LL, 2LL}), "A:   1, B:   2");
    reused = "A: #.#, B: ###";  // the same buffer and size, other fields
    EXPECT_EQ(formatLine(reused, {1.5f, 2LL}), "A: 1.5, B:   2");
    reused = "A: \\ \\ B: ###";
    EXPECT_EQ(formatLine(reused, {std::string_view("xyz"), 2LL}), "A: xyz B:   2");
    for (int round = 0; round < 3; ++round) {
        for (int width = 1; width <= 12; ++width) {
            const std::string many = std::string(static_cast<std::size_t>(width), '#') + "|";
            EXPECT_EQ(formatLine(many, {7LL}),
                      std::string(static_cast<std::size_t>(width) - 1, ' ') + "7|")
                << width;
        }
    }
}

TEST(ReportTemplateErrors, WrongKindOrCountThrowsAndLeavesOutUnchanged) {
    auto expectThrow = [](std::string_view t, std::vector<TemplateItem> items) {
        std::string out = "kept";
        EXPECT_THROW(formatTemplateLine(t, items, out), std::invalid_argument) << t;
        EXPECT_EQ(out, "kept") << t;
    };
    expectThrow("####", {std::string_view("text")});
    expectThrow("\\  \\", {5LL});
    expectThrow("\\  \\", {1.5f});
    expectThrow("#### ####", {5LL});
    expectThrow("####", {5LL, 6LL});
    expectThrow("no fields", {5LL});
    expectThrow("\\  \\ ####", {});
}

}  // namespace
}  // namespace boxtally
