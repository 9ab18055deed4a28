// level_digest.cpp: a level's character counts and neighbours, and what a pattern needs of them.
#include "match/level_digest.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "match/matcher.h"

namespace {

constexpr char levelChars[] = {' ', '#', '$', '.', '*', '@', '+'};

// The digest character of each byte: its place in levelChars, or the last for any other.
const std::array<uint8_t, 256>& digest_char_table() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> made{};
        made.fill(digestChars - 1);
        for (std::size_t c = 0; c < sizeof levelChars; c++) {
            made[static_cast<unsigned char>(levelChars[c])] = static_cast<uint8_t>(c);
        }
        return made;
    }();
    return table;
}

// The digest characters a pattern character accepts: the level characters of match_tile, and
// the other one when it is no level character (it accepts itself only).
uint8_t accepted_chars(char p) {
    uint8_t accepted = 0;
    for (std::size_t c = 0; c < sizeof levelChars; c++) {
        if (match_tile(p, levelChars[c])) {
            accepted |= static_cast<uint8_t>(1u << c);
        }
    }
    if (std::memchr(levelChars, p, sizeof levelChars) == nullptr) {
        accepted |= static_cast<uint8_t>(1u << (digestChars - 1));
    }
    return accepted;
}

uint64_t neighbour_bits(uint8_t first, uint8_t second) {
    uint64_t bits = 0;
    for (int x = 0; x < digestChars; x++) {
        for (int y = 0; y < digestChars && (first >> x & 1u); y++) {
            if (second >> y & 1u) {
                bits |= uint64_t{1} << (x * digestChars + y);
                bits |= uint64_t{1} << (y * digestChars + x);
            }
        }
    }
    return bits;
}

// A block's code from its four digest characters: top left, top right, bottom left, bottom
// right.
inline uint16_t block_code(int a, int b, int c, int d) {
    return static_cast<uint16_t>(a << 9 | b << 6 | c << 3 | d);
}

// Three characters in order: a line as read along a row or down a column, or a corner with its
// arms.
inline int triple_code(int a, int b, int c) { return a << 6 | b << 3 | c; }
// A corner and its two arms, the lower arm first: the same code for both arms.
inline int corner_code(int corner, int a, int b) {
    return triple_code(corner, std::min(a, b), std::max(a, b));
}

// The bits of `words` words from a table of one byte a bit (0 or 1), which is left all 0 for the
// next level.
void take_seen(uint8_t* seen, int words, uint64_t* bits) {
    for (int w = 0; w < words; w++) {
        uint64_t word = 0;
        for (int part = 0; part < 8; part++) {
            uint64_t bytes;
            std::memcpy(&bytes, seen + w * 64 + part * 8, sizeof bytes);
            // Eight bytes of 0 or 1 gathered into eight bits, the first byte the lowest.
            word |= ((bytes * 0x0102040810204080ull) >> 56) << (part * 8);
        }
        bits[w] = word;
    }
    std::memset(seen, 0, static_cast<std::size_t>(words) * 64);
}

inline void set_bit(uint64_t* bits, int bit) { bits[bit >> 6] |= uint64_t{1} << (bit & 63); }

// The triple bits that satisfy cells accepting `first`, `second` and `third`: three in a line,
// or a corner (`first`) with its arms.
void triple_mask(bool corner, uint8_t first, uint8_t second, uint8_t third, uint64_t mask[8]) {
    for (int a = 0; a < digestChars; a++) {
        for (int b = 0; b < digestChars; b++) {
            for (int c = 0; c < digestChars; c++) {
                if ((first >> a & 1) && (second >> b & 1) && (third >> c & 1)) {
                    if (corner) {
                        set_bit(mask, corner_code(a, b, c));
                    } else {
                        // A level notes a line as read, either way along it.
                        set_bit(mask, triple_code(a, b, c));
                        set_bit(mask, triple_code(c, b, a));
                    }
                }
            }
        }
    }
}

