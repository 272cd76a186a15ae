// The line template language of the report: walks a template, copies its literal
// characters and writes text and numeric items into their fields. Appends into the caller's string;
// no heap use per field.
#include "reports/report_template.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace boxtally {
namespace {

// A magnitude as significant decimal digits: value = d0.d1d2... x 10^exponent.
// No digits at all means zero. Digits past `count` are zeros.
struct DecimalDigits {
    char digits[24];  // '0'..'9'; 16 for a real, up to 20 for a 64-bit integer
    int count = 0;
    int exponent = 0;
};

DecimalDigits integerDigits(unsigned long long magnitude) {
    DecimalDigits dec;
    if (magnitude == 0) return dec;
    auto result = std::to_chars(dec.digits, dec.digits + sizeof dec.digits, magnitude);
    dec.count = static_cast<int>(result.ptr - dec.digits);
    dec.exponent = dec.count - 1;
    return dec;
}

// The exact stored value of a finite, non-zero real, written with 16 significant
// digits correctly rounded, as printf("%.15e") does.
DecimalDigits realDigits(double magnitude) {
    DecimalDigits dec;
    char buffer[40];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 15);
    // "d.ddddddddddddddde+XX"
    const char* p = buffer;
    dec.digits[0] = *p++;
    ++p;  // the point
    int count = 1;
    while (p < result.ptr && *p != 'e') dec.digits[count++] = *p++;
    dec.count = count;
    ++p;  // 'e'
    bool negativeExponent = *p == '-';
    ++p;
    int exponent = 0;
    while (p < result.ptr) exponent = exponent * 10 + (*p++ - '0');
    dec.exponent = negativeExponent ? -exponent : exponent;
    return dec;
}

// Keeps the first `keep` significant digits, rounding half away from zero on the
// first dropped digit; a carry out of the top digit gives "1" one place higher.
void roundToSignificant(DecimalDigits& dec, int keep) {
    if (dec.count == 0 || keep >= dec.count) return;
    if (keep < 0) {
        dec.count = 0;
        return;
    }
    bool up = dec.digits[keep] >= '5';
    dec.count = keep;
    if (!up) {
        if (keep == 0) dec.count = 0;
        return;
    }
    int i = keep - 1;
    while (i >= 0 && dec.digits[i] == '9') dec.digits[i--] = '0';
    if (i >= 0) {
        ++dec.digits[i];
    } else {  // all nines (or nothing kept): the next power of ten
        dec.digits[0] = '1';
        dec.count = 1;
        ++dec.exponent;
    }
}

char digitAt(const DecimalDigits& dec, int index) {
    return index >= 0 && index < dec.count ? dec.digits[index] : '0';
}

// The exponent form: sign, max(n - 1, 0) integer digits, the point and d
// decimals when the field has one, "E", the exponent's sign and at least two digits.
void appendExponentForm(DecimalDigits dec, bool negative, int n, int d, bool hasPoint,
                        std::string& out) {
    int leading = n > 1 ? n - 1 : 0;
    // A field of one position and no point would leave no digit at all: keep one.
    if (leading + d == 0) leading = 1;
    roundToSignificant(dec, leading + d);
    int exponent = dec.exponent + 1 - leading;

    // A rare form (damaged files only): written a character at a time, so that a
    // field of any width fits.
    out.push_back('%');
    if (negative) out.push_back('-');
    for (int i = 0; i < leading; ++i) out.push_back(digitAt(dec, i));
    if (hasPoint) out.push_back('.');
    for (int i = 0; i < d; ++i) out.push_back(digitAt(dec, leading + i));

    char buffer[16];
    char* p = buffer;
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *p++ = '0';
    p = std::to_chars(p, buffer + sizeof buffer, magnitude).ptr;
    out.append(buffer, static_cast<std::size_t>(p - buffer));
}

// Rounding, fitting and the overflow forms of a number given as its digits. The
// field's text is sized first and written in place: one growth of `out` per field.
void appendNumber(const DecimalDigits& exact, bool negative, int n, int d, bool hasPoint,
                  std::string& out) {
    if (!hasPoint) d = 0;
    DecimalDigits dec = exact;
    roundToSignificant(dec, dec.exponent + d + 1);  // to d decimals
    const int m = (dec.count == 0 || dec.exponent < 0) ? 0 : dec.exponent + 1;
    const int needed = m + (negative ? 1 : 0);
    const bool fits = needed <= n;
    if (!fits && needed - n > 4) {
        appendExponentForm(exact, negative, n, d, hasPoint, out);
        return;
    }

    const int pointPart = hasPoint ? 1 + d : 0;
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>((fits ? n : 1 + needed) + pointPart));
    char* p = out.data() + at;
    if (fits) {
        const bool leadingZero = m == 0 && needed < n;
        for (int i = n - needed - (leadingZero ? 1 : 0); i > 0; --i) *p++ = ' ';
        if (negative) *p++ = '-';
        if (leadingZero) *p++ = '0';
    } else {
        *p++ = '%';
        if (negative) *p++ = '-';
    }
    // Integer digits: places m-1 .. 0 are digit indexes exponent-(m-1) .. exponent.
    for (int place = m - 1; place >= 0; --place) *p++ = digitAt(dec, dec.exponent - place);
    if (hasPoint) {
        *p++ = '.';
        for (int place = 1; place <= d; ++place) *p++ = digitAt(dec, dec.exponent + place);
    }
}

struct Field {
    enum class Kind { none, text, number };
    Kind kind = Kind::none;
    std::size_t start = 0;  // first character of the field
    std::size_t end = 0;    // one past its last character
    int n = 0;
    int d = 0;
    bool hasPoint = false;
};

