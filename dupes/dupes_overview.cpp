// dupes_overview.cpp: works out the duplicate finder's overview: the near-duplicate groups held
// against their reference members, the chains, and the collections that share levels.
#include "dupes/dupes_overview.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/output.h"
#include "dupes/near_duplicates.h"

namespace {

// The files of the levels that member `member` stands for: its own, and those of the group of
// a lower tier it stands for, and so on down.
void add_member_files(const DupesResults& results, const GroupMember& member,
                      std::set<uint32_t>& files, int depth = 0) {
    // A set, so a file reached by several paths through the lower groups is held once.
    files.insert(results.catalog->levels[member.level].file);
    const std::vector<DuplicateGroup>& groups = results.groups->groups;
    // A negative standsFor means that the member stands for itself alone. The depth test bounds
    // the recursion: each step should go down a tier, so a longer path could only come from links
    // that form a circle.
    if (member.standsFor < 0 || static_cast<std::size_t>(member.standsFor) >= groups.size() ||
        depth > tierCount) {
        return;
    }
    // A member from file 1 that stands for a group with members in files 1 and 4 yields the set
    // {1, 4}.
    for (const GroupMember& below : groups[static_cast<std::size_t>(member.standsFor)].members) {
        add_member_files(results, below, files, depth + 1);
    }
}

// Holds each member of near-duplicate group `group` against its first member; false when one is
// not alike to it.
bool hold_against_reference(const DupesResults& results, const DuplicateGroup& group,
                            std::vector<ReferenceLikeness>& likeness) {
    // There is one entry per member, in the group's order, so that callers can use the same index
    // for both. Entry 0 is filled without a comparison, which needs a group of at least one
    // member.
    likeness.assign(group.members.size(), ReferenceLikeness{});
    likeness[0].alike = true;
    likeness[0].member = group.members[0];
    bool all = true;
    for (std::size_t m = 1; m < group.members.size(); m++) {
        const GroupMember& member = group.members[m];
        ReferenceLikeness& held = likeness[m];
        if (member.partner == 0) {
            // Found alike to the reference itself: the search's comparison stands.
            held.alike = true;
            held.member = member;
            continue;
        }
        // The stored comparison was made with some other member, so its percentage and cells say
        // nothing about the reference. This one compares anew and fills held.member.
        held.alike = compare_near_levels(*results.catalog, group.members[0].level, member.level,
                                         results.similar, held.member);
        // The comparison is given two levels and no group member, so the level and the group it
        // stands for are carried over by hand.
        held.member.level = member.level;
        held.member.standsFor = member.standsFor;
        all = all && held.alike;
    }
    return all;
}

}  // namespace