// Every code of a level block that satisfies the block of accepted characters `cells` (top left,
// top right, bottom left, bottom right) in any of the eight orientations; empty when there
// would be more than mostBlockCodes.
std::vector<uint16_t> block_codes(const uint8_t cells[4]) {
    // Where each cell of the block lands in each orientation: position r * 2 + c of the block
    // goes to place[k][r * 2 + c].
    static const int place[8][4] = {
        {0, 1, 2, 3}, {1, 3, 0, 2}, {3, 2, 1, 0}, {2, 0, 3, 1},
        {1, 0, 3, 2}, {2, 3, 0, 1}, {0, 2, 1, 3}, {3, 1, 2, 0},
    };
    std::size_t product = 1;
    for (int i = 0; i < 4; i++) {
        int n = 0;
        for (int x = 0; x < digestChars; x++) {
            n += cells[i] >> x & 1;
        }
        product *= static_cast<std::size_t>(n);
    }
    std::vector<uint16_t> codes;
    // The orientation as given alone has `product` codes.
    if (product == 0 || product > static_cast<std::size_t>(digestBlockCodes)) {
        return codes;
    }
    for (int k = 0; k < 8; k++) {
        uint8_t at[4];
        for (int i = 0; i < 4; i++) {
            at[place[k][i]] = cells[i];
        }
        const auto accepts = [](uint8_t set, int x) { return (set >> x & 1) != 0; };
        for (int a = 0; a < digestChars; a++) {
            for (int b = 0; b < digestChars; b++) {
                for (int c = 0; c < digestChars; c++) {
                    for (int d = 0; d < digestChars; d++) {
                        if (accepts(at[0], a) && accepts(at[1], b) && accepts(at[2], c) &&
                            accepts(at[3], d)) {
                            codes.push_back(block_code(a, b, c, d));
                        }
                    }
                }
            }
        }
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    if (codes.size() > static_cast<std::size_t>(digestBlockCodes)) {
        codes.clear();
    }
    return codes;
}

// A shape of counted pattern cells that a level must hold somewhere, in some orientation, where
// the cells all match: two neighbours, three in a line or in a corner, or a block of 2 x 2.
enum ShapeKind { shapePair, shapeTriple, shapeBlock };

struct PatternShape {
    ShapeKind kind = shapePair;
    // The pattern cells it is made of, as indices of the pattern's cells.
    std::vector<std::size_t> cells;
    // What satisfies it: `neighbours` bits, `lines` or `corners` bits, or block codes.
    uint64_t pairMask = 0;
    bool corner = false;
    std::array<uint64_t, 8> tripleMask{};
    std::vector<uint16_t> codes;
    // How many level shapes satisfy it: the fewer, the more telling.
    int satisfiers = 0;
};

// Every shape of counted cells of a pattern whose cells accept `accepted` (0: not counted).
std::vector<PatternShape> pattern_shapes(const std::vector<uint8_t>& accepted, int32_t rows,
                                         int32_t cols) {
    std::vector<PatternShape> shapes;
    const auto add_pair = [&](std::size_t a, std::size_t b) {
        if (accepted[a] != 0 && accepted[b] != 0) {
            PatternShape shape;
            shape.cells = {a, b};
            shape.pairMask = neighbour_bits(accepted[a], accepted[b]);
            shape.satisfiers = __builtin_popcountll(shape.pairMask);
            shapes.push_back(std::move(shape));
        }
    };
    // A line (first, second, third along it) or a corner (first) with its arms.
    const auto add_triple = [&](bool corner, std::size_t first, std::size_t second,
                                std::size_t third) {
        if (accepted[first] != 0 && accepted[second] != 0 && accepted[third] != 0) {
            PatternShape shape;
            shape.kind = shapeTriple;
            shape.cells = {first, second, third};
            shape.corner = corner;
            triple_mask(corner, accepted[first], accepted[second], accepted[third],
                        shape.tripleMask.data());
            for (const uint64_t word : shape.tripleMask) {
                shape.satisfiers += __builtin_popcountll(word);
            }
            shapes.push_back(std::move(shape));
        }
    };
    const std::size_t width = static_cast<std::size_t>(cols);
    for (int32_t r = 0; r < rows; r++) {
        for (int32_t c = 0; c < cols; c++) {
            const std::size_t at =
                static_cast<std::size_t>(r) * width + static_cast<std::size_t>(c);
            if (c + 1 < cols) {
                add_pair(at, at + 1);
            }
            if (r + 1 < rows) {
                add_pair(at, at + width);
            }
            if (c + 2 < cols) {
                add_triple(false, at, at + 1, at + 2);
            }
            if (r + 2 < rows) {
                add_triple(false, at, at + width, at + 2 * width);
            }
            if (r + 1 < rows && c + 1 < cols) {
                const std::size_t right = at + 1;
                const std::size_t below = at + width;
                const std::size_t diagonal = at + width + 1;
                add_triple(true, at, right, below);
                add_triple(true, right, at, diagonal);
                add_triple(true, below, diagonal, at);
                add_triple(true, diagonal, below, right);
                const uint8_t cells[4] = {accepted[at], accepted[right], accepted[below],
                                          accepted[diagonal]};
                std::vector<uint16_t> codes = block_codes(cells);
                if (!codes.empty()) {
                    PatternShape shape;
                    shape.kind = shapeBlock;
                    shape.cells = {at, right, below, diagonal};
                    shape.satisfiers = static_cast<int>(codes.size());
                    shape.codes = std::move(codes);
                    shapes.push_back(std::move(shape));
                }
            }
        }
    }
    // The most telling first.
    std::stable_sort(
        shapes.begin(), shapes.end(),
        [](const PatternShape& x, const PatternShape& y) { return x.satisfiers < y.satisfiers; });
    return shapes;
}

// Whether the digest has room for one more shape of `kind`.
bool has_room(const PatternDigest& digest, ShapeKind kind) {
    switch (kind) {
        case shapePair:
            return digest.neighbourCount < digestNeighbourMasks;
        case shapeTriple:
            return digest.tripleCount < digestTriples;
        case shapeBlock:
            return digest.blockCount < digestBlocks;
    }
    return false;
}

void keep_shape(PatternDigest& digest, const PatternShape& shape) {
    switch (shape.kind) {
        case shapePair:
            digest.neighbourMasks[digest.neighbourCount++] = shape.pairMask;
            break;
        case shapeTriple:
            digest.tripleIsCorner[digest.tripleCount] = shape.corner;
            std::copy(shape.tripleMask.begin(), shape.tripleMask.end(),
                      digest.tripleMasks[digest.tripleCount]);
            digest.tripleCount++;
            break;
        case shapeBlock: {
            int& count = digest.blockCodeCount[digest.blockCount];
            for (const uint16_t code : shape.codes) {
                digest.blockCodes[digest.blockCount][count++] = code;
            }
            digest.blockCount++;
            break;
        }
    }
}

int kept_shapes(const PatternDigest& digest) {
    return digest.neighbourCount + digest.tripleCount + digest.blockCount;
}

// A pattern that allows `limit` mismatching cells: of shapes that share no cell, at most `limit`
// hold a mismatch, so that a level holds all but `limit` of them. The shapes: the blocks of one
// of the four ways of tiling the pattern with blocks, then triples and pairs of the cells left,
// the most telling first, for the tiling that keeps the most shapes.
void keep_disjoint_shapes(const std::vector<PatternShape>& shapes, std::size_t cells, int32_t cols,
                          int64_t limit, PatternDigest& digest) {
    PatternDigest best = digest;
    for (int tiling = 0; tiling < 4; tiling++) {
        PatternDigest tried = digest;
        std::vector<bool> used(cells, false);
        for (const ShapeKind kind : {shapeBlock, shapeTriple, shapePair}) {
            for (const PatternShape& shape : shapes) {
                if (shape.kind != kind || !has_room(tried, kind)) {
                    continue;
                }
                const std::size_t first = shape.cells[0];
                const std::size_t row = first / static_cast<std::size_t>(cols);
                const std::size_t col = first % static_cast<std::size_t>(cols);
                if (kind == shapeBlock && (row % 2 != static_cast<std::size_t>(tiling / 2) ||
                                           col % 2 != static_cast<std::size_t>(tiling % 2))) {
                    continue;
                }
                bool free = true;
                for (const std::size_t cell : shape.cells) {
                    free = free && !used[cell];
                }
                if (!free) {
                    continue;
                }
                for (const std::size_t cell : shape.cells) {
                    used[cell] = true;
                }
                keep_shape(tried, shape);
            }
        }
        if (kept_shapes(tried) > kept_shapes(best)) {
            best = tried;
        }
    }
    if (kept_shapes(best) > limit) {
        digest = best;
        digest.shapesMissed = static_cast<int>(limit);
    }
}

}  // namespace

