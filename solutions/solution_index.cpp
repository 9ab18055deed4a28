// solution_index.cpp: the shapes of move strings and of levels, the index that meets them, and
// the replay that decides.
#include "solutions/solution_index.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "grid/orientation.h"
#include "pattern/move_step.h"
#include "pattern/solution_check.h"

namespace {

// Offsets from the player are packed in 22 bits: row and column, each plus cellBias, in 11 bits.
// A level is at most MAX_LEVEL_SIZE cells on a side, so a string that goes farther than
// farthestStep from its start solves none.
constexpr int32_t cellBias = 1024;
constexpr int32_t farthestStep = 1000;

uint32_t pack(int32_t row, int32_t col) {
    return static_cast<uint32_t>(row + cellBias) << 11 | static_cast<uint32_t>(col + cellBias);
}

int32_t row_of(uint32_t cell) { return static_cast<int32_t>(cell >> 11) - cellBias; }
int32_t col_of(uint32_t cell) { return static_cast<int32_t>(cell & 2047) - cellBias; }

// The offset (row, col) turned as orientation `orientation` turns a pattern.
void turn(int orientation, int32_t& row, int32_t& col) {
    const Orientation& o = orientations[orientation];
    int32_t r = o.swapsSides ? col : row;
    int32_t c = o.swapsSides ? row : col;
    row = o.reversesRows ? -r : r;
    col = o.reversesCols ? -c : c;
}

uint32_t turned_cell(int orientation, uint32_t cell) {
    int32_t row = row_of(cell);
    int32_t col = col_of(cell);
    turn(orientation, row, col);
    return pack(row, col);
}

// The cell that orientation `orientation` turns into `cell`.
uint32_t unturned_cell(int orientation, uint32_t cell) {
    return turned_cell(orientations[orientation].inverse, cell);
}

uint64_t mixed(uint64_t value) {
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ULL;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// The hash of a shape: two sorted lists of cells.
uint64_t shape_key(const std::vector<uint32_t>& offGoals, const std::vector<uint32_t>& emptyGoals) {
    uint64_t key = 0x9E3779B97F4A7C15ULL;
    for (uint32_t cell : offGoals) {
        key = mixed(key ^ cell);
    }
    key = mixed(key ^ 0xFFFFFFFFULL);
    for (uint32_t cell : emptyGoals) {
        key = mixed(key ^ cell);
    }
    return key;
}

std::vector<uint32_t> turned_sorted(const std::vector<uint32_t>& cells, int orientation) {
    std::vector<uint32_t> turned;
    turned.reserve(cells.size());
    for (uint32_t cell : cells) {
        turned.push_back(turned_cell(orientation, cell));
    }
    std::sort(turned.begin(), turned.end());
    return turned;
}

// What a string's replay on an unknown board tells.
struct StringShape {
    bool tooFar = false;
    // The capitals are not the pushes on any board (see solution_index.h).
    bool contradicts = false;
    // S \ E and E \ S, sorted.
    std::vector<uint32_t> leftForGood;
    std::vector<uint32_t> reachedForGood;
};

// The board of the replay, as large as the path and the cells beyond it: 0 for a cell nothing
// has entered, -1 for one entered and empty now, k > 0 for one that holds box k - 1.
struct ReplayBoard {
    int32_t top = 0;
    int32_t left = 0;
    int32_t width = 0;
    std::vector<int32_t> cells;
};

int32_t& board_cell(ReplayBoard& board, int32_t row, int32_t col) {
    return board.cells[static_cast<std::size_t>(row - board.top) * board.width +
                       static_cast<std::size_t>(col - board.left)];
}

StringShape shape_of(const std::string& moves) {
    StringShape shape;
    // The rectangle of the path, with the cells a push may reach.
    int32_t row = 0;
    int32_t col = 0;
    int32_t top = -1;
    int32_t bottom = 1;
    int32_t left = -1;
    int32_t right = 1;
    for (char letter : moves) {
        int32_t rowStep = 0;
        int32_t colStep = 0;
        move_step(letter, &rowStep, &colStep);
        row += rowStep;
        col += colStep;
        top = std::min(top, row - 1);
        bottom = std::max(bottom, row + 1);
        left = std::min(left, col - 1);
        right = std::max(right, col + 1);
        if (-top > farthestStep || bottom > farthestStep || -left > farthestStep ||
            right > farthestStep) {
            shape.tooFar = true;
            return shape;
        }
    }
    ReplayBoard board;
    board.top = top;
    board.left = left;
    board.width = right - left + 1;
    board.cells.assign(static_cast<std::size_t>(bottom - top + 1) * board.width, 0);
    struct Box {
        uint32_t start;
        uint32_t at;
    };
    std::vector<Box> boxes;
    row = 0;
    col = 0;
    board_cell(board, 0, 0) = -1;
    for (char letter : moves) {
        int32_t rowStep = 0;
        int32_t colStep = 0;
        move_step(letter, &rowStep, &colStep);
        const int32_t nextRow = row + rowStep;
        const int32_t nextCol = col + colStep;
        int32_t& next = board_cell(board, nextRow, nextCol);
        if (letter >= 'A' && letter <= 'Z') {
            int32_t& beyond = board_cell(board, nextRow + rowStep, nextCol + colStep);
            // A push into a box, or where the player or a box has been and left no box.
            if (beyond > 0 || next == -1) {
                shape.contradicts = true;
                break;
            }
            if (next == 0) {
                boxes.push_back(Box{pack(nextRow, nextCol), 0});
                next = static_cast<int32_t>(boxes.size());
            }
            boxes[static_cast<std::size_t>(next - 1)].at =
                pack(nextRow + rowStep, nextCol + colStep);
            beyond = next;
        } else if (next > 0) {
            // A small letter that walks into a box pushes it.
            shape.contradicts = true;
            break;
        }
        next = -1;
        row = nextRow;
        col = nextCol;
    }
    if (shape.contradicts) {
        return shape;
    }
    std::vector<uint32_t> starts;
    std::vector<uint32_t> ends;
    for (const Box& box : boxes) {
        starts.push_back(box.start);
        ends.push_back(box.at);
    }
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    std::set_difference(starts.begin(), starts.end(), ends.begin(), ends.end(),
                        std::back_inserter(shape.leftForGood));
    std::set_difference(ends.begin(), ends.end(), starts.begin(), starts.end(),
                        std::back_inserter(shape.reachedForGood));
    return shape;
}

// The cells the player of `moves` stands on, sorted; empty when it goes too far.
std::vector<uint32_t> visited_cells(const std::string& moves) {
    std::vector<uint32_t> visited = {pack(0, 0)};
    int32_t row = 0;
    int32_t col = 0;
    for (char letter : moves) {
        int32_t rowStep = 0;
        int32_t colStep = 0;
        move_step(letter, &rowStep, &colStep);
        row += rowStep;
        col += colStep;
        if (std::abs(row) > farthestStep || std::abs(col) > farthestStep) {
            return {};
        }
        visited.push_back(pack(row, col));
    }
    std::sort(visited.begin(), visited.end());
    visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
    return visited;
}

bool one_case(const std::string& moves) {
    bool small = false;
    bool capital = false;
    for (char letter : moves) {
        small = small || (letter >= 'a' && letter <= 'z');
        capital = capital || (letter >= 'A' && letter <= 'Z');
    }
    return !(small && capital);
}

bool key_less(const SolutionEntry& a, const SolutionEntry& b) { return a.key < b.key; }

// A valid level's shape: its boxes off goals and its goals without a box, from its player, each
// list sorted (the cells are packed row by row).
void level_shape(const Level* level, std::vector<uint32_t>& offGoals,
                 std::vector<uint32_t>& emptyGoals) {
    offGoals.clear();
    emptyGoals.clear();
    const std::size_t count = static_cast<std::size_t>(level->rows) * level->cols;
    const uint32_t cols = static_cast<uint32_t>(level->cols);
    uint32_t player = 0;
    const auto take = [&](std::size_t i) {
        const char c = level->cells[i];
        if (c != '$' && c != '.' && c != '+' && c != '@') {
            return;
        }
        const uint32_t cell =
            static_cast<uint32_t>(i / cols) << 11 | static_cast<uint32_t>(i % cols);
        if (c == '$') {
            offGoals.push_back(cell);
        } else if (c != '@') {
            emptyGoals.push_back(cell);
        }
        if (c == '@' || c == '+') {
            player = cell;
        }
    };
    // Eight cells at a time: most are walls and floor. A word that may hold one of the four
    // characters (the test can say so of a word that does not) is looked at cell by cell.
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    const auto may_hold = [](uint64_t word, unsigned char c) {
        const uint64_t v = word ^ (ones * c);
        return ((v - ones) & ~v & highs) != 0;
    };
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, level->cells + i, 8);
        if (may_hold(word, '$') || may_hold(word, '.') || may_hold(word, '+') ||
            may_hold(word, '@')) {
            for (std::size_t k = i; k < i + 8; k++) {
                take(k);
            }
        }
    }
    for (; i < count; i++) {
        take(i);
    }
    // Row and column are each less than cellBias: the offset is the difference plus the bias.
    const uint32_t shift = pack(0, 0) - player;
    for (uint32_t& each : offGoals) {
        each += shift;
    }
    for (uint32_t& each : emptyGoals) {
        each += shift;
    }
}

}  // namespace

