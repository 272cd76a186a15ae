// The site's charts as inline SVG, made when the site is built: nothing to load and no
// script to run. Colours come from the theme's style sheet through classes (series s1 to
// s8, pos and neg bars), so that they follow dark mode and print; lines are also told
// apart by their dash patterns and labelled at their ends, and both axes have ticks and
// labels. Each chart is an image with a title and a description; the page gives its data
// as a table beside it.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace boxtally::site {

// What every chart is called by: its id (unique on the page; the title's and the
// description's ids start with it), title and description.
struct ChartText {
    std::string id, title, description;
};

// One team's line of the standings race.
struct RaceLine {
    std::string label;    // at the line's end: the team's code or name
    std::string results;  // 'W' and 'L' game by game (anything else counts as neither)
};

// Games above .500 by game number, a line a team.
std::string standingsRaceChart(const ChartText& text, std::span<const RaceLine> lines);

struct Bar {
    std::string label;
    long long value = 0;
};

// Run differential: a horizontal bar a team, largest first as given, right of zero for
// more runs scored than allowed.
std::string differentialChart(const ChartText& text, std::span<const Bar> bars);

struct SparkPoint {
    std::string label;            // the season
    std::optional<double> value;  // none: a gap in the line
    std::string shown;            // the value as the page writes it
};

// A small line of a career, a point a season; averages: the values are written as batting
// averages are (".850").
std::string careerChart(const ChartText& text, std::span<const SparkPoint> points, bool averages);

// Ticks for an axis over [low, high]: the step of 1, 2 or 5 times a power of ten nearest
// to giving `count` of them, and the range widened to whole steps.
struct AxisTicks {
    double low = 0, high = 1, step = 1;
};
AxisTicks axisTicks(double low, double high, int count);

}  // namespace boxtally::site
