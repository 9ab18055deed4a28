// near_duplicates.cpp: blocks the levels on size and cell counts, compares the candidate pairs
// with the matcher, and links the pairs found into groups.
#include "dupes/near_duplicates.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "base/os.h"
#include "dupes/level_compare.h"
#include "dupes/playable_form.h"
#include "grid/orientation.h"
#include "match/compiled_pattern.h"

namespace {

// The playable form of one level, player lifted off, with its counts: of the whole grid, and of
// each row and each column (cellKinds counts a line).
struct Form {
    uint32_t level = 0;
    Level* grid = nullptr;
    int32_t originRow = 0;
    int32_t originCol = 0;
    int64_t cells = 0;
    int32_t boxes = 0;
    int32_t counts[cellKinds] = {};
    std::vector<uint16_t> rowCounts;
    std::vector<uint16_t> colCounts;
};

Form make_form(const LevelCatalog& catalog, uint32_t index) {
    Form form;
    form.level = index;
    Level* read = catalog_grid(catalog, index);
    form.grid = playable_form(read, &form.originRow, &form.originCol);
    free_level(read);
    const int32_t rows = form.grid->rows;
    const int32_t cols = form.grid->cols;
    form.cells = static_cast<int64_t>(rows) * cols;
    form.rowCounts.assign(static_cast<std::size_t>(rows) * cellKinds, 0);
    form.colCounts.assign(static_cast<std::size_t>(cols) * cellKinds, 0);
    for (int32_t r = 0; r < rows; r++) {
        for (int32_t c = 0; c < cols; c++) {
            char& cell = form.grid->cells[static_cast<std::size_t>(r) * cols + c];
            cell = cell == '@' ? ' ' : cell == '+' ? '.' : cell;
            const int kind = kind_of(cell);
            form.counts[kind]++;
            form.rowCounts[static_cast<std::size_t>(r) * cellKinds + kind]++;
            form.colCounts[static_cast<std::size_t>(c) * cellKinds + kind]++;
        }
    }
    form.boxes = form.counts[3] + form.counts[4];
    return form;
}

// True when `other` may still match `pattern`: the matcher's matched cells are at most the
// cells of each kind the two have in common, and differing box counts leave as many cells
// unmatched.
bool may_match(const Form& pattern, const Form& other, double required) {
    if (static_cast<double>(std::abs(pattern.boxes - other.boxes)) >
        static_cast<double>(pattern.cells) - required) {
        return false;
    }
    int64_t common = 0;
    for (int k = 0; k < cellKinds; k++) {
        common += std::min(pattern.counts[k], other.counts[k]);
    }
    return static_cast<double>(common) >= required;
}

// The orientations of `pattern` that may still match `other`: those whose overlap can hold
// enough cells, and where some row offset and some column offset leave enough cells that may
// match (some_offset_reaches).
unsigned orientations_to_try(const Form& pattern, const Form& other, double required) {
    const int32_t rows = pattern.grid->rows;
    const int32_t cols = pattern.grid->cols;
    const int32_t otherRows = other.grid->rows;
    const int32_t otherCols = other.grid->cols;
    unsigned mask = 0;
    for (int orientation = 0; orientation < orientationCount; orientation++) {
        const Orientation& o = orientations[orientation];
        const bool swap = o.swapsSides;
        const int32_t turnedRows = swap ? cols : rows;
        const int32_t turnedCols = swap ? rows : cols;
        const double overlap = static_cast<double>(std::min(turnedRows, otherRows)) *
                               static_cast<double>(std::min(turnedCols, otherCols));
        if (overlap < required) {
            continue;
        }
        const std::vector<uint16_t>& turnedRowCounts = swap ? pattern.colCounts : pattern.rowCounts;
        const std::vector<uint16_t>& turnedColCounts = swap ? pattern.rowCounts : pattern.colCounts;
        if (!some_offset_reaches(turnedRowCounts, o.reversesRows, other.rowCounts, required) ||
            !some_offset_reaches(turnedColCounts, o.reversesCols, other.colCounts, required)) {
            continue;
        }
        mask |= 1u << orientation;
    }
    return mask;
}

// A pair found alike: the pattern form and the other form. How they compared is worked out
// again for the pairs that link a group's members: keeping it for every pair took memory that
// grew with the square of the levels.
struct Link {
    uint32_t pattern;
    uint32_t other;
};

// The member for form `form` of a link, seen from the other side, with the comparison of the
// link's two forms.
GroupMember linked_member(const std::vector<Form>& forms, const Link& link,
                          const LevelComparison& comparison, uint32_t form, int32_t partner) {
    GroupMember member;
    member.level = forms[form].level;
    member.partner = partner;
    member.percentage = comparison.percentage;
    const bool isPattern = link.pattern == form;
    const Form& here = forms[form];
    const Form& there = forms[isPattern ? link.other : link.pattern];
    member.sameSize = here.cells == there.cells;
    // The orientation that turns the partner onto this member.
    member.orientation =
        isPattern ? orientations[comparison.orientation].inverse : comparison.orientation;
    const Form& patternForm = forms[link.pattern];
    const Form& otherForm = forms[link.other];
    for (const ComparedCell& cell : comparison.differences) {
        const int32_t patternRow = cell.patternRow + patternForm.originRow;
        const int32_t patternCol = cell.patternCol + patternForm.originCol;
        const int32_t otherRow = cell.levelRow + otherForm.originRow;
        const int32_t otherCol = cell.levelCol + otherForm.originCol;
        CellDifference difference;
        difference.row = isPattern ? patternRow : otherRow;
        difference.col = isPattern ? patternCol : otherCol;
        difference.partnerRow = isPattern ? otherRow : patternRow;
        difference.partnerCol = isPattern ? otherCol : patternCol;
        difference.here = isPattern ? cell.patternCell : cell.levelCell;
        difference.there = isPattern ? cell.levelCell : cell.patternCell;
        member.differences.push_back(difference);
    }
    return member;
}

// The pattern cells that must match for `pattern` to be alike at `percentage` per cent.
double required_cells(const Form& pattern, int percentage) {
    return static_cast<double>(percentage) / 100.0 * static_cast<double>(pattern.cells);
}

// How the two forms of `link` compare, as find_links found them alike.
LevelComparison compare_link(const std::vector<Form>& forms, const Link& link, int percentage) {
    const Form& pattern = forms[link.pattern];
    const Form& other = forms[link.other];
    CompiledPattern compiled = whole_level_pattern(pattern.grid, percentage);
    LevelComparison comparison;
    compare_levels(compiled, other.grid,
                   orientations_to_try(pattern, other, required_cells(pattern, percentage)),
                   &comparison);
    return comparison;
}

// The forms by box count, each block by cells and, of equal counts, the one read last first.
struct Blocks {
    std::vector<std::vector<uint32_t>> byBoxes;
    int32_t mostBoxes = 0;
};

bool comes_before(const std::vector<Form>& forms, uint32_t a, uint32_t b) {
    if (forms[a].cells != forms[b].cells) {
        return forms[a].cells < forms[b].cells;
    }
    return forms[a].level > forms[b].level;
}

Blocks make_blocks(const std::vector<Form>& forms) {
    Blocks blocks;
    for (const Form& form : forms) {
        blocks.mostBoxes = std::max(blocks.mostBoxes, form.boxes);
    }
    blocks.byBoxes.resize(static_cast<std::size_t>(blocks.mostBoxes) + 1);
    for (uint32_t i = 0; i < forms.size(); i++) {
        blocks.byBoxes[static_cast<std::size_t>(forms[i].boxes)].push_back(i);
    }
    for (std::vector<uint32_t>& block : blocks.byBoxes) {
        std::sort(block.begin(), block.end(),
                  [&forms](uint32_t a, uint32_t b) { return comes_before(forms, a, b); });
    }
    return blocks;
}

// What the processors share while they look for pairs: how many they found, and whether to
// give up (too many pairs, or a stop was asked for).
struct PairSearch {
    std::atomic<uint64_t> found{0};
    std::atomic<int> tooMany{0};
    const std::atomic<int>* stop = nullptr;
    uint64_t mostPairs = maxNearPairs;

