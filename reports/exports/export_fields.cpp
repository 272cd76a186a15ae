/*
 * Produces the exports' field values as text from stored names and season sums. Names are trimmed
 * and converted from code page 437, and text from elsewhere is repaired to well-formed UTF-8. Each
 * count is widened to WideInt before it is added to or multiplied, so sums and small multiples of
 * the totals are worked in 128 bits. Rates go through exactRate or exactRateSum, which round each
 * quotient once and give nothing for a zero divisor.
 */
#include "reports/exports/export_fields.h"

#include "platform/code_page_437.h"

namespace boxtally {

namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // Leads 0xC0, 0xC1, those from 0xF5 up, and stray continuation bytes all reach the last branch
    // and return 0.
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
    // A sequence truncated by the end of the text is invalid.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::string exportName(std::span<const std::uint8_t> bytes) {
    // Only trailing padding is removed; a name of blanks alone becomes "".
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
    // Widening before subtracting keeps the difference exact for any stored counts.
    const WideInt halves =
        (WideInt(first.wins) - team.wins) + (WideInt(team.losses) - first.losses);
    // Division truncates toward zero, so -3 halves give "-1" and then ".5". But -1 halves give
    // "0", which carries no sign of its own.
    std::string text = wideText(halves / 2);
    if (halves == -1) text.insert(0, "-");  // -0.5: the half alone carries the sign
    if (halves % 2 != 0) text += ".5";
    return text;
}

std::optional<std::string> percentage(const TeamLine& team) {
    // A team without decisions has no percentage, because wins plus losses is the divisor.
    return exactRate(team.wins, WideInt(team.wins) + team.losses, 3);
}

std::string runDifferential(const TeamLine& team) {
    return wideText(WideInt(team.runs) - team.runsAllowed);
}

BattingRates battingRates(const BattingTotals& n) {
    using C = BatterRecord::Count;
    const WideInt hits = n[C::hits], atBats = n[C::atBats];
    const WideInt totalBases =
        hits + n[C::doubles] + 2 * WideInt(n[C::triples]) + 3 * WideInt(n[C::homeRuns]);
    const WideInt onBase = hits + n[C::walks];
    const WideInt plateAppearances = atBats + n[C::walks];
    // ops passes both fractions to exactRateSum, so obp and slg are added exactly and rounded once
    // instead of adding two rounded values.
    return {exactRate(hits, atBats, 3), exactRate(onBase, plateAppearances, 3),
            exactRate(totalBases, atBats, 3),
            exactRateSum(onBase, plateAppearances, totalBases, atBats, 3)};
}

WideInt outsOf(const PitchingTotals& totals) {
    return 3 * WideInt(totals.inningsWhole) + totals.inningsThirds;
}

std::string inningsNotation(WideInt outs) {
    const WideInt magnitude = outs < 0 ? -outs : outs;
    // The sign goes in front of the whole notation: -4 outs are "-1.1".
    return (outs < 0 ? "-" : "") + wideText(magnitude / 3) + "." + wideText(magnitude % 3);
}

PitchingRates pitchingRates(const PitchingTotals& totals) {
    const WideInt outs = outsOf(totals);
    // 27 outs are nine innings. For example, 12 strikeouts over 54 outs give 324/54, "6.00".
    return {exactRate(27 * WideInt(totals.earnedRuns), outs, 2),
            exactRate(3 * (WideInt(totals.walks) + totals.hits), outs, 2),
            exactRate(27 * WideInt(totals.strikeOuts), outs, 2),
            exactRate(27 * WideInt(totals.walks), outs, 2)};
}

std::string withoutLeadingZero(const std::string& rate) {
    return rate.starts_with("0.") ? rate.substr(1) : rate;
}

}  // namespace boxtally
