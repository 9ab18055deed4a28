// stats_page.cpp: draws the counts of --stats as HTML tables and SVG bar charts.
#include "report/stats_page.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/output.h"
#include "report/report_text.h"

namespace {

// A bar of a chart: its label and its value.
using Bar = std::pair<std::string, int64_t>;

// The most bars a chart draws; the rest are said under it.
constexpr std::size_t maxBars = 60;

std::string number(int64_t value) { return std::to_string(value); }

// A chart of vertical bars, one per label, with the values over them.
std::string column_chart(const std::string& title, const std::string& axis,
                         const std::vector<Bar>& bars) {
    const std::size_t shown = std::min(bars.size(), maxBars);
    // Starts at 1 and not 0 because the bar heights are divided by it: with no bars, or with empty
    // ones alone, the division still works.
    int64_t largest = 1;
    for (std::size_t i = 0; i < shown; i++) {
        largest = std::max(largest, bars[i].second);
    }
    const int barWidth = 18;
    const int gap = 4;
    const int chartHeight = 160;
    const int left = 10;
    const int top = 24;
    // Each bar takes 22 pixels with its gap, so 10 bars give 20 + 220 = 240. The picture itself is
    // made at least 200 wide, whatever comes out here.
    const int width = left * 2 + static_cast<int>(shown) * (barWidth + gap);
    const int height = top + chartHeight + 40;
    // The counts stand over the bars while there is room for them, and every label under its
    // bar while there is room for it; else every few bars (each bar tells both when pointed at).
    const bool countsShown = shown <= 24;
    std::size_t labelEvery = 1;
    for (std::size_t i = 0; i < shown; i++) {
        // A character is reckoned at 7 pixels. With a label under every bar there are 22 pixels
        // for each, room for 3 characters.
        const std::size_t room = labelEvery * (barWidth + gap) / 7;
        if (bars[i].first.size() > room) {
            // Rounded up to the whole number of bars the label needs: 5 characters take 35 pixels,
            // so (35 + 21) / 22 = 2, a label under every second bar. It is reached only when the
            // label does not fit, so the value can only grow and the longest label decides.
            labelEvery = (bars[i].first.size() * 7 + barWidth + gap - 1) / (barWidth + gap);
        }
    }
    std::string svg = "<figure><figcaption>" + html_escape(title.c_str()) + "</figcaption>";
    svg += format_text(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" role=\"img\" "
        "aria-label=\"%s\">\n",
        std::max(width, 200), height, html_escape(title.c_str()).c_str());
    for (std::size_t i = 0; i < shown; i++) {
        const int x = left + static_cast<int>(i) * (barWidth + gap);
        // Multiplied before dividing, since these are whole numbers: 3 of at most 8 gives 3 * 160
        // / 8 = 60, where 3 / 8 first would give 0.
        const int barHeight = static_cast<int>(bars[i].second * chartHeight / largest);
        // SVG counts y downwards, so a bar starts at the base line less its height: a height of 60
        // starts at 24 + 160 - 60 = 124 and ends at 184.
        const int y = top + chartHeight - barHeight;
        svg += format_text(
            "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#4a78b0\"><title>%s: "
            "%lld</title></rect>\n",
            x, y, barWidth, barHeight, html_escape(bars[i].first.c_str()).c_str(),
            static_cast<long long>(bars[i].second));
        if (countsShown) {
            svg += format_text(
                "<text x=\"%d\" y=\"%d\" font-size=\"9\" text-anchor=\"middle\">%lld</text>\n",
                x + barWidth / 2, y - 3, static_cast<long long>(bars[i].second));
        }
        // The first bar has a label in any case. A label starts at its bar's left edge and runs on
        // under the bars skipped after it, which is the room reckoned above.
        if (i % labelEvery == 0) {
            svg += format_text(
                "<text x=\"%d\" y=\"%d\" font-size=\"10\" text-anchor=\"start\">%s</text>\n", x,
                top + chartHeight + 14, html_escape(bars[i].first.c_str()).c_str());
        }
    }
    // The axis name stands below the labels (32 under the base line against their 14), inside the
    // 40 pixels that `height` adds for both.
    svg += format_text("<text x=\"%d\" y=\"%d\" font-size=\"11\">%s</text>\n", left,
                       top + chartHeight + 32, html_escape(axis.c_str()).c_str());
    return svg + "</svg></figure>\n";
}

// A chart of horizontal bars with their labels beside them: for long labels (folders, authors).
std::string bar_chart(const std::string& title, const std::vector<Bar>& bars) {
    const std::size_t shown = std::min(bars.size(), maxBars);
    int64_t largest = 1;
    for (std::size_t i = 0; i < shown; i++) {
        largest = std::max(largest, bars[i].second);
    }
    const int rowHeight = 18;
    const int labelWidth = 360;
    const int barSpace = 300;
    const int height = static_cast<int>(shown) * rowHeight + 10;
    std::string svg = "<figure><figcaption>" + html_escape(title.c_str());
    // Bars are cut from the end of the list, so a caller that wants the largest ones shown has to
    // sort them first.
    if (bars.size() > shown) {
        svg += " (the first " + number(static_cast<int64_t>(shown)) + " of " +
               number(static_cast<int64_t>(bars.size())) + ")";
    }
    svg += "</figcaption>";
    // The 80 pixels beyond the labels and the bar space hold the number written after the longest
    // bar.
    svg += format_text(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" role=\"img\" "
        "aria-label=\"%s\">\n",
        labelWidth + barSpace + 80, std::max(height, 20), html_escape(title.c_str()).c_str());
    for (std::size_t i = 0; i < shown; i++) {
        const int y = 5 + static_cast<int>(i) * rowHeight;
        // Scaled so that the largest value fills the bar space: 12 of at most 40 gives 12 * 300 /
        // 40 = 90 pixels.
        const int barLength = static_cast<int>(bars[i].second * barSpace / largest);
        std::string label = bars[i].first;
        // A long label keeps its end, where the paths of neighbouring folders differ: 80
        // characters become "..." and the last 57, 60 in all. It is cut before it is escaped, so
        // the cut cannot fall inside an escape such as &amp;. The bar's title still has the whole
        // label.
        if (label.size() > 60) {
            label = "..." + label.substr(label.size() - 57);
        }
        svg +=
            format_text("<text x=\"%d\" y=\"%d\" font-size=\"11\" text-anchor=\"end\">%s</text>\n",
                        labelWidth - 6, y + 12, html_escape(label.c_str()).c_str());
        // At least 1 pixel long, so that a value too small for the scale can still be seen and
        // pointed at.
        svg += format_text(
            "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#4a78b0\"><title>%s: "
            "%lld</title></rect>\n",
            labelWidth, y + 2, std::max(barLength, 1), rowHeight - 5,
            html_escape(bars[i].first.c_str()).c_str(), static_cast<long long>(bars[i].second));
        svg +=
            format_text("<text x=\"%d\" y=\"%d\" font-size=\"11\">%lld</text>\n",
                        labelWidth + barLength + 4, y + 12, static_cast<long long>(bars[i].second));
    }
    return svg + "</svg></figure>\n";
}

// The bars of a count of values: one per value from the smallest up to the value that 99.5
// per cent of the levels do not pass (a value that no level has gets an empty bar), or, when
// they span more than maxBars, one per range of values of equal width; the few levels beyond
// share a last bar, so that one huge level does not squeeze the rest into a single bar.
std::vector<Bar> value_bars(const std::map<int64_t, int64_t>& counts) {
    std::vector<Bar> bars;
    // The code below reads the first and the last entry of the map, which an empty one does not
    // have.
    if (counts.empty()) {
        return bars;
    }
    int64_t total = 0;
    for (const auto& entry : counts) {
        total += entry.second;
    }
    const int64_t smallest = counts.begin()->first;
    int64_t largest = smallest;
    int64_t seen = 0;
    for (const auto& entry : counts) {
        largest = entry.first;
        seen += entry.second;
        // The 99.5 per cent test in whole numbers. The map runs in rising order, so `largest` ends
        // at the first value that reaches the share. Of 1000 levels it stops once 995 are seen;
        // with fewer than 200 levels a single one is already more than 0.5 per cent, so no value
        // is left out.
        if (seen * 1000 >= total * 995) {
            break;
        }
    }
    const int64_t span = largest - smallest + 1;
    const int64_t barsWanted = static_cast<int64_t>(maxBars) - 1;
    // The span divided by 59 bars and rounded up; the 60th is kept for the levels beyond. A span
    // of up to 59 gives steps of 1; a span of 130 gives (130 + 58) / 59 = 3, which makes 44 bars.
    const int64_t step = (span + barsWanted - 1) / barsWanted;
    int64_t last = smallest - 1;
    for (int64_t from = smallest; from <= largest; from += step) {
        // The last range keeps its full width and may pass `largest`: from 1 to 130 in steps of 3
        // it is 130-132. `last` holds the end really reached, and the bar for the rest starts from
        // there.
        last = from + step - 1;
        int64_t levels = 0;
        // Begins at the first value present in the range and visits only values that occur; a
        // range without one leaves 0 levels and still gets its bar, so the axis has no jumps.
        for (auto it = counts.lower_bound(from); it != counts.end() && it->first <= last; ++it) {
            levels += it->second;
        }
        bars.emplace_back(step == 1 ? number(from) : number(from) + "-" + number(last), levels);
    }
    // Compared with the map's true largest value, not with `largest`. Starting strictly above
    // `last` means each level is counted in exactly one bar.
    if (last < counts.rbegin()->first) {
        int64_t beyond = 0;
        for (auto it = counts.upper_bound(last); it != counts.end(); ++it) {
            beyond += it->second;
        }
        bars.emplace_back("> " + number(last), beyond);
    }
    return bars;
}

std::string spread_cell(const ValueCounts& counts) {
    const ValueSpread spread = value_spread(counts);
    return "<td>" + number(spread.smallest) + " / " + number(spread.median) + " / " +
           number(spread.largest) + "</td>";
}

std::string group_row(const RunStats& stats, const StatsGroup& group) {
    std::string row = "<tr><td>" + html_escape(group.path.c_str()) + "</td><td>" +
                      number(group.files) + "</td><td>" + number(group.levels) + "</td><td>" +
                      number(group.valid) + "</td><td>" + number(group.invalid) + "</td>" +
                      spread_cell(group.boxes) + spread_cell(group.widths) +
                      spread_cell(group.heights) + "<td>" +
                      number(static_cast<int64_t>(group.authors.size())) + "</td>";
    // These optional cells must keep the same tests and the same order as the headings in
    // group_table, or the numbers would stand under the wrong headings.
    if (stats.countsMatches) {
        row += "<td>" + number(group.matches) + "</td>";
    }
    if (stats.countsDuplicates) {
        row += "<td>" + number(group.duplicates) + "</td>";
    }
    if (stats.countsNearDuplicates) {
        row += "<td>" + number(group.nearDuplicates) + "</td>";
    }
    return row + "</tr>\n";
}

// `what` goes into the heading as it is, without escaping, so it must be a fixed word from the
// code and not text from a path or a level. The groups are only read, through pointers the caller
// keeps valid.
std::string group_table(const RunStats& stats, const std::vector<const StatsGroup*>& groups,
                        const char* what) {
    std::string table = std::string("<table class=\"stats\">\n<tr><th>") + what +
                        "</th><th>files</th><th>levels</th><th>valid</th><th>invalid</th>"
                        "<th>boxes</th><th>width</th><th>height</th><th>authors</th>";
    if (stats.countsMatches) {
        table += "<th>matches</th>";
    }
    if (stats.countsDuplicates) {
        table += "<th>duplicates</th>";
    }
    if (stats.countsNearDuplicates) {
        table += "<th>near duplicates</th>";
    }
    table += "</tr>\n";
    for (const StatsGroup* group : groups) {
        table += group_row(stats, *group);
    }
    return table + "</table>\n";
}

}  // namespace

