/*
 * Builds each chart as one SVG string. An Svg object gathers elements in the order they are
 * written, so later ones paint over earlier ones, and done closes the root. Each chart fixes a
 * Frame of margins and gets tick steps from axisTicks for its ranges. It then maps data to pixels
 * with its own x and y lambdas over the frame's plot area, and leftAxis draws the value grid for
 * the race and career charts. Series take their class and dash pattern by index, cycling after
 * eight.
 */
#include "site/svg_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "reports/exports/export_fields.h"
#include "reports/exports/html_page.h"

namespace boxtally::site {

namespace {

// Dash patterns of the lines, in the order of the series: a line keeps its pattern on
// paper and for a reader who cannot tell the colours apart.
constexpr const char* dashes[] = {"", "9 4", "2 3", "12 3 3 3", "5 2", "1 4", "14 5 5 5", "6 6"};
// Must equal the length of dashes, since series indices are taken modulo it for both the pattern
// and the class.
constexpr int seriesCount = 8;

// A coordinate: at most one decimal, no trailing ".0".
std::string at(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string out(text);
    if (out.ends_with(".0")) out.resize(out.size() - 2);
    // A value just below zero, such as -0.04, prints as "-0.0", which the step above cuts to "-0".
    if (out == "-0") out = "0";
    return out;
}

// averages: written as batting averages are, ".850".
std::string tickLabel(double value, double step, bool averages = false) {
    if (step >= 1 && !averages) return at(std::round(value));
    char text[32];
    // Gives enough decimals to tell steps apart: a step of 0.2 gets one, 0.05 gets two and 0.005
    // gets three. Averages always get three.
    const int decimals = averages ? 3 : step >= 0.1 ? 1 : step >= 0.01 ? 2 : 3;
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return averages ? withoutLeadingZero(text) : text;
}

// A plot area inside the image, and the scales of its axes.
struct Frame {
    double width, height, left, right, top, bottom;
    double plotWidth() const { return width - left - right; }
    double plotHeight() const { return height - top - bottom; }
};

class Svg {
public:
    // aria-labelledby names the title and desc elements by ids built from text.id. All four texts
    // go through htmlText.
    Svg(const ChartText& text, const char* kind, double width, double height) {
        out_ = "<svg class=\"chart " + std::string(kind) + "\" viewBox=\"0 0 " + at(width) + " " +
               at(height) + "\" role=\"img\" aria-labelledby=\"" + htmlText(text.id) + "-title " +
               htmlText(text.id) + "-desc\">\n<title id=\"" + htmlText(text.id) + "-title\">" +
               htmlText(text.title) + "</title>\n<desc id=\"" + htmlText(text.id) + "-desc\">" +
               htmlText(text.description) + "</desc>\n";
    }
    void line(double x1, double y1, double x2, double y2, const char* cls) {
        out_ += "<line class=\"" + std::string(cls) + "\" x1=\"" + at(x1) + "\" y1=\"" + at(y1) +
                "\" x2=\"" + at(x2) + "\" y2=\"" + at(y2) + "\"/>\n";
    }
    void text(double x, double y, const char* anchor, const char* cls, const std::string& words) {
        out_ += "<text class=\"" + std::string(cls) + "\" x=\"" + at(x) + "\" y=\"" + at(y) +
                "\" text-anchor=\"" + anchor + "\">" + htmlText(words) + "</text>\n";
    }
    // Appends markup as given, without escaping; callers pass any text through htmlText first.
    void raw(const std::string& markup) { out_ += markup; }
    std::string done() { return out_ + "</svg>"; }

private:
    std::string out_;
};

// The value axis on the left: a grid line, a tick and a label for each step.
void leftAxis(Svg& svg, const Frame& frame, const AxisTicks& ticks, const std::string& title,
              bool averages = false) {
    const auto y = [&](double v) {
        // ticks.high maps to frame.top and ticks.low to the plot's bottom edge, so larger values
        // sit higher.
        return frame.top + (ticks.high - v) / (ticks.high - ticks.low) * frame.plotHeight();
    };
    // The half-step slack keeps the last tick when repeated addition lands just above ticks.high.
    // Values within a thousandth of a step of zero are snapped to 0, so the zero line gets its
    // class and label.
    for (double v = ticks.low; v <= ticks.high + ticks.step / 2; v += ticks.step) {
        const double value = std::abs(v) < ticks.step / 1000 ? 0 : v;
        svg.line(frame.left, y(value), frame.width - frame.right, y(value),
                 value == 0 ? "zero" : "grid");
        svg.line(frame.left - 4, y(value), frame.left, y(value), "tick");
        svg.text(frame.left - 7, y(value) + 4, "end", "tick-label",
                 tickLabel(value, ticks.step, averages));
    }
    svg.line(frame.left, frame.top, frame.left, frame.height - frame.bottom, "axis");
    svg.raw("<text class=\"axis-title\" transform=\"translate(12 " +
            at(frame.top + frame.plotHeight() / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
            htmlText(title) + "</text>\n");
}

// Moves labels apart (at least `gap`), keeping them between top and bottom.
std::vector<double> spreadLabels(std::vector<double> ys, double gap, double top, double bottom) {
    std::vector<std::size_t> order(ys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // order holds indices sorted by position, top first; the sort is stable, so equal positions
    // keep their input order. The first pass then pushes each label at least gap below the one
    // above it. The second, from the bottom, pulls them back under bottom. The last, from the top,
    // keeps them below top, and it wins when there is not room for all of them.
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return ys[a] < ys[b]; });
    for (std::size_t k = 1; k < order.size(); ++k)
        ys[order[k]] = std::max(ys[order[k]], ys[order[k - 1]] + gap);
    for (std::size_t k = order.size(); k-- > 0;) {
        // Example with gap 14 and bottom 120: positions 100, 105 and 108 become 100, 114 and 128
        // after the first pass, then 92, 106 and 120 here.
        const double limit = k + 1 == order.size() ? bottom : ys[order[k + 1]] - gap;
        ys[order[k]] = std::min(ys[order[k]], limit);
    }
    for (std::size_t k = 0; k < order.size(); ++k)
        ys[order[k]] = std::max(ys[order[k]], k == 0 ? top : ys[order[k - 1]] + gap);
    return ys;
}

// The points whose season is written under the axis: about five, the last always.
std::vector<std::size_t> labelledPoints(std::size_t count) {
    std::vector<std::size_t> labelled;
    // Labels about a fifth of the points. With 12 points, every is 3, giving labels 0, 3, 6 and 9,
    // and then 11 is added. With 11 points, 9 is dropped as within half a step of 10, leaving 0,
    // 3, 6 and 10.
    const std::size_t every = (count + 4) / 5;
    for (std::size_t i = 0; i < count; i += every) labelled.push_back(i);
    if (count > 0 && labelled.back() != count - 1) {
        if ((count - 1 - labelled.back()) * 2 < every) labelled.pop_back();  // too near
        labelled.push_back(count - 1);
    }
    return labelled;
}

std::string seriesClass(std::size_t index) {
    return "series s" + std::to_string(index % seriesCount + 1);
}

}  // namespace

AxisTicks axisTicks(double low, double high, int count) {
    // An empty or reversed range becomes one unit wide, so the division and logarithms below stay
    // finite. A count below 1 is taken as 1.
    if (high <= low) high = low + 1;
    const double rough = (high - low) / std::max(count, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // For 0 to 162 in 8 ticks, rough is 20.25 and power is 10. Of 10, 20, 50 and 100, the step 20
    // is nearest by ratio, so the range becomes 0 to 180. A tie keeps the smaller step.
    for (double factor : {2.0, 5.0, 10.0}) {  // the nearest to the rough step, by ratio
        if (std::abs(std::log(factor * power / rough)) < std::abs(std::log(step / rough)))
            step = factor * power;
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::string standingsRaceChart(const ChartText& text, std::span<const RaceLine> lines) {
    const Frame frame{520, 280, 48, 52, 12, 44};
    // above[i] starts at 0 for game 0, so a team with n results has n + 1 points. low and high
    // start at 0, so the zero line is always in range.
    std::vector<std::vector<long long>> above(lines.size());
    long long low = 0, high = 0;
    // Starts at 1, so x never divides by zero when no team has a result.
    std::size_t games = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        long long margin = 0;
        above[i].push_back(0);
        for (char result : lines[i].results) {
            margin += result == 'W' ? 1 : result == 'L' ? -1 : 0;
            above[i].push_back(margin);
            low = std::min(low, margin);
            high = std::max(high, margin);
        }
        games = std::max(games, lines[i].results.size());
    }
    const AxisTicks yTicks = axisTicks(static_cast<double>(low), static_cast<double>(high), 6);
    const AxisTicks xTicks = axisTicks(0, static_cast<double>(games), 8);
    const auto x = [&](double game) {
        return frame.left + game / static_cast<double>(games) * frame.plotWidth();
    };
    const auto y = [&](double v) {
        return frame.top + (yTicks.high - v) / (yTicks.high - yTicks.low) * frame.plotHeight();
    };

    Svg svg(text, "race", frame.width, frame.height);
    leftAxis(svg, frame, yTicks, "Games above .500");
    const double base = frame.height - frame.bottom;
    svg.line(frame.left, base, frame.width - frame.right, base, "axis");
    // Ticks stop at the last game rather than at xTicks.high, so none is drawn past the plot's
    // right edge.
    for (double game = 0; game <= static_cast<double>(games); game += xTicks.step) {
        svg.line(x(game), base, x(game), base + 4, "tick");
        svg.text(x(game), base + 17, "middle", "tick-label", at(game));
    }
    svg.text(frame.left + frame.plotWidth() / 2, frame.height - 6, "middle", "axis-title", "Game");

    std::vector<double> ends;
    // Each end label starts 4 below its line's last point. The labels are spread 14 apart between
    // the top and the axis before the lines are drawn.
    for (const auto& series : above) ends.push_back(y(static_cast<double>(series.back())) + 4);
    ends = spreadLabels(ends, 14, frame.top + 4, base);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string points;
        for (std::size_t game = 0; game < above[i].size(); ++game) {
            if (game > 0) points += ' ';
            points +=
                at(x(static_cast<double>(game))) + "," + at(y(static_cast<double>(above[i][game])));
        }
        const std::string dash = dashes[i % seriesCount];
        // The label sits inside the series group, so it takes the line's colour class. The first
        // pattern is empty and gives a solid line.
        svg.raw("<g class=\"" + seriesClass(i) + "\"><polyline points=\"" + points + "\"" +
                (dash.empty() ? "" : " stroke-dasharray=\"" + dash + "\"") + "/>\n");
        const double endX = x(static_cast<double>(above[i].size() - 1));
        svg.text(endX + 5, ends[i], "start", "end-label", lines[i].label);
        svg.raw("</g>\n");
    }
    return svg.done();
}

std::string differentialChart(const ChartText& text, std::span<const Bar> bars) {
    constexpr double rowHeight = 22;
    // The image grows with the rows: 8 above, 22 for each bar and 40 below for the axis, so the
    // plot area is exactly the rows.
    const Frame frame{520, 8 + rowHeight * static_cast<double>(bars.size()) + 40, 110, 48, 8, 40};
    long long low = 0, high = 0;
    for (const Bar& bar : bars) {
        low = std::min(low, bar.value);
        high = std::max(high, bar.value);
    }
    const AxisTicks ticks = axisTicks(static_cast<double>(low), static_cast<double>(high), 6);
    const auto x = [&](double v) {
        return frame.left + (v - ticks.low) / (ticks.high - ticks.low) * frame.plotWidth();
    };
    Svg svg(text, "differential", frame.width, frame.height);
    const double base = frame.height - frame.bottom;
    for (double v = ticks.low; v <= ticks.high + ticks.step / 2; v += ticks.step) {
        const double value = std::abs(v) < ticks.step / 1000 ? 0 : v;
        svg.line(x(value), frame.top, x(value), base, value == 0 ? "zero" : "grid");
        svg.line(x(value), base, x(value), base + 4, "tick");
        svg.text(x(value), base + 17, "middle", "tick-label", tickLabel(value, ticks.step));
    }
    svg.line(frame.left, base, frame.width - frame.right, base, "axis");
    svg.text(frame.left + frame.plotWidth() / 2, frame.height - 6, "middle", "axis-title",
             "Runs scored less runs allowed");
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double top = frame.top + rowHeight * static_cast<double>(i);
        const auto value = static_cast<double>(bars[i].value);
        const double from = std::min(x(0), x(value)), to = std::max(x(0), x(value));
        svg.text(frame.left - 8, top + 15, "end", "tick-label", bars[i].label);
        svg.raw("<rect class=\"" + std::string(bars[i].value < 0 ? "neg" : "pos") + "\" x=\"" +
                at(from) + "\" y=\"" + at(top + 4) + "\" width=\"" + at(std::max(to - from, 1.0)) +
                "\" height=\"" + at(rowHeight - 8) + "\"/>\n");
        const std::string shown = (bars[i].value > 0 ? "+" : "") + std::to_string(bars[i].value);
        // The value is written outside the bar's far end: left of a negative bar and right of all
        // others. Only values above zero get a plus sign.
        if (bars[i].value < 0)
            svg.text(from - 4, top + 15, "end", "value-label", shown);
        else
            svg.text(to + 4, top + 15, "start", "value-label", shown);
    }
    return svg.done();
}

std::string careerChart(const ChartText& text, std::span<const SparkPoint> points, bool averages) {
    const Frame frame{360, 150, 46, 44, 12, 34};
    // The range comes only from points with a value. With none, it stays 0 to 0, and axisTicks
    // widens it to 0 to 1.
    double low = 0, high = 0;
    bool any = false;
    for (const SparkPoint& point : points) {
        if (!point.value) continue;
        low = any ? std::min(low, *point.value) : *point.value;
        high = any ? std::max(high, *point.value) : *point.value;
        any = true;
    }
    const AxisTicks ticks = axisTicks(low, high, 3);
    const std::size_t count = std::max<std::size_t>(points.size(), 1);
    const auto x = [&](std::size_t i) {
        // A single season sits at the middle of the plot instead of dividing by zero.
        if (count == 1) return frame.left + frame.plotWidth() / 2;
        return frame.left +
               static_cast<double>(i) / static_cast<double>(count - 1) * frame.plotWidth();
    };
    const auto y = [&](double v) {
        return frame.top + (ticks.high - v) / (ticks.high - ticks.low) * frame.plotHeight();
    };
    Svg svg(text, "career", frame.width, frame.height);
    leftAxis(svg, frame, ticks, "", averages);
    const double base = frame.height - frame.bottom;
    svg.line(frame.left, base, frame.width - frame.right, base, "axis");
    for (std::size_t i : labelledPoints(points.size())) {
        svg.line(x(i), base, x(i), base + 4, "tick");
        svg.text(x(i), base + 17, "middle", "tick-label", points[i].label);
    }
    std::string segment;
    svg.raw("<g class=\"" + seriesClass(0) + "\">\n");
    const auto endSegment = [&] {
        // A run with one point has no space and so draws no line; its circle below still marks it.
        if (segment.find(' ') != std::string::npos)
            svg.raw("<polyline points=\"" + segment + "\"/>\n");
        segment.clear();
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A point without a value closes the current run, so gaps break the line instead of
        // joining across them.
        if (!points[i].value) {
            endSegment();
            continue;
        }
        segment += (segment.empty() ? "" : " ") + at(x(i)) + "," + at(y(*points[i].value));
    }
    endSegment();
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].value) continue;
        svg.raw("<circle cx=\"" + at(x(i)) + "\" cy=\"" + at(y(*points[i].value)) +
                "\" r=\"3\"><title>" + htmlText(points[i].label + ": " + points[i].shown) +
                "</title></circle>\n");
        last = i;
    }
    // Only the last season with a value is labelled, which may come before later empty seasons.
    if (last)
        svg.text(x(*last) + 6, y(*points[*last].value) + 4, "start", "end-label",
                 points[*last].shown);
    svg.raw("</g>\n");
    return svg.done();
}

}  // namespace boxtally::site
