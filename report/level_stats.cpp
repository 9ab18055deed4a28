// level_stats.cpp: counts the levels of a run by file, by folder and for the tree.
#include "report/level_stats.h"

#include "base/output.h"

namespace {

// The values counted in place: every width and height, and the boxes of nearly every level.
constexpr int64_t smallValues = 1024;

// Adds the counts of `file` to `group`.
void add_group(StatsGroup& group, const StatsGroup& file) {
    group.files += file.files;
    group.levels += file.levels;
    group.valid += file.valid;
    group.invalid += file.invalid;
    group.matches += file.matches;
    group.duplicates += file.duplicates;
    group.nearDuplicates += file.nearDuplicates;
    // The whole counts are merged, not the spreads, because the median of a group cannot be worked
    // out from the medians of its files.
    add_value_counts(group.boxes, file.boxes);
    add_value_counts(group.widths, file.widths);
    add_value_counts(group.heights, file.heights);
    for (const auto& entry : file.authors) {
        group.authors[entry.first] += entry.second;
    }
}

std::string spread_text(const ValueCounts& counts) {
    const ValueSpread spread = value_spread(counts);
    return format_text("%lld/%lld/%lld", static_cast<long long>(spread.smallest),
                       static_cast<long long>(spread.median),
                       static_cast<long long>(spread.largest));
}

std::string group_line(const RunStats& stats, const StatsGroup& group, const char* kind) {
    std::string line = format_text(
        "%8lld %8lld %8lld  %-11s %-11s %-11s %7lld", static_cast<long long>(group.levels),
        static_cast<long long>(group.valid), static_cast<long long>(group.invalid),
        spread_text(group.boxes).c_str(), spread_text(group.widths).c_str(),
        spread_text(group.heights).c_str(), static_cast<long long>(group.authors.size()));
    // The optional columns follow the same flags and order as the headings in stats_text, so a
    // change to one needs the same change in the other.
    if (stats.countsMatches) {
        line += format_text(" %8lld", static_cast<long long>(group.matches));
    }
    if (stats.countsDuplicates) {
        line += format_text(" %10lld", static_cast<long long>(group.duplicates));
    }
    if (stats.countsNearDuplicates) {
        line += format_text(" %6lld", static_cast<long long>(group.nearDuplicates));
    }
    return line + "  " + kind + group.path + "\r\n";
}

}  // namespace

CountedLevel counted_level(const Level* level, bool valid) {
    CountedLevel counted;
    // A box stands on plain floor ($) or on a goal (*), so both are counted. The cast makes the
    // product of rows and columns 64-bit.
    counted.boxes =
        count_cells(level->cells, static_cast<int64_t>(level->rows) * level->cols, "$*");
    counted.width = level->cols;
    counted.height = level->rows;
    counted.valid = valid;
    return counted;
}

// The newest entry of stats.files is the file in hand, to which the stats_count functions add, so
// this must come before them. Setting files to 1 here lets add_group total the files by plain
// addition, including those with no levels.
void stats_begin_file(RunStats& stats, const std::string& path) {
    StatsGroup file;
    file.path = path;
    file.files = 1;
    stats.files.push_back(std::move(file));
}

void stats_count_level(RunStats& stats, const CountedLevel& level) {
    // Calling back() on an empty deque is undefined, so a level that comes before any file is
    // begun is dropped.
    if (stats.files.empty()) {
        return;
    }
    StatsGroup& file = stats.files.back();
    file.levels++;
    (level.valid ? file.valid : file.invalid)++;
    count_value(file.boxes, level.boxes);
    count_value(file.widths, level.width);
    count_value(file.heights, level.height);
}

void stats_count_author(RunStats& stats, const std::string& author) {
    if (!stats.files.empty() && !author.empty()) {
        stats.files.back().authors[author]++;
    }
}

void stats_count_match(RunStats& stats) {
    if (!stats.files.empty()) {
        stats.files.back().matches++;
    }
}