    bool ends() const {
        return tooMany.load(std::memory_order_relaxed) != 0 ||
               (stop != nullptr && stop->load(std::memory_order_relaxed) != 0);
    }
};

// The pairs found alike with the forms first, first + step, first + 2 step, ... as patterns.
// Every pair of box counts at most one apart is tried once: the pattern is the form that comes
// later in the block order (more cells; of equal counts, the one read first). Gives up once the
// processors have found more than search.mostPairs pairs together, or a stop is asked for.
std::vector<Link> find_links(const std::vector<Form>& forms, const Blocks& blocks, int percentage,
                             uint32_t first, uint32_t step, PairSearch& search) {
    std::vector<Link> links;
    for (uint32_t patternIndex = first; patternIndex < forms.size() && !search.ends();
         patternIndex += step) {
        const Form& pattern = forms[patternIndex];
        const double required = required_cells(pattern, percentage);
        CompiledPattern compiled;
        bool made = false;
        for (int32_t boxes = std::max(0, pattern.boxes - 1);
             boxes <= std::min(blocks.mostBoxes, pattern.boxes + 1); boxes++) {
            const std::vector<uint32_t>& block = blocks.byBoxes[static_cast<std::size_t>(boxes)];
            // The forms that come before the pattern, largest first.
            std::size_t end =
                static_cast<std::size_t>(std::lower_bound(block.begin(), block.end(), patternIndex,
                                                          [&forms](uint32_t a, uint32_t b) {
                                                              return comes_before(forms, a, b);
                                                          }) -
                                         block.begin());
            while (end-- > 0) {
                const Form& candidate = forms[block[end]];
                if (static_cast<double>(candidate.cells) < required) {
                    break;
                }
                if (!may_match(pattern, candidate, required)) {
                    continue;
                }
                const unsigned mask = orientations_to_try(pattern, candidate, required);
                if (mask == 0) {
                    continue;
                }
                if (!made) {
                    compiled = whole_level_pattern(pattern.grid, percentage);
                    made = true;
                }
                LevelComparison comparison;
                if (compare_levels(compiled, candidate.grid, mask, &comparison)) {
                    links.push_back({patternIndex, block[end]});
                    if (search.found.fetch_add(1, std::memory_order_relaxed) + 1 >
                        search.mostPairs) {
                        search.tooMany = 1;
                        return links;
                    }
                }
            }
        }
    }
    return links;
}

// One processor's share of the patterns, and where its pairs go.
struct LinkShare {
    const std::vector<Form>* forms;
    const Blocks* blocks;
    int percentage;
    uint32_t share;
    uint32_t shares;
    PairSearch* search;
    std::vector<Link>* found;
};

void find_share(void* linkShare) {
    const LinkShare& s = *static_cast<const LinkShare*>(linkShare);
    *s.found = find_links(*s.forms, *s.blocks, s.percentage, s.share, s.shares, *s.search);
}

}  // namespace

