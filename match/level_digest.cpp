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

inline int triple_code(int a, int b, int c) { return a << 6 | b << 3 | c; }
// Three in a line, read from its lower end: the same code either way along it.
inline int line_code(int a, int b, int c) { return triple_code(std::min(a, c), b, std::max(a, c)); }
// A corner and its two arms, the lower arm first: the same code for both arms.
inline int corner_code(int corner, int a, int b) {
    return triple_code(corner, std::min(a, b), std::max(a, b));
}

inline void set_bit(uint64_t* bits, int bit) { bits[bit >> 6] |= uint64_t{1} << (bit & 63); }

// set_bit for a level's many cells, most of which find their bit set already: a store only where
// it changes something, so that the cells do not wait on each other's stores to the same word.
inline void note_bit(uint64_t* bits, int bit) {
    const uint64_t mask = uint64_t{1} << (bit & 63);
    if ((bits[bit >> 6] & mask) == 0) {
        bits[bit >> 6] |= mask;
    }
}

// The triple bits that satisfy cells accepting `first`, `second` and `third`: three in a line,
// or a corner (`first`) with its arms.
void triple_mask(bool corner, uint8_t first, uint8_t second, uint8_t third, uint64_t mask[8]) {
    for (int a = 0; a < digestChars; a++) {
        for (int b = 0; b < digestChars; b++) {
            for (int c = 0; c < digestChars; c++) {
                if ((first >> a & 1) && (second >> b & 1) && (third >> c & 1)) {
                    set_bit(mask, corner ? corner_code(a, b, c) : line_code(a, b, c));
                }
            }
        }
    }
}

// The neighbours bits of two characters side by side, either way round.
const std::array<uint64_t, digestChars * digestChars>& neighbour_pair_bits() {
    static const std::array<uint64_t, digestChars* digestChars> table = [] {
        std::array<uint64_t, digestChars * digestChars> made{};
        for (int x = 0; x < digestChars; x++) {
            for (int y = 0; y < digestChars; y++) {
                made[static_cast<std::size_t>(x * digestChars + y)] =
                    uint64_t{1} << (x * digestChars + y) | uint64_t{1} << (y * digestChars + x);
            }
        }
        return made;
    }();
    return table;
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

}  // namespace

LevelDigest digest_level(const Level* level, bool shapes) {
    LevelDigest digest;
    const std::array<uint8_t, 256>& table = digest_char_table();
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    const std::size_t total = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    const unsigned char* cells = reinterpret_cast<const unsigned char*>(level->cells);
    // The level in digest characters, made once, on the thread that matches.
    thread_local std::vector<uint8_t> chars;
    chars.resize(total);
    // Four tallies, so that neighbouring cells of one character do not wait on each other.
    int64_t tallies[4][digestChars] = {};
    for (std::size_t i = 0; i < total; i++) {
        chars[i] = table[cells[i]];
        tallies[i & 3][chars[i]]++;
    }
    for (int x = 0; x < digestChars; x++) {
        digest.counts[x] = tallies[0][x] + tallies[1][x] + tallies[2][x] + tallies[3][x];
    }
    // The count of each set of characters from the count of each character.
    for (int set = 1; set < 256; set++) {
        digest.countOfSet[set] = digest.countOfSet[set & (set - 1)] +
                                 digest.counts[__builtin_ctz(static_cast<unsigned>(set))];
    }
    if (!shapes) {
        return digest;
    }
    // Each cell's block of 2 x 2 and its lines of three; the corners and the neighbours follow
    // from the blocks the level holds, and the last row's and column's neighbours are added.
    const std::size_t width = static_cast<std::size_t>(cols);
    for (int32_t r = 0; r < rows; r++) {
        const uint8_t* row = chars.data() + static_cast<std::size_t>(r) * width;
        const bool below = r + 1 < rows;
        const bool twoBelow = r + 2 < rows;
        for (int32_t c = 0; c < cols; c++) {
            const int x = row[c];
            if (c + 2 < cols) {
                note_bit(digest.lines, line_code(x, row[c + 1], row[c + 2]));
            }
            if (twoBelow) {
                note_bit(digest.lines, line_code(x, row[c + width], row[c + 2 * width]));
            }
            if (below && c + 1 < cols) {
                note_bit(digest.blocks,
                         block_code(x, row[c + 1], row[c + width], row[c + width + 1]));
            }
        }
    }
    const std::array<uint64_t, digestChars* digestChars>& pairBits = neighbour_pair_bits();
    const auto pair = [&](int x, int y) {
        return pairBits[static_cast<std::size_t>(x * digestChars + y)];
    };
    for (int w = 0; w < 64; w++) {
        for (uint64_t bits = digest.blocks[w]; bits != 0; bits &= bits - 1) {
            const int code = w * 64 + __builtin_ctzll(bits);
            // The block x b over y d.
            const int x = code >> 9;
            const int b = code >> 6 & 7;
            const int y = code >> 3 & 7;
            const int d = code & 7;
            digest.neighbours |= pair(x, b) | pair(y, d) | pair(x, y) | pair(b, d);
            set_bit(digest.corners, corner_code(x, b, y));
            set_bit(digest.corners, corner_code(b, x, d));
            set_bit(digest.corners, corner_code(y, d, x));
            set_bit(digest.corners, corner_code(d, y, b));
        }
    }
    // The last row and the last column have neighbours of their own (and a level of one row or
    // one column has no block).
    const uint8_t* last = chars.data() + static_cast<std::size_t>(rows - 1) * width;
    for (int32_t c = 0; c + 1 < cols; c++) {
        digest.neighbours |= pair(last[c], last[c + 1]);
    }
    for (int32_t r = 0; r + 1 < rows; r++) {
        const uint8_t* at = chars.data() + static_cast<std::size_t>(r) * width + (width - 1);
        digest.neighbours |= pair(at[0], at[width]);
    }
    return digest;
}