void build_solution_index(const MoveStrings& strings, SolutionIndex& index) {
    index = SolutionIndex{};
    index.visited.resize(strings.size());
    for (std::size_t s = 0; s < strings.size(); s++) {
        const std::string& moves = strings[s];
        const uint32_t solution = static_cast<uint32_t>(s);
        StringShape shape;
        if (!one_case(moves)) {
            shape = shape_of(moves);
        }
        if (shape.tooFar) {
            index.tooFar++;
            continue;
        }
        if (!one_case(moves) && !shape.contradicts) {
            for (int o = 0; o < orientationCount; o++) {
                SolutionEntry entry;
                entry.key = shape_key(turned_sorted(shape.leftForGood, o),
                                      turned_sorted(shape.reachedForGood, o));
                entry.moves = solution;
                entry.orientation = static_cast<uint8_t>(o);
                index.byShape.push_back(entry);
            }
            continue;
        }
        std::vector<uint32_t> visited = visited_cells(moves);
        if (visited.empty()) {
            index.tooFar++;
            continue;
        }
        for (int o = 0; o < orientationCount; o++) {
            for (uint32_t cell : visited) {
                SolutionEntry entry;
                entry.key = turned_cell(o, cell);
                entry.moves = solution;
                entry.orientation = static_cast<uint8_t>(o);
                index.byVisitedCell.push_back(entry);
            }
        }
        index.visited[s] = std::move(visited);
        index.byPath.push_back(solution);
    }
    std::sort(index.byShape.begin(), index.byShape.end(), key_less);
    std::sort(index.byVisitedCell.begin(), index.byVisitedCell.end(), key_less);
}

