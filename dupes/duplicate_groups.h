// duplicate_groups.h: the groups of levels that are the same, by tier: the same text, the same
// Exact-Id, the same Unique-Id, and (found by near_duplicates) alike at a percentage.
#pragma once

#include <cstdint>
#include <vector>

#include "dupes/level_catalog.h"

enum DuplicateTier {
    tierSameText = 1,
    tierSameExactId = 2,
    tierSameUniqueId = 3,
    tierNear = 4,
};
constexpr int tierCount = 4;

// A cell where two near duplicates differ: its place in each level as read (0-based; -1 or
// beyond the grid when the level was open there) and what each holds there.
struct CellDifference {
    int32_t row = 0;
    int32_t col = 0;
    int32_t partnerRow = 0;
    int32_t partnerCol = 0;
    char here = ' ';
    char there = ' ';
};

struct GroupMember {
    // The level's index in the catalog.
    uint32_t level = 0;
    // The group of a lower tier whose levels this member stands for, or -1: a group lists one
    // level for each set of levels that are the same at a lower tier, the first one read.
    int32_t standsFor = -1;
    // Near duplicates: the member (index in the group) this one was found alike to, the share
    // of cells that matched, the orientation of that member turned onto this one (an index into
    // the orientation table of grid/orientation.h; the reports number it by reported_orientation),
    // and the cells that differ. partner is -1 for the first.
    int32_t partner = -1;
    double percentage = 0.0;
    int orientation = 0;
    bool sameSize = true;
    std::vector<CellDifference> differences;
};

struct DuplicateGroup {
    int tier = tierSameText;
    // In reading order (near duplicates: in the order they were linked, the first read first).
    std::vector<GroupMember> members;
};

struct DuplicateGroups {
    // Tiers 1 to 3 in tier order, then the near duplicates; within a tier by the first member.
    std::vector<DuplicateGroup> groups;
    // One level per Unique-Id, the first read, in reading order; and the group of tiers 1 to 3
    // it stands for (-1 when it is alone).
    std::vector<uint32_t> uniqueFirsts;
    std::vector<int32_t> uniqueFirstGroups;
};

// Groups the levels of `catalog` that share a text, an Exact-Id or a Unique-Id. A level belongs
// to the strongest tier it shares with another: a tier-1 group holds every level of one text;
// a tier-2 group one level for each text of one Exact-Id (when there are two or more); a tier-3
// group one level for each Exact-Id of one Unique-Id (when there are two or more).
DuplicateGroups group_identical_levels(const LevelCatalog& catalog);

// The number of groups and of duplicates (levels beyond the first of each group) per tier,
// indexed by tier (entry 0 unused).
struct TierCounts {
    int64_t groups[tierCount + 1] = {};
    int64_t duplicates[tierCount + 1] = {};
};
TierCounts count_tiers(const DuplicateGroups& groups);
