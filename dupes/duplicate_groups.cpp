// duplicate_groups.cpp: sorts the levels by their identities and cuts the runs of equal ones
// into groups of tiers 1 to 3.
#include "dupes/duplicate_groups.h"

#include <algorithm>
#include <numeric>

namespace {

// A level's identities, in the order that groups them.
struct SortKey {
    LevelId unique;
    LevelId exact;
    LevelId text;
    uint32_t level;

    bool operator<(const SortKey& other) const {
        if (unique != other.unique) {
            return unique < other.unique;
        }
        if (exact != other.exact) {
            return exact < other.exact;
        }
        if (text != other.text) {
            return text < other.text;
        }
        return level < other.level;
    }
};

int32_t add_group(std::vector<DuplicateGroup>& groups, int tier, std::vector<GroupMember> members) {
    std::sort(members.begin(), members.end(),
              [](const GroupMember& a, const GroupMember& b) { return a.level < b.level; });
    DuplicateGroup group;
    group.tier = tier;
    group.members = std::move(members);
    groups.push_back(std::move(group));
    return static_cast<int32_t>(groups.size() - 1);
}

GroupMember member(uint32_t level, int32_t standsFor) {
    GroupMember result;
    result.level = level;
    result.standsFor = standsFor;
    return result;
}

}  // namespace

DuplicateGroups group_identical_levels(const LevelCatalog& catalog) {
    // The identities of the levels that may share one copied out of the catalog and sorted:
    // equal ones fall together, and within them the levels come in reading order. A level
    // whose grid was not digested shares none and stands alone for its Unique-Id.
    const std::size_t count = catalog.levels.size();
    // The group each level that is first of its Unique-Id stands for, or notFirst.
    constexpr int32_t notFirst = -2;
    std::vector<int32_t> firstGroups(count, notFirst);
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; i++) {
        const CatalogGrid& grid = catalog_grid_of(catalog, i);
        if (grid.digests != CatalogGrid::notDigested) {
            const LevelIds& ids = catalog.digests[grid.digests];
            keys.push_back({ids.unique, ids.exact, ids.text, static_cast<uint32_t>(i)});
        } else {
            firstGroups[i] = -1;
        }
    }
    std::sort(keys.begin(), keys.end());
    DuplicateGroups result;
    // Each group holds two levels or more, none twice, and a level stands in one group of each
    // tier at the most.
    std::vector<DuplicateGroup> groups;
    groups.reserve(keys.size() * 3 / 2);
    std::vector<std::pair<uint32_t, int32_t>> firsts;
    std::vector<GroupMember> exactFirsts;
    std::vector<GroupMember> textFirsts;
    const std::size_t keyCount = keys.size();
    std::size_t uniqueBegin = 0;
    while (uniqueBegin < keyCount) {
        const LevelId unique = keys[uniqueBegin].unique;
        exactFirsts.clear();
        uint32_t uniqueFirst = keys[uniqueBegin].level;
        std::size_t exactBegin = uniqueBegin;
        while (exactBegin < keyCount && keys[exactBegin].unique == unique) {
            const LevelId exact = keys[exactBegin].exact;
            textFirsts.clear();
            uint32_t exactFirst = keys[exactBegin].level;
            std::size_t textBegin = exactBegin;
            int32_t onlyTextGroup = -1;
            while (textBegin < keyCount && keys[textBegin].unique == unique &&
                   keys[textBegin].exact == exact) {
                const LevelId text = keys[textBegin].text;
                std::size_t textEnd = textBegin + 1;
                while (textEnd < keyCount && keys[textEnd].unique == unique &&
                       keys[textEnd].exact == exact && keys[textEnd].text == text) {
                    textEnd++;
                }
                // In reading order within one text: the first copy is the first read.
                int32_t textGroup = -1;
                if (textEnd - textBegin >= 2) {
                    std::vector<GroupMember> copies;
                    copies.reserve(textEnd - textBegin);
                    for (std::size_t k = textBegin; k < textEnd; k++) {
                        copies.push_back(member(keys[k].level, -1));
                    }
                    textGroup = add_group(groups, tierSameText, std::move(copies));
                }
                textFirsts.push_back(member(keys[textBegin].level, textGroup));
                exactFirst = std::min(exactFirst, keys[textBegin].level);
                onlyTextGroup = textGroup;
                textBegin = textEnd;
            }
            int32_t exactGroup = -1;
            if (textFirsts.size() >= 2) {
                exactGroup = add_group(groups, tierSameExactId, textFirsts);
            } else {
                exactGroup = onlyTextGroup;
            }
            exactFirsts.push_back(member(exactFirst, exactGroup));
            uniqueFirst = std::min(uniqueFirst, exactFirst);
            exactBegin = textBegin;
        }
        int32_t uniqueGroup = exactFirsts.size() == 1 ? exactFirsts[0].standsFor : -1;
        if (exactFirsts.size() >= 2) {
            uniqueGroup = add_group(groups, tierSameUniqueId, exactFirsts);
        }
        firsts.emplace_back(uniqueFirst, uniqueGroup);
        uniqueBegin = exactBegin;
    }

    // Report order: by tier, then by the first member read.
    std::vector<int32_t> groupOrder(groups.size());
    std::iota(groupOrder.begin(), groupOrder.end(), 0);
    std::sort(groupOrder.begin(), groupOrder.end(), [&groups](int32_t a, int32_t b) {
        const DuplicateGroup& x = groups[static_cast<std::size_t>(a)];
        const DuplicateGroup& y = groups[static_cast<std::size_t>(b)];
        if (x.tier != y.tier) {
            return x.tier < y.tier;
        }
        return x.members[0].level < y.members[0].level;
    });
    std::vector<int32_t> newIndex(groups.size());
    for (std::size_t i = 0; i < groupOrder.size(); i++) {
        newIndex[static_cast<std::size_t>(groupOrder[i])] = static_cast<int32_t>(i);
    }
    auto renumber = [&newIndex](int32_t group) {
        return group < 0 ? group : newIndex[static_cast<std::size_t>(group)];
    };
    result.groups.reserve(groups.size());
    for (int32_t old : groupOrder) {
        DuplicateGroup& group = groups[static_cast<std::size_t>(old)];
        for (GroupMember& entry : group.members) {
            entry.standsFor = renumber(entry.standsFor);
        }
        result.groups.push_back(std::move(group));
    }

    for (const auto& first : firsts) {
        firstGroups[first.first] = renumber(first.second);
    }
    result.uniqueFirsts.reserve(count);
    result.uniqueFirstGroups.reserve(count);
    for (std::size_t i = 0; i < count; i++) {
        if (firstGroups[i] != notFirst) {
            result.uniqueFirsts.push_back(static_cast<uint32_t>(i));
            result.uniqueFirstGroups.push_back(firstGroups[i]);
        }
    }
    return result;
}

TierCounts count_tiers(const DuplicateGroups& groups) {
    TierCounts counts;
    for (const DuplicateGroup& group : groups.groups) {
        counts.groups[group.tier]++;
        counts.duplicates[group.tier] += static_cast<int64_t>(group.members.size()) - 1;
    }
    return counts;
}