LevelDigest digest_level(const Level* level, bool shapes) {
    LevelDigest digest;
    const std::array<uint8_t, 256>& table = digest_char_table();
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    const std::size_t total = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    const unsigned char* cells = reinterpret_cast<const unsigned char*>(level->cells);
    // The level in digest characters.
    std::vector<uint8_t> chars(total);
    // Four tallies, so that neighbouring cells of one character do not wait on each other.
    int64_t tallies[4][digestChars] = {};
    uint8_t* const out = chars.data();
    for (std::size_t i = 0; i < total; i++) {
        const uint8_t x = table[cells[i]];
        out[i] = x;
        tallies[i & 3][x]++;
    }
    for (int x = 0; x < digestChars; x++) {
        digest.counts[x] = tallies[0][x] + tallies[1][x] + tallies[2][x] + tallies[3][x];
    }
    // The count of each set of characters from the count of each character.
    // The sets with highest character x are those below 1 << x with x added.
    for (int x = 0; x < digestChars; x++) {
        const int64_t count = digest.counts[x];
        int64_t* const with = digest.countOfSet + (1 << x);
        for (int set = 0; set < 1 << x; set++) {
            with[set] = digest.countOfSet[set] + count;
        }
    }
    digest.shapes = shapes;
    if (!shapes || rows == 0 || cols == 0) {
        return digest;
    }
    // Each cell's block of 2 x 2 and its lines of three, noted as a byte of a table a code:
    // stores that neither wait on a load nor on each other, where bits set one by one did, with
    // the words of blocks that hold one. The corners and the neighbours follow from the blocks
    // the level holds, and the last row's and column's neighbours are added.
    thread_local std::array<uint8_t, 64 * 64> blockSeen{};
    thread_local std::array<uint8_t, 8 * 64> lineSeen{};
    thread_local std::array<uint8_t, 8 * 64> cornerSeen{};
    thread_local std::array<uint8_t, 64> pairSeen{};
    uint8_t* const blockAt = blockSeen.data();
    uint8_t* const lineAt = lineSeen.data();
    uint8_t* const cornerAt = cornerSeen.data();
    uint8_t* const pairAt = pairSeen.data();
    uint64_t blockWords = 0;
    const std::size_t width = static_cast<std::size_t>(cols);
    for (int32_t r = 0; r < rows; r++) {
        const uint8_t* row = out + static_cast<std::size_t>(r) * width;
        const uint8_t* down = row + width;
        for (int32_t c = 0; c + 2 < cols; c++) {
            lineAt[triple_code(row[c], row[c + 1], row[c + 2])] = 1;
        }
        if (r + 1 >= rows) {
            // The last row's neighbours (a level of one row has no block).
            for (int32_t c = 0; c + 1 < cols; c++) {
                pairAt[row[c] * digestChars + row[c + 1]] = 1;
            }
            continue;
        }
        for (int32_t c = 0; c + 1 < cols; c++) {
            const int code = block_code(row[c], row[c + 1], down[c], down[c + 1]);
            blockAt[code] = 1;
            blockWords |= uint64_t{1} << (code >> 6);
        }
        // The last column's neighbours.
        pairAt[row[cols - 1] * digestChars + down[cols - 1]] = 1;
        if (r + 2 < rows) {
            const uint8_t* twoDown = down + width;
            for (int32_t c = 0; c < cols; c++) {
                lineAt[triple_code(row[c], down[c], twoDown[c])] = 1;
            }
        }
    }
    for (uint64_t words = blockWords; words != 0; words &= words - 1) {
        const int w = __builtin_ctzll(words);
        take_seen(blockAt + w * 64, 1, &digest.blocks[w]);
        for (uint64_t bits = digest.blocks[w]; bits != 0; bits &= bits - 1) {
            const int code = w * 64 + __builtin_ctzll(bits);
            // The block x b over y d.
            const int x = code >> 9;
            const int b = code >> 6 & 7;
            const int y = code >> 3 & 7;
            const int d = code & 7;
            pairAt[x * digestChars + b] = 1;
            pairAt[y * digestChars + d] = 1;
            pairAt[x * digestChars + y] = 1;
            pairAt[b * digestChars + d] = 1;
            cornerAt[corner_code(x, b, y)] = 1;
            cornerAt[corner_code(b, x, d)] = 1;
            cornerAt[corner_code(y, d, x)] = 1;
            cornerAt[corner_code(d, y, b)] = 1;
        }
    }
    take_seen(lineAt, 8, digest.lines);
    take_seen(cornerAt, 8, digest.corners);
    take_seen(pairAt, 1, &digest.neighbours);
    return digest;
}

