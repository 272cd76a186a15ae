/*
 * Turns stored names and season counts into the text of report fields. A name is cut at its
 * trailing blanks and zero bytes and converted from code page 437, while text from elsewhere is
 * repaired into well-formed UTF-8 one sequence at a time. Standings values and the batting and
 * pitching rates are computed in long long from the counts. Each rate passes through rate(), which
 * yields nothing when its divisor is zero, so a caller can leave that field empty.
 */
#include "reports/export_fields.h"

#include <cstdlib>

#include "platform/code_page_437.h"
#include "reports/report_template.h"

namespace boxtally {

namespace {

// numerator / denominator rounded to `decimals` places as a report field rounds; one
// division of whole numbers, so a value halfway between two results goes up.
std::optional<std::string> rate(long long numerator, long long denominator, int decimals) {
    // Zero at bats or zero outs leave the rate without a value instead of dividing by zero.
    if (denominator == 0) return std::nullopt;
    return formatDecimal(static_cast<double>(numerator) / static_cast<double>(denominator),
                         decimals);
}

// The length of the valid UTF-8 sequence at the start of text, or 0.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // An ASCII byte is a complete sequence by itself.
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms. Stray continuation bytes 0x80
    // to 0xBF and leads from 0xF5 up all fall to the final branch and return 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, so the caller replaces only its
    // lead byte.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::string exportName(std::span<const std::uint8_t> bytes) {
    // Trailing blanks and zero bytes are the padding of a fixed-width field; leading blanks are
    // kept.
    std::size_t length = bytes.size();
    while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == 0)) --length;
    return cp437ToUtf8(bytes.first(length));
}

std::string teamNameOf(const PlayerKey& key) {
    return exportName(std::span(key).first(teamNameLength));
}

std::string playerNameOf(const PlayerKey& key) {
    return exportName(std::span(key).subspan(teamNameLength, playerNameLength));
}

std::string wellFormedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        // Only one byte is skipped, so a valid sequence right after a bad byte is still copied:
        // bytes E2 41 give U+FFFD then "A".
        if (length == 0) {
            out += "\uFFFD";
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

std::string gamesBehind(const TeamLine& first, const TeamLine& team) {
    // Each win the leader has more, and each loss it has fewer, is one half game. For a leader at
    // 10-4 and a team at 8-5, (10-8)+(5-4) = 3 halves, written "1.5".
    const long long halves = (first.wins - team.wins) + (team.losses - first.losses);
    std::string text = halves < 0 ? "-" : "";
    text += std::to_string(std::llabs(halves) / 2);
    if (halves % 2 != 0) text += ".5";
    return text;
}

std::string percentage(const TeamLine& team) {
    return formatDecimal(static_cast<double>(team.pct), 3);
}

BattingRates battingRates(const BattingRow& row) {
    using C = BatterRecord::Count;
    const auto& n = row.counts;
    const long long totalBases =
        n[C::hits] + n[C::doubles] + 2 * n[C::triples] + 3 * n[C::homeRuns];
    const long long onBase = n[C::hits] + n[C::walks];
    // Plate appearances here are only at bats plus walks.
    const long long plateAppearances = n[C::atBats] + n[C::walks];
    BattingRates rates;
    // The average the report printed, so that the two never disagree.
    if (n[C::atBats] != 0) rates.average = formatDecimal(static_cast<double>(row.average), 3);
    rates.onBase = rate(onBase, plateAppearances, 3);
    rates.slugging = rate(totalBases, n[C::atBats], 3);
    // obp + slg as one fraction, so that the sum is rounded once.
    rates.onBasePlusSlugging = rate(onBase * n[C::atBats] + totalBases * plateAppearances,
                                    plateAppearances * n[C::atBats], 3);
    return rates;
}

long long outsOf(const PitchingRow& row) {
    // Innings are stored as whole innings plus extra outs, so 38 and 2 give 116 outs.
    return 3 * row.inningsWhole + row.inningsThirds;
}

std::string inningsNotation(long long outs) {
    // The sign is written once and the magnitude is split, so -4 outs give "-1.1" rather than a
    // sign on each part.
    const long long magnitude = std::llabs(outs);
    return (outs < 0 ? "-" : "") + std::to_string(magnitude / 3) + "." +
           std::to_string(magnitude % 3);
}

PitchingRates pitchingRates(const PitchingRow& row) {
    const long long outs = outsOf(row);
    // The per-nine rates scale by 27 outs and WHIP by 3 outs per inning, all to 2 decimals. For
    // example, 10 earned runs over 90 outs give 270/90, "3.00".
    return {rate(27 * row.earnedRuns, outs, 2), rate(3 * (row.walks + row.hits), outs, 2),
            rate(27 * row.strikeOuts, outs, 2), rate(27 * row.walks, outs, 2)};
}

std::string withoutLeadingZero(const std::string& rate) {
    // Only a leading "0." loses its zero, so "0.313" becomes ".313".
    return rate.starts_with("0.") ? rate.substr(1) : rate;
}

}  // namespace boxtally