void find_solutions_of_level(const SolutionIndex& index, const MoveStrings& strings,
                             const Level* level, SolutionLookup& lookup,
                             std::vector<SolutionMatch>& found) {
    std::vector<uint32_t>& offGoals = lookup.offGoals;
    std::vector<uint32_t>& emptyGoals = lookup.emptyGoals;
    level_shape(level, offGoals, emptyGoals);
    std::vector<SolutionMatch>& candidates = lookup.candidates;
    candidates.clear();
    SolutionEntry wanted;
    wanted.key = shape_key(offGoals, emptyGoals);
    const auto shapes =
        std::equal_range(index.byShape.begin(), index.byShape.end(), wanted, key_less);
    for (auto entry = shapes.first; entry != shapes.second; ++entry) {
        candidates.push_back(SolutionMatch{entry->moves, entry->orientation});
    }
    const auto covers = [&index, &offGoals](uint32_t solution, int orientation) {
        const std::vector<uint32_t>& visited = index.visited[solution];
        for (uint32_t cell : offGoals) {
            if (!std::binary_search(visited.begin(), visited.end(),
                                    unturned_cell(orientation, cell))) {
                return false;
            }
        }
        return true;
    };
    if (offGoals.empty()) {
        // Already solved: any legal walk solves it.
        for (uint32_t solution : index.byPath) {
            for (int o = 0; o < orientationCount; o++) {
                candidates.push_back(SolutionMatch{solution, o});
            }
        }
    } else {
        wanted.key = offGoals.front();
        const auto paths = std::equal_range(index.byVisitedCell.begin(), index.byVisitedCell.end(),
                                            wanted, key_less);
        for (auto entry = paths.first; entry != paths.second; ++entry) {
            if (covers(entry->moves, entry->orientation)) {
                candidates.push_back(SolutionMatch{entry->moves, entry->orientation});
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const SolutionMatch& a, const SolutionMatch& b) {
                  return a.moves != b.moves ? a.moves < b.moves : a.orientation < b.orientation;
              });
    const std::size_t before = found.size();
    for (const SolutionMatch& candidate : candidates) {
        if (found.size() > before && found.back().moves == candidate.moves) {
            continue;
        }
        const std::string& moves = strings[candidate.moves];
        if (is_lurd_solution(level, candidate.orientation == 0
                                        ? moves.c_str()
                                        : turned_moves(moves, candidate.orientation).c_str())) {
            found.push_back(candidate);
        }
    }
}

std::string turned_moves(const std::string& moves, int orientation) {
    std::string turned = moves;
    for (char& letter : turned) {
        int32_t row = 0;
        int32_t col = 0;
        if (!move_step(letter, &row, &col)) {
            continue;
        }
        turn(orientation, row, col);
        const bool capital = letter >= 'A' && letter <= 'Z';
        const char small = row < 0 ? 'u' : row > 0 ? 'd' : col < 0 ? 'l' : 'r';
        letter = capital ? static_cast<char>(small - 'a' + 'A') : small;
    }
    return turned;
}