std::size_t countHashes(std::string_view t, std::size_t i) {
    std::size_t j = i;
    while (j < t.size() && t[j] == '#') ++j;
    return j - i;
}

// The next field at or after position `from`, or Kind::none when there is none.
Field nextField(std::string_view t, std::size_t from) {
    for (std::size_t i = from; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\\') {
            std::size_t j = i + 1;
            while (j < t.size() && t[j] == ' ') ++j;
            if (j < t.size() && t[j] == '\\') {
                Field f;
                f.kind = Field::Kind::text;
                f.start = i;
                f.end = j + 1;
                return f;
            }
            // A backslash that opens no text field is a literal character.
        } else if (c == '#' || (c == '.' && i + 1 < t.size() && t[i + 1] == '#')) {
            Field f;
            f.kind = Field::Kind::number;
            f.start = i;
            std::size_t j = i + countHashes(t, i);
            f.n = static_cast<int>(j - i);
            if (j < t.size() && t[j] == '.') {
                f.hasPoint = true;
                std::size_t decimals = countHashes(t, j + 1);
                f.d = static_cast<int>(decimals);
                j += 1 + decimals;
            }
            f.end = j;
            return f;
        }
    }
    return Field{};
}

// The fields of a template, found once and kept: the sections write every line of a
// kind from the same few templates, and walking the template again for each line was a
// fifth of all the instructions of a season of a million players (callgrind). The
// template is compared whole, so a template built in a reused buffer is never mistaken
// for another.
const std::vector<Field>& fieldsOf(std::string_view reportTemplate) {
    struct Parsed {
        bool filled = false;
        std::string text;
        std::vector<Field> fields;
    };
    thread_local std::array<Parsed, 8> parsed;
    thread_local std::size_t nextSlot = 0;
    for (const Parsed& known : parsed)
        if (known.filled && known.text == reportTemplate) return known.fields;
    Parsed& slot = parsed[nextSlot++ % parsed.size()];
    slot.filled = true;
    slot.text.assign(reportTemplate);
    slot.fields.clear();
    for (Field field = nextField(reportTemplate, 0); field.kind != Field::Kind::none;
         field = nextField(reportTemplate, field.end))
        slot.fields.push_back(field);
    return slot.fields;
}

void appendText(std::string_view text, std::size_t width, std::string& out) {
    if (text.size() >= width) {
        out.append(text.data(), width);
    } else {
        out.append(text.data(), text.size());
        out.append(width - text.size(), ' ');
    }
}

}  // namespace

void formatIntegerField(long long value, int n, int d, bool hasPoint, std::string& out) {
    if (!hasPoint) {
        // The usual case, a whole number that fits its field without a point: the
        // digits (and sign) right-aligned, as the general rules give them.
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        const int length = static_cast<int>(written.ptr - digits);
        if (length <= n) {
            out.append(static_cast<std::size_t>(n - length), ' ');
            out.append(digits, static_cast<std::size_t>(length));
            return;
        }
    }
    bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    appendNumber(integerDigits(magnitude), negative, n, d, hasPoint, out);
}

void formatRealField(float value, int n, int d, bool hasPoint, std::string& out) {
    if (std::isnan(value) || std::isinf(value)) {
        // Never produced by the program's arithmetic; written as an overflow.
        out.append(std::isnan(value) ? "%NAN" : (value < 0 ? "%-INF" : "%INF"));
        return;
    }
    bool negative = value < 0;  // minus zero is not negative: it prints without a sign
    DecimalDigits dec;
    if (value != 0) dec = realDigits(std::fabs(static_cast<double>(value)));
    appendNumber(dec, negative, n, d, hasPoint, out);
}

std::string formatDecimal(double value, int decimals) {
    const bool negative = value < 0;
    DecimalDigits dec;
    if (value != 0) dec = realDigits(std::fabs(value));
    // Room for every integer digit, a carry of the rounding and the sign: the field never
    // overflows, and the blanks in front of the number are dropped.
    const int width = std::max(dec.exponent + 2, 1) + (negative ? 1 : 0);
    std::string out;
    appendNumber(dec, negative, width, decimals, decimals > 0, out);
    out.erase(0, out.find_first_not_of(' '));
    return out;
}

void formatTemplateLine(std::string_view reportTemplate, std::span<const TemplateItem> items,
                        std::string& out) {
    const std::size_t originalSize = out.size();
    const std::vector<Field>& fields = fieldsOf(reportTemplate);
    std::size_t pos = 0;
    std::size_t next = 0;
    try {
        for (const TemplateItem& item : items) {
            if (next == fields.size())
                throw std::invalid_argument("report template: more items than fields");
            const Field& field = fields[next++];
            out.append(reportTemplate.data() + pos, field.start - pos);
            if (field.kind == Field::Kind::text) {
                const auto* text = std::get_if<std::string_view>(&item);
                if (text == nullptr)
                    throw std::invalid_argument("report template: a number for a text field");
                appendText(*text, field.end - field.start, out);
            } else if (const auto* integer = std::get_if<long long>(&item)) {
                formatIntegerField(*integer, field.n, field.d, field.hasPoint, out);
            } else if (const auto* real = std::get_if<float>(&item)) {
                formatRealField(*real, field.n, field.d, field.hasPoint, out);
            } else {
                throw std::invalid_argument("report template: a text for a numeric field");
            }
            pos = field.end;
        }
        if (next < fields.size())
            throw std::invalid_argument("report template: fewer items than fields");
        out.append(reportTemplate.data() + pos, reportTemplate.size() - pos);
    } catch (...) {
        out.resize(originalSize);
        throw;
    }
}

}  // namespace boxtally
