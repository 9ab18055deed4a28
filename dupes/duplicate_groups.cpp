// duplicate_groups.cpp: sorts the levels by their identities and cuts the runs of equal ones
// into groups of tiers 1 to 3.
#include "dupes/duplicate_groups.h"

#include <algorithm>
#include <numeric>

namespace {

// The smallest catalog index in order[begin, end).
uint32_t first_read(const std::vector<uint32_t>& order, std::size_t begin, std::size_t end) {
    return *std::min_element(order.begin() + static_cast<std::ptrdiff_t>(begin),
                             order.begin() + static_cast<std::ptrdiff_t>(end));
}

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
    const std::deque<CatalogLevel>& levels = catalog.levels;
    std::vector<uint32_t> order(levels.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&levels](uint32_t a, uint32_t b) {
        const LevelIds& x = levels[a].ids;
        const LevelIds& y = levels[b].ids;
        if (x.unique != y.unique) {
            return x.unique < y.unique;
        }
        if (x.exact != y.exact) {
            return x.exact < y.exact;
        }
        if (x.text != y.text) {
            return x.text < y.text;
        }
        return a < b;
    });

    DuplicateGroups result;
    std::vector<DuplicateGroup> groups;
    std::vector<std::pair<uint32_t, int32_t>> firsts;
    const std::size_t count = order.size();
    std::size_t uniqueBegin = 0;
    while (uniqueBegin < count) {
        const LevelId unique = levels[order[uniqueBegin]].ids.unique;
        std::vector<GroupMember> exactFirsts;
        std::size_t exactBegin = uniqueBegin;
        while (exactBegin < count && levels[order[exactBegin]].ids.unique == unique) {
            const LevelId exact = levels[order[exactBegin]].ids.exact;
            std::vector<GroupMember> textFirsts;
            std::size_t textBegin = exactBegin;
            int32_t onlyTextGroup = -1;
            while (textBegin < count && levels[order[textBegin]].ids.unique == unique &&
                   levels[order[textBegin]].ids.exact == exact) {
                const LevelId text = levels[order[textBegin]].ids.text;
                std::size_t textEnd = textBegin;
                std::vector<GroupMember> copies;
                while (textEnd < count && levels[order[textEnd]].ids.unique == unique &&
                       levels[order[textEnd]].ids.exact == exact &&
                       levels[order[textEnd]].ids.text == text) {
                    copies.push_back(member(order[textEnd], -1));
                    textEnd++;
                }
                // Sorted by index within one text: the first copy is the first read.
                int32_t textGroup = -1;
                if (copies.size() >= 2) {
                    textGroup = add_group(groups, tierSameText, copies);
                }
                textFirsts.push_back(member(order[textBegin], textGroup));
                onlyTextGroup = textGroup;
                textBegin = textEnd;
            }
            int32_t exactGroup = -1;
            if (textFirsts.size() >= 2) {
                exactGroup = add_group(groups, tierSameExactId, textFirsts);
            } else {
                exactGroup = onlyTextGroup;
            }
            exactFirsts.push_back(member(first_read(order, exactBegin, textBegin), exactGroup));
            exactBegin = textBegin;
        }
        int32_t uniqueGroup = exactFirsts.size() == 1 ? exactFirsts[0].standsFor : -1;
        if (exactFirsts.size() >= 2) {
            uniqueGroup = add_group(groups, tierSameUniqueId, exactFirsts);
        }
        firsts.emplace_back(first_read(order, uniqueBegin, exactBegin), uniqueGroup);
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
    for (int32_t old : groupOrder) {
        DuplicateGroup& group = groups[static_cast<std::size_t>(old)];
        for (GroupMember& entry : group.members) {
            entry.standsFor = renumber(entry.standsFor);
        }
        result.groups.push_back(std::move(group));
    }

    std::sort(firsts.begin(), firsts.end());
    for (const auto& first : firsts) {
        result.uniqueFirsts.push_back(first.first);
        result.uniqueFirstGroups.push_back(renumber(first.second));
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
