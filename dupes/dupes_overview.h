// dupes_overview.h: the duplicate finder's overview for a curator: the groups by tier, the near
// duplicates each held against one reference member (and those only linked through others kept
// apart as chains), and which collections share levels with which.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dupes/dupes_report.h"
#include "dupes/duplicate_groups.h"

// A near-duplicate group of more members than this is a chain, whatever its members' likeness:
// levels so small that most are alike to most (a few walls and a box) link into groups of
// hundreds that tell a curator nothing about copies.
constexpr std::size_t mostNearGroupMembers = 50;

// The pairs of collections the text report's overview lists.
constexpr std::size_t dupesTextPairs = 20;

// One member of a near-duplicate group held against the group's first member (the reference):
// alike at the run's percentage or not, and if so how, with the cells that differ.
struct ReferenceLikeness {
    bool alike = false;
    GroupMember member;
};

// Two collection files that share levels, and how many at each tier (index by tier; 0 unused).
struct CollectionOverlap {
    uint32_t first = 0;
    uint32_t second = 0;
    int64_t levels[tierCount + 1] = {};
    int64_t total = 0;
};

struct DupesOverview {
    TierCounts counts;
    // For each group: kept apart as a chain (a near-duplicate group with a member not alike to its
    // reference, or with more than mostNearGroupMembers members).
    std::vector<bool> chain;
    int64_t chains = 0;
    int64_t chainLevels = 0;
    // For each near-duplicate group that is no chain, each member against the reference (the
    // first entry is the reference itself); empty for the others.
    std::vector<std::vector<ReferenceLikeness>> likeness;
    // The pairs of collection files that share levels (chains left out), the most shared first
    // (of equal counts, in the order of the files).
    std::vector<CollectionOverlap> overlaps;
};

// Works the overview out from the groups of `results`.
DupesOverview make_dupes_overview(const DupesResults& results);

// The overview as the text report gives it, lines ended by LF: the groups and duplicates per
// tier, the chains, and the `mostPairs` pairs of collections that share the most levels.
std::string overview_text(const DupesOverview& overview, const DupesResults& results,
                          std::size_t mostPairs);