bool some_offset_reaches(const std::vector<uint16_t>& first, bool firstReversed,
                         const std::vector<uint16_t>& second, double required) {
    const std::size_t firstLines = first.size() / cellKinds;
    const std::size_t secondLines = second.size() / cellKinds;
    const std::size_t shorter = std::min(firstLines, secondLines);
    const std::size_t offsets = std::max(firstLines, secondLines) - shorter + 1;
    for (std::size_t offset = 0; offset < offsets; offset++) {
        int64_t common = 0;
        for (std::size_t line = 0; line < shorter; line++) {
            std::size_t a = firstLines <= secondLines ? line : line + offset;
            const std::size_t b = firstLines <= secondLines ? line + offset : line;
            a = firstReversed ? firstLines - 1 - a : a;
            for (int k = 0; k < cellKinds; k++) {
                common += std::min(first[a * cellKinds + k], second[b * cellKinds + k]);
            }
        }
        if (static_cast<double>(common) >= required) {
            return true;
        }
    }
    return false;
}

NearSearchOutcome find_near_duplicates(const LevelCatalog& catalog, int percentage,
                                       DuplicateGroups& groups, const std::atomic<int>* stop,
                                       uint64_t mostPairs) {
    std::vector<Form> forms;
    forms.reserve(groups.uniqueFirsts.size());
    for (uint32_t index : groups.uniqueFirsts) {
        forms.push_back(make_form(catalog, index));
    }
    const Blocks blocks = make_blocks(forms);

    // The patterns are shared out among the processors, each finding its pairs on its own; a
    // share whose thread cannot be started is found on this one.
    PairSearch search;
    search.stop = stop;
    search.mostPairs = mostPairs;
    const uint32_t workers = std::min(8u, processor_count());
    std::vector<std::vector<Link>> found(workers);
    std::vector<LinkShare> shares;
    for (uint32_t w = 0; w < workers; w++) {
        shares.push_back({&forms, &blocks, percentage, w, workers, &search, &found[w]});
    }
    std::vector<Thread> threads(workers);
    std::vector<bool> started(workers, false);
    for (uint32_t w = 1; w < workers; w++) {
        started[w] = start_thread(find_share, &shares[w], &threads[w]);
    }
    for (uint32_t w = 0; w < workers; w++) {
        if (!started[w]) {
            find_share(&shares[w]);
        }
    }
    for (uint32_t w = 1; w < workers; w++) {
        if (started[w]) {
            join_thread(threads[w]);
        }
    }
    NearSearchOutcome outcome;
    outcome.tooManyPairs = search.tooMany != 0;
    outcome.stopped = !outcome.tooManyPairs && stop != nullptr && *stop != 0;
    if (outcome.tooManyPairs || outcome.stopped) {
        for (Form& form : forms) {
            free_level(form.grid);
        }
        return outcome;
    }
    std::vector<Link> links;
    links.reserve(search.found.load());
    for (std::vector<Link>& share : found) {
        links.insert(links.end(), share.begin(), share.end());
        std::vector<Link>().swap(share);
    }
    std::sort(links.begin(), links.end(), [](const Link& a, const Link& b) {
        return a.pattern != b.pattern ? a.pattern < b.pattern : a.other < b.other;
    });

    // The links of each form, in the order of the sorted pairs: form f's are
    // linkOf[firstLink[f]] up to linkOf[firstLink[f + 1]].
    std::vector<uint32_t> firstLink(forms.size() + 1, 0);
    for (const Link& link : links) {
        firstLink[link.pattern + 1]++;
        firstLink[link.other + 1]++;
    }
    for (std::size_t f = 0; f < forms.size(); f++) {
        firstLink[f + 1] += firstLink[f];
    }
    std::vector<uint32_t> linkOf(firstLink.back());
    std::vector<uint32_t> filled(firstLink.begin(), firstLink.end() - 1);
    for (uint32_t i = 0; i < links.size(); i++) {
        linkOf[filled[links[i].pattern]++] = i;
        linkOf[filled[links[i].other]++] = i;
    }

    // Link the pairs into sets; each set becomes a group, grown from its first read level along
    // the pairs found, each member linked to the one it was found alike to.
    std::vector<bool> placed(forms.size(), false);
    // uniqueFirsts are in reading order, so the first form met of each set is its first read.
    for (uint32_t start = 0; start < forms.size(); start++) {
        if (placed[start] || firstLink[start] == firstLink[start + 1]) {
            continue;
        }
        DuplicateGroup group;
        group.tier = tierNear;
        GroupMember first;
        first.level = forms[start].level;
        first.standsFor = groups.uniqueFirstGroups[start];
        first.percentage = 100.0;
        group.members.push_back(first);
        placed[start] = true;
        std::vector<uint32_t> memberForms = {start};
        for (std::size_t next = 0; next < memberForms.size(); next++) {
            const uint32_t form = memberForms[next];
            for (uint32_t at = firstLink[form]; at < firstLink[form + 1]; at++) {
                const Link& link = links[linkOf[at]];
                const uint32_t other = link.pattern == form ? link.other : link.pattern;
                if (placed[other]) {
                    continue;
                }
                placed[other] = true;
                GroupMember member =
                    linked_member(forms, link, compare_link(forms, link, percentage), other,
                                  static_cast<int32_t>(next));
                member.standsFor = groups.uniqueFirstGroups[other];
                group.members.push_back(std::move(member));
                memberForms.push_back(other);
            }
        }
        groups.groups.push_back(std::move(group));
    }
    for (Form& form : forms) {
        free_level(form.grid);
    }
    return outcome;
}

bool compare_near_levels(const LevelCatalog& catalog, uint32_t reference, uint32_t level,
                         int percentage, GroupMember& member) {
    std::vector<Form> forms = {make_form(catalog, reference), make_form(catalog, level)};
    // As in the search: the one with more cells (of equal counts, the one read first) is the
    // pattern.
    const Link link = comes_before(forms, 0, 1) ? Link{1, 0} : Link{0, 1};
    const Form& pattern = forms[link.pattern];
    const Form& other = forms[link.other];
    const double required = required_cells(pattern, percentage);
    bool alike = false;
    if (may_match(pattern, other, required)) {
        const unsigned tried = orientations_to_try(pattern, other, required);
        CompiledPattern compiled = whole_level_pattern(pattern.grid, percentage);
        LevelComparison comparison;
        alike = tried != 0 && compare_levels(compiled, other.grid, tried, &comparison);
        if (alike) {
            member = linked_member(forms, link, comparison, 1, 0);
        }
    }
    for (Form& form : forms) {
        free_level(form.grid);
    }
    return alike;
}