DupesOverview make_dupes_overview(const DupesResults& results) {
    DupesOverview overview;
    const std::vector<DuplicateGroup>& groups = results.groups->groups;
    // These counts take in the chains as well; a reader that lists the chains apart has to
    // subtract them.
    overview.counts = count_tiers(*results.groups);
    // `chain` and `likeness` get one entry per group, so index g means the same group in all three
    // lists.
    overview.chain.assign(groups.size(), false);
    overview.likeness.resize(groups.size());
    // For each pair of files, by tier; counted once a group, between files of different members
    // (a member's own lower group is counted at its own tier).
    std::map<std::pair<uint32_t, uint32_t>, CollectionOverlap> pairs;
    for (std::size_t g = 0; g < groups.size(); g++) {
        const DuplicateGroup& group = groups[g];
        if (group.tier == tierNear) {
            const bool tooLarge = group.members.size() > mostNearGroupMembers;
            // The size is tested first, so a group that is too large is called a chain without the
            // cost of comparing its members.
            if (tooLarge || !hold_against_reference(results, group, overview.likeness[g])) {
                overview.chain[g] = true;
                overview.chains++;
                overview.chainLevels += static_cast<int64_t>(group.members.size());
                // Entries may have been filled before a member proved unlike. They are cleared
                // because an empty list is how write_group knows that a group is not held against
                // its reference. The `continue` then keeps the chain out of the overlaps.
                overview.likeness[g].clear();
                continue;
            }
        }
        std::vector<std::set<uint32_t>> memberFiles(group.members.size());
        for (std::size_t m = 0; m < group.members.size(); m++) {
            add_member_files(results, group.members[m], memberFiles[m]);
        }
        std::set<std::pair<uint32_t, uint32_t>> counted;
        // Every two different members are paired, file by file. Members with the files {2}, {5}
        // and {2, 7} give (2,5), (2,7) and (5,7); 2 with 2 is passed over, and the second 2 with 5
        // adds nothing new.
        for (std::size_t a = 0; a < memberFiles.size(); a++) {
            for (std::size_t b = a + 1; b < memberFiles.size(); b++) {
                for (const uint32_t first : memberFiles[a]) {
                    for (const uint32_t second : memberFiles[b]) {
                        if (first == second) {
                            continue;
                        }
                        // The smaller file number goes first, so (5,2) and (2,5) are one entry in
                        // the set and later one key in the map.
                        counted.insert(std::minmax(first, second));
                    }
                }
            }
        }
        // A pair gains one per group, however many copies the two files hold in it. A new key
        // starts from zeros, so the first group needs no special case.
        for (const auto& pair : counted) {
            CollectionOverlap& overlap = pairs[pair];
            overlap.first = pair.first;
            overlap.second = pair.second;
            overlap.levels[group.tier]++;
            overlap.total++;
        }
    }
    for (const auto& entry : pairs) {
        overview.overlaps.push_back(entry.second);
    }
    // The comparison looks at the total alone. The list comes out of the map in order of file
    // numbers, and a stable sort keeps that order among equal totals.
    std::stable_sort(
        overview.overlaps.begin(), overview.overlaps.end(),
        [](const CollectionOverlap& a, const CollectionOverlap& b) { return a.total > b.total; });
    return overview;
}

std::string overview_text(const DupesOverview& overview, const DupesResults& results,
                          std::size_t mostPairs) {
    std::string text = "Overview\n";
    for (int tier = 1; tier <= tierCount; tier++) {
        if (tier == tierNear && results.similar == 0) {
            continue;
        }
        // Chains are still within these figures, unlike in the index's table; the line after the
        // loop tells how many of them there are.
        text += format_text("  tier %d, %s: %lld groups, %lld duplicates\n", tier, tier_name(tier),
                            static_cast<long long>(overview.counts.groups[tier]),
                            static_cast<long long>(overview.counts.duplicates[tier]));
    }
    if (results.similar > 0) {
        text += format_text(
            "  of these near duplicates, chains kept apart (linked through others, or more than "
            "%zu levels): %lld groups, %lld levels\n",
            mostNearGroupMembers, static_cast<long long>(overview.chains),
            static_cast<long long>(overview.chainLevels));
    }
    if (overview.overlaps.empty()) {
        return text + "No two collections share a level.\n";
    }
    text += format_text("Collections that share levels (%zu pairs, the most shared first):\n",
                        overview.overlaps.size());
    const std::vector<std::string>& files = results.catalog->files;
    // With 45 pairs and mostPairs 20, the first 20 are listed and the closing line says "and 25
    // pairs more". That subtraction is unsigned and is made only when there are more pairs than
    // the limit.
    for (std::size_t i = 0; i < overview.overlaps.size() && i < mostPairs; i++) {
        const CollectionOverlap& overlap = overview.overlaps[i];
        text += format_text(
            "  %lld levels (tiers 1-4: %lld %lld %lld %lld): \"%s\" and \"%s\"\n",
            static_cast<long long>(overlap.total), static_cast<long long>(overlap.levels[1]),
            static_cast<long long>(overlap.levels[2]), static_cast<long long>(overlap.levels[3]),
            static_cast<long long>(overlap.levels[4]), files[overlap.first].c_str(),
            files[overlap.second].c_str());
    }
    if (overview.overlaps.size() > mostPairs) {
        text += format_text("  and %zu pairs more\n", overview.overlaps.size() - mostPairs);
    }
    return text;
}