void finish_stats(RunStats& stats, const std::string& root) {
    // The tree and the folders are rebuilt from nothing, so calling this again does not count a
    // file twice.
    stats.tree = StatsGroup();
    stats.tree.path = root;
    stats.folders.clear();
    // The folders in the order their first file was met; each found again by its path.
    std::map<std::string, std::size_t> folderIndex;
    for (const StatsGroup& file : stats.files) {
        add_group(stats.tree, file);
        // Every folder between the root and the file: the path up to each separator after the
        // root and the separators that join it to the first name below it.
        const std::string& path = file.path;
        // A file that is itself the root, or whose path does not start with it, gets no folder
        // line. It is already in the tree's counts by now.
        if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0) {
            continue;
        }
        std::size_t start = root.size();
        while (start < path.size() && (path[start] == '/' || path[start] == '\\')) {
            start++;
        }
        // With root "lv" and path "lv/a/b/c.txt", start is 3 and separators are found at 4 and 6,
        // giving the folders "lv/a" and "lv/a/b". The file name has no separator after it, so it
        // makes no folder, and the root itself is left to the tree.
        for (std::size_t at = start + 1; at < path.size(); at++) {
            if (path[at] != '/' && path[at] != '\\') {
                continue;
            }
            const std::string folder = path.substr(0, at);
            auto found = folderIndex.find(folder);
            if (found == folderIndex.end()) {
                // The map keeps a position rather than a pointer, since push_back may move the
                // groups. The size before the push is the new group's position.
                found = folderIndex.emplace(folder, stats.folders.size()).first;
                StatsGroup group;
                group.path = folder;
                stats.folders.push_back(std::move(group));
            }
            add_group(stats.folders[found->second], file);
        }
    }
}

// Values from 0 to 1023 go into the vector and all others, negative ones included, into the map. A
// value therefore has just one place, which counts_by_value relies on.
void count_value(ValueCounts& counts, int64_t value) {
    if (value >= 0 && value < smallValues) {
        // The vector grows only as far as needed: a first value of 5 makes six slots, 0 to 5.
        if (counts.small.size() <= static_cast<std::size_t>(value)) {
            counts.small.resize(static_cast<std::size_t>(value) + 1, 0);
        }
        counts.small[static_cast<std::size_t>(value)]++;
    } else {
        counts.large[value]++;
    }
}

void add_value_counts(ValueCounts& to, const ValueCounts& from) {
    // Growing first keeps the loop below within bounds; when `to` is the longer one, its extra
    // slots stay as they are.
    if (to.small.size() < from.small.size()) {
        to.small.resize(from.small.size(), 0);
    }
    for (std::size_t value = 0; value < from.small.size(); value++) {
        to.small[value] += from.small[value];
    }
    for (const auto& entry : from.large) {
        to.large[entry.first] += entry.second;
    }
}

std::map<int64_t, int64_t> counts_by_value(const ValueCounts& counts) {
    std::map<int64_t, int64_t> byValue = counts.large;
    for (std::size_t value = 0; value < counts.small.size(); value++) {
        if (counts.small[value] != 0) {
            // Plain assignment loses nothing, as the keys copied from `large` lie outside the
            // range of the vector.
            byValue[static_cast<int64_t>(value)] = counts.small[value];
        }
    }
    return byValue;
}

ValueSpread value_spread(const ValueCounts& counts) {
    return value_spread(counts_by_value(counts));
}

ValueSpread value_spread(const std::map<int64_t, int64_t>& counts) {
    ValueSpread spread;
    int64_t total = 0;
    for (const auto& entry : counts) {
        total += entry.second;
    }
    // An empty map has no first or last entry to read, so the spread stays all zeros.
    if (total == 0) {
        return spread;
    }
    spread.smallest = counts.begin()->first;
    spread.largest = counts.rbegin()->first;
    // The zero-based position of the lower middle value. For 2, 4, 6 and 8 counted once each,
    // total is 4 and middle is 1; seen reaches 1 at value 2 and 2 at value 4, so the median is 4.
    const int64_t middle = (total - 1) / 2;
    int64_t seen = 0;
    for (const auto& entry : counts) {
        seen += entry.second;
        if (seen > middle) {
            spread.median = entry.first;
            break;
        }
    }
    return spread;
}

// Call finish_stats first: the tree and folder lines come from what it builds, while the file
// lines are read straight from the counts.
std::string stats_text(const RunStats& stats) {
    std::string text =
        "\r\nStatistics (boxes, width and height: smallest/median/largest):\r\n"
        "  levels    valid  invalid  boxes       width       height      authors";
    text += stats.countsMatches ? "  matches" : "";
    text += stats.countsDuplicates ? "  duplicates" : "";
    text += stats.countsNearDuplicates ? "    near" : "";
    text += "  where\r\n";
    text += group_line(stats, stats.tree, "the tree ");
    for (const StatsGroup& folder : stats.folders) {
        text += group_line(stats, folder, "folder ");
    }
    for (const StatsGroup& file : stats.files) {
        text += group_line(stats, file, "file ");
    }
    return text;
}