bool digest_has_shapes(const PatternDigest& pattern) { return kept_shapes(pattern) > 0; }

PatternDigest digest_pattern(const CompiledPattern& pattern) {
    PatternDigest digest;
    const Level* grid = nullptr;
    for (int k = 0; k < 8 && grid == nullptr; k++) {
        grid = pattern.patternVariants[k].get();
    }
    if (grid == nullptr) {
        return digest;
    }
    // The accepted characters of each cell, 0 where the cell is not counted.
    std::vector<uint8_t> accepted(static_cast<std::size_t>(grid->rows) * grid->cols, 0);
    bool setsKept = true;
    for (std::size_t i = 0; i < accepted.size(); i++) {
        const char p = grid->cells[i];
        if (pattern.ignoreSpace && p == ' ') {
            continue;
        }
        accepted[i] = accepted_chars(p);
        int set = 0;
        while (set < digest.setCount && digest.setChars[set] != accepted[i]) {
            set++;
        }
        if (set == digestSets) {
            setsKept = false;
            continue;
        }
        if (set == digest.setCount) {
            digest.setChars[digest.setCount++] = accepted[i];
        }
        digest.setCells[set]++;
    }
    digest.required = setsKept ? pattern.numOfTilesMatchingPercentage : 0.0;
    if (!pattern.fast.ready) {
        return digest;
    }
    const int32_t rows = grid->rows;
    const int32_t cols = grid->cols;
    const std::vector<PatternShape> shapes = pattern_shapes(accepted, rows, cols);
    if (pattern.fast.mismatchLimit != 0) {
        keep_disjoint_shapes(shapes, accepted.size(), cols, pattern.fast.mismatchLimit, digest);
        return digest;
    }
    // With no mismatch allowed every counted cell of a placement matches, so that every shape
    // of them lies on level cells that satisfy it: the most telling of each kind are kept.
    for (const PatternShape& shape : shapes) {
        if (!has_room(digest, shape.kind)) {
            continue;
        }
        const bool same =
            shape.kind == shapePair &&
            std::find(digest.neighbourMasks, digest.neighbourMasks + digest.neighbourCount,
                      shape.pairMask) != digest.neighbourMasks + digest.neighbourCount;
        if (!same) {
            keep_shape(digest, shape);
        }
    }
    return digest;
}