// Puts the section together in reading order: the tree's totals as a table of one row, the charts
// made from the tree's counts, then the tables of folders and files. The style rules stand inside
// the section, so it brings its own looks to the page.
std::string stats_page_html(const RunStats& stats) {
    const StatsGroup& tree = stats.tree;
    std::string html =
        "<section id=\"statistics\">\n<h2>Statistics</h2>\n"
        "<style>table.stats{border-collapse:collapse}table.stats td,table.stats th{border:1px "
        "solid #bbb;padding:2px 6px;text-align:right}table.stats td:first-child{text-align:left}"
        "figure{display:inline-block;margin:8px 16px 8px 0;vertical-align:top}</style>\n"
        "<p>Boxes, width and height: smallest / median / largest.</p>\n";
    html += group_table(stats, {&tree}, "the tree");
    html +=
        column_chart("Levels by number of boxes", "boxes", value_bars(counts_by_value(tree.boxes)));
    html += column_chart("Levels by width", "columns", value_bars(counts_by_value(tree.widths)));
    html += column_chart("Levels by height", "rows", value_bars(counts_by_value(tree.heights)));
    // The folders right below the tree's root: the tree at a glance (every folder is in the
    // table below).
    std::vector<Bar> folders;
    for (const StatsGroup& folder : stats.folders) {
        // The search for a separator starts after the root and the separator behind it. With the
        // root "levels", "levels/a" has none left and gets a bar, while "levels/a/b" has one and
        // is passed by. Both kinds of slash count.
        if (folder.path.find_first_of("/\\", tree.path.size() + 1) == std::string::npos) {
            folders.emplace_back(folder.path, folder.levels);
        }
    }
    if (!folders.empty()) {
        html += bar_chart("Levels per folder", folders);
    }
    if (!tree.authors.empty()) {
        std::vector<Bar> authors(tree.authors.begin(), tree.authors.end());
        // Sorted by falling count because the chart draws only the first bars. A stable sort
        // leaves authors with equal counts in the order they had, so the same counts give the same
        // page.
        std::stable_sort(authors.begin(), authors.end(),
                         [](const Bar& a, const Bar& b) { return a.second > b.second; });
        html += bar_chart("Authors with the most levels", authors);
    }
    // Pointers into `stats`, so no group is copied; the list is used again for the files below.
    std::vector<const StatsGroup*> groups;
    for (const StatsGroup& folder : stats.folders) {
        groups.push_back(&folder);
    }
    if (!groups.empty()) {
        html += "<h3>Folders</h3>\n" + group_table(stats, groups, "folder");
    }
    groups.clear();
    for (const StatsGroup& file : stats.files) {
        groups.push_back(&file);
    }
    // Written even when there are no files, as a table with headings alone; the folder table is
    // left out when empty.
    html += "<h3>Files</h3>\n" + group_table(stats, groups, "file");
    return html + "</section>\n";
}
