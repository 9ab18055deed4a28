// stats_json.cpp: writes the counts of --stats as JSON objects.
#include "dupes/stats_json.h"

namespace {

using Json = nlohmann::ordered_json;

// Reduces the counts to three numbers through value_spread; the full distribution is written
// apart, by counts_array.
Json spread_object(const ValueCounts& counts) {
    const ValueSpread spread = value_spread(counts);
    Json object;
    object["min"] = spread.smallest;
    object["median"] = spread.median;
    object["max"] = spread.largest;
    return object;
}

// How many levels have each value: [[value, levels], ...], the values ascending.
Json counts_array(const ValueCounts& counts) {
    // Made an array from the start, because a default Json is null and a group with no counts
    // would then be written as null, not [].
    Json array = Json::array();
    for (const auto& entry : counts_by_value(counts)) {
        // Two numbers in braces become an inner array: value 5 held by 3 levels gives [5,3].
        array.push_back({entry.first, entry.second});
    }
    return array;
}

// Builds the object of one group. ordered_json keeps keys in the order they are inserted, so
// moving a line here changes the output.
Json stats_object(const RunStats& stats, const StatsGroup& group, const char* scope) {
    Json object;
    object["type"] = "stats";
    object["scope"] = scope;
    object["path"] = group.path;
    object["files"] = group.files;
    object["levels"] = group.levels;
    object["valid"] = group.valid;
    object["invalid"] = group.invalid;
    object["boxes"] = spread_object(group.boxes);
    object["width"] = spread_object(group.widths);
    object["height"] = spread_object(group.heights);
    object["authors"] = static_cast<int64_t>(group.authors.size());
    // The flags belong to the run, so its objects all have the same keys; an uncounted figure is
    // left out, not written as 0.
    if (stats.countsMatches) {
        object["matches"] = group.matches;
    }
    if (stats.countsDuplicates) {
        object["duplicates"] = group.duplicates;
        object["nearDuplicates"] = group.nearDuplicates;
    }
    object["boxCounts"] = counts_array(group.boxes);
    object["widthCounts"] = counts_array(group.widths);
    object["heightCounts"] = counts_array(group.heights);
    Json authors = Json::array();
    for (const auto& entry : group.authors) {
        // Pairs that each start with a string become an object, unlike the number pairs in
        // counts_array.
        authors.push_back({{"author", entry.first}, {"levels", entry.second}});
    }
    object["authorLevels"] = authors;
    return object;
}

}  // namespace

// The tree's object comes first, even when there are no folders or files.
std::vector<Json> stats_json_objects(const RunStats& stats) {
    std::vector<Json> objects;
    objects.push_back(stats_object(stats, stats.tree, "tree"));
    for (const StatsGroup& folder : stats.folders) {
        objects.push_back(stats_object(stats, folder, "folder"));
    }
    for (const StatsGroup& file : stats.files) {
        objects.push_back(stats_object(stats, file, "file"));
    }
    return objects;
}
