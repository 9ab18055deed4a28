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

inline void set_bit(uint64_t* bits, int bit) { bits[bit >> 6] |= uint64_t{1} << (bit & 63); }

// The triple bits that satisfy cells accepting `first`, `second` and `third`.
void triple_mask(uint8_t first, uint8_t second, uint8_t third, uint64_t mask[8]) {
    for (int a = 0; a < digestChars; a++) {
        for (int b = 0; b < digestChars; b++) {
            for (int c = 0; c < digestChars; c++) {
                if ((first >> a & 1) && (second >> b & 1) && (third >> c & 1)) {
                    set_bit(mask, triple_code(a, b, c));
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

}  // namespace

LevelDigest digest_level(const Level* level) {
    LevelDigest digest;
    const std::array<uint8_t, 256>& table = digest_char_table();
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    const unsigned char* cells = reinterpret_cast<const unsigned char*>(level->cells);
    for (int32_t r = 0; r < rows; r++) {
        const unsigned char* row = cells + static_cast<std::size_t>(r) * cols;
        for (int32_t c = 0; c < cols; c++) {
            const int x = table[row[c]];
            digest.counts[x]++;
            if (c + 2 < cols) {
                const int y = table[row[c + 1]];
                const int z = table[row[c + 2]];
                set_bit(digest.lines, triple_code(x, y, z));
                set_bit(digest.lines, triple_code(z, y, x));
            }
            if (r + 2 < rows) {
                const int y = table[row[c + cols]];
                const int z = table[row[c + 2 * cols]];
                set_bit(digest.lines, triple_code(x, y, z));
                set_bit(digest.lines, triple_code(z, y, x));
            }
            if (c + 1 < cols) {
                const int y = table[row[c + 1]];
                digest.neighbours |= uint64_t{1} << (x * digestChars + y);
                digest.neighbours |= uint64_t{1} << (y * digestChars + x);
            }
            if (r + 1 < rows) {
                const int y = table[row[c + cols]];
                digest.neighbours |= uint64_t{1} << (x * digestChars + y);
                digest.neighbours |= uint64_t{1} << (y * digestChars + x);
                if (c + 1 < cols) {
                    // The block x b over y d, and its four corners, each with its two arms
                    // either way round.
                    const int b = table[row[c + 1]];
                    const int d = table[row[c + cols + 1]];
                    const uint16_t code = block_code(x, b, y, d);
                    digest.blocks[code >> 6] |= uint64_t{1} << (code & 63);
                    const int corners[4][3] = {{x, b, y}, {b, x, d}, {y, d, x}, {d, y, b}};
                    for (const auto& corner : corners) {
                        set_bit(digest.corners, triple_code(corner[0], corner[1], corner[2]));
                        set_bit(digest.corners, triple_code(corner[0], corner[2], corner[1]));
                    }
                }
            }
        }
    }
    // The count of each set of characters from the count of each character.
    for (int set = 1; set < 256; set++) {
        digest.countOfSet[set] = digest.countOfSet[set & (set - 1)] +
                                 digest.counts[__builtin_ctz(static_cast<unsigned>(set))];
    }
    return digest;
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
            triple_mask(first, second, third, mask.data());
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