bool digest_may_match(const PatternDigest& pattern, const LevelDigest& level) {
    // The shapes a level may go without: none, unless mismatches are allowed; all of them when
    // the level's shapes were not made.
    int missing = level.shapes ? pattern.shapesMissed : kept_shapes(pattern);
    for (int i = 0; i < pattern.neighbourCount; i++) {
        if ((pattern.neighbourMasks[i] & level.neighbours) == 0 && --missing < 0) {
            return false;
        }
    }
    for (int t = 0; t < pattern.tripleCount; t++) {
        const uint64_t* held = pattern.tripleIsCorner[t] ? level.corners : level.lines;
        const uint64_t* mask = pattern.tripleMasks[t];
        uint64_t any = 0;
        for (int w = 0; w < 8; w++) {
            any |= mask[w] & held[w];
        }
        if (any == 0 && --missing < 0) {
            return false;
        }
    }
    for (int b = 0; b < pattern.blockCount; b++) {
        bool held = false;
        for (int i = 0; i < pattern.blockCodeCount[b] && !held; i++) {
            const uint16_t code = pattern.blockCodes[b][i];
            held = (level.blocks[code >> 6] >> (code & 63) & 1) != 0;
        }
        if (!held && --missing < 0) {
            return false;
        }
    }
    // Each cell a placement matches is a level cell of the kinds its set accepts.
    int64_t bound = 0;
    for (int set = 0; set < pattern.setCount; set++) {
        bound += std::min<int64_t>(level.countOfSet[pattern.setChars[set]], pattern.setCells[set]);
    }
    return static_cast<double>(bound) >= pattern.required;
}
