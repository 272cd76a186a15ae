#include "reports/season_summary.h"

namespace boxtally {

namespace {
// A leader table's title line: the left list's title in columns 1 to 34, the right
// list's from column 38.
constexpr std::size_t leftTitleWidth = 34;
constexpr std::size_t rightTitleStart = 37;
}  // namespace

std::string SeasonSummary::leaderTitle(std::string_view titleLine, TitleHalf half) {
    std::string_view text = half == TitleHalf::left
                                ? titleLine.substr(0, leftTitleWidth)
                                : titleLine.substr(std::min(rightTitleStart, titleLine.size()));
    text = text.substr(0, text.find('='));
    std::string title;
    for (char c : text) {
        if (c == ' ' && (title.empty() || title.back() == ' ')) continue;
        title.push_back(c);
    }
    if (!title.empty() && title.back() == ' ') title.pop_back();
    return title;
}

}  // namespace boxtally
