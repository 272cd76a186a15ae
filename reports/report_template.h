// The line template language of the report: text fields (\  \), numeric fields
// (##.###) and literal characters, laid out into one line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace boxtally {

// One item of a template line: a text, an integer or a single-precision real.
using TemplateItem = std::variant<std::string_view, long long, float>;

// Appends one line laid out by the template (without the line end) to out.
// Every numeric field takes an integer or a real, every text field a text.
void formatTemplateLine(std::string_view reportTemplate, std::span<const TemplateItem> items,
                        std::string& out);

// One number written into a numeric field of n integer positions and d decimals
// (hasPoint false for a field without a point), the overflow forms included.
void formatIntegerField(long long value, int n, int d, bool hasPoint, std::string& out);
void formatRealField(float value, int n, int d, bool hasPoint, std::string& out);

// A finite number rounded to `decimals` places as a numeric field rounds it, without the
// field's padding and with a 0 before a point that would start it: the average 5/16 held
// as a single-precision real is "0.313" where ".###" prints ".313". No point for 0 places.
std::string formatDecimal(double value, int decimals);

}  // namespace boxtally