bool digest_has_shapes(const PatternDigest& pattern) {
    return pattern.neighbourCount > 0 || pattern.tripleCount > 0 || pattern.blockCount > 0;
}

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
    // Only with no mismatch allowed does every counted cell of a placement match, so that every
    // two neighbouring cells lie on two neighbouring level cells that satisfy them.
    if (!pattern.fast.ready || pattern.fast.mismatchLimit != 0) {
        return digest;
    }
    const int32_t rows = grid->rows;
    const int32_t cols = grid->cols;
    std::vector<uint64_t> masks;
    std::vector<std::vector<uint16_t>> blocks;
    // Triples: whether a corner, and the mask.
    std::vector<std::pair<bool, std::array<uint64_t, 8>>> triples;
    const auto add_triple = [&](bool corner, uint8_t first, uint8_t second, uint8_t third) {
        if (first != 0 && second != 0 && third != 0) {
            std::array<uint64_t, 8> mask{};
            triple_mask(corner, first, second, third, mask.data());
            triples.push_back({corner, mask});
        }
    };
    for (int32_t r = 0; r < rows; r++) {
        for (int32_t c = 0; c < cols; c++) {
            const std::size_t at = static_cast<std::size_t>(r) * cols + c;
            const uint8_t right = c + 1 < cols ? accepted[at + 1] : 0;
            const uint8_t below = r + 1 < rows ? accepted[at + cols] : 0;
            for (const uint8_t other : {right, below}) {
                if (accepted[at] != 0 && other != 0) {
                    masks.push_back(neighbour_bits(accepted[at], other));
                }
            }
            add_triple(false, accepted[at], right, c + 2 < cols ? accepted[at + 2] : 0);
            add_triple(false, accepted[at], below, r + 2 < rows ? accepted[at + 2 * cols] : 0);
            if (r + 1 < rows && c + 1 < cols) {
                const uint8_t diagonal = accepted[at + cols + 1];
                add_triple(true, accepted[at], right, below);
                add_triple(true, right, accepted[at], diagonal);
                add_triple(true, below, diagonal, accepted[at]);
                add_triple(true, diagonal, below, right);
                const uint8_t cells[4] = {accepted[at], right, below, accepted[at + cols + 1]};
                std::vector<uint16_t> codes = block_codes(cells);
                if (!codes.empty()) {
                    blocks.push_back(std::move(codes));
                }
            }
        }
    }
    // The most telling first: the fewest neighbours that satisfy them, the fewest codes.
    std::sort(masks.begin(), masks.end(), [](uint64_t x, uint64_t y) {
        return __builtin_popcountll(x) < __builtin_popcountll(y);
    });
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    for (std::size_t i = 0; i < masks.size() && digest.neighbourCount < digestNeighbourMasks; i++) {
        digest.neighbourMasks[digest.neighbourCount++] = masks[i];
    }
    const auto accepted_bits = [](const std::array<uint64_t, 8>& mask) {
        int bits = 0;
        for (const uint64_t word : mask) {
            bits += __builtin_popcountll(word);
        }
        return bits;
    };
    std::stable_sort(triples.begin(), triples.end(), [&](const auto& x, const auto& y) {
        return accepted_bits(x.second) < accepted_bits(y.second);
    });
    for (std::size_t i = 0; i < triples.size() && digest.tripleCount < digestTriples; i++) {
        digest.tripleIsCorner[digest.tripleCount] = triples[i].first;
        std::copy(triples[i].second.begin(), triples[i].second.end(),
                  digest.tripleMasks[digest.tripleCount]);
        digest.tripleCount++;
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const std::vector<uint16_t>& x, const std::vector<uint16_t>& y) {
                         return x.size() < y.size();
                     });
    for (std::size_t i = 0; i < blocks.size() && digest.blockCount < digestBlocks; i++) {
        int& count = digest.blockCodeCount[digest.blockCount];
        for (const uint16_t code : blocks[i]) {
            digest.blockCodes[digest.blockCount][count++] = code;
        }
        digest.blockCount++;
    }
    return digest;
}

bool digest_may_match(const PatternDigest& pattern, const LevelDigest& level) {
    for (int i = 0; i < pattern.neighbourCount; i++) {
        if ((pattern.neighbourMasks[i] & level.neighbours) == 0) {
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
        if (any == 0) {
            return false;
        }
    }
    for (int b = 0; b < pattern.blockCount; b++) {
        bool held = false;
        for (int i = 0; i < pattern.blockCodeCount[b] && !held; i++) {
            const uint16_t code = pattern.blockCodes[b][i];
            held = (level.blocks[code >> 6] >> (code & 63) & 1) != 0;
        }
        if (!held) {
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
