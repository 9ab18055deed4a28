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

// Blocks whose codes would be more than this many are no use as a filter (they hold wildcards
// that accept nearly anything), and are not kept.
constexpr std::size_t mostBlockCodes = 96;
// The blocks kept for one pattern.
constexpr std::size_t blocksKept = 2;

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
    if (product == 0 || product > mostBlockCodes) {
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
    if (codes.size() > mostBlockCodes) {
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
                    const uint16_t code =
                        block_code(x, table[row[c + 1]], y, table[row[c + cols + 1]]);
                    digest.blocks[code >> 6] |= uint64_t{1} << (code & 63);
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
    digest.required = pattern.numOfTilesMatchingPercentage;
    const Level* grid = nullptr;
    for (int k = 0; k < 8 && grid == nullptr; k++) {
        grid = pattern.patternVariants[k].get();
    }
    if (grid == nullptr) {
        return digest;
    }
    // The accepted characters of each cell, 0 where the cell is not counted.
    std::vector<uint8_t> accepted(static_cast<std::size_t>(grid->rows) * grid->cols, 0);
    for (std::size_t i = 0; i < accepted.size(); i++) {
        const char p = grid->cells[i];
        if (pattern.ignoreSpace && p == ' ') {
            continue;
        }
        accepted[i] = accepted_chars(p);
        auto known = std::find_if(digest.sets.begin(), digest.sets.end(),
                                  [&](const auto& set) { return set.first == accepted[i]; });
        if (known == digest.sets.end()) {
            digest.sets.push_back({accepted[i], 1});
        } else {
            known->second++;
        }
    }
    // No mismatch allowed: every counted cell of a placement matches, so every two neighbouring
    // cells lie on two neighbouring level cells that satisfy them.
    digest.exact = pattern.fast.ready && pattern.fast.mismatchLimit == 0;
    if (digest.exact) {
        const int32_t cols = grid->cols;
        for (int32_t r = 0; r < grid->rows; r++) {
            for (int32_t c = 0; c < cols; c++) {
                const uint8_t here = accepted[static_cast<std::size_t>(r) * cols + c];
                const uint8_t right =
                    c + 1 < cols ? accepted[static_cast<std::size_t>(r) * cols + c + 1] : 0;
                const uint8_t below =
                    r + 1 < grid->rows ? accepted[static_cast<std::size_t>(r + 1) * cols + c] : 0;
                for (const uint8_t other : {right, below}) {
                    if (here != 0 && other != 0) {
                        const uint64_t mask = neighbour_bits(here, other);
                        if (std::find(digest.neighbourMasks.begin(), digest.neighbourMasks.end(),
                                      mask) == digest.neighbourMasks.end()) {
                            digest.neighbourMasks.push_back(mask);
                        }
                    }
                }
            }
        }
        // The blocks of four counted cells, fewest codes (the most telling) first.
        for (int32_t r = 0; r + 1 < grid->rows; r++) {
            for (int32_t c = 0; c + 1 < cols; c++) {
                const std::size_t at = static_cast<std::size_t>(r) * cols + c;
                const uint8_t cells[4] = {accepted[at], accepted[at + 1], accepted[at + cols],
                                          accepted[at + cols + 1]};
                std::vector<uint16_t> codes = block_codes(cells);
                if (!codes.empty()) {
                    digest.blockCodes.push_back(std::move(codes));
                }
            }
        }
        std::stable_sort(digest.blockCodes.begin(), digest.blockCodes.end(),
                         [](const std::vector<uint16_t>& x, const std::vector<uint16_t>& y) {
                             return x.size() < y.size();
                         });
        if (digest.blockCodes.size() > blocksKept) {
            digest.blockCodes.resize(blocksKept);
        }
    }
    return digest;
}

bool digest_may_match(const PatternDigest& pattern, const LevelDigest& level) {
    for (const uint64_t mask : pattern.neighbourMasks) {
        if ((mask & level.neighbours) == 0) {
            return false;
        }
    }
    for (const std::vector<uint16_t>& codes : pattern.blockCodes) {
        bool held = false;
        for (const uint16_t code : codes) {
            if (level.blocks[code >> 6] >> (code & 63) & 1) {
                held = true;
                break;
            }
        }
        if (!held) {
            return false;
        }
    }
    // Each cell a placement matches is a level cell of the kinds its set accepts.
    int64_t bound = 0;
    for (const auto& set : pattern.sets) {
        bound += std::min(level.countOfSet[set.first], set.second);
    }
    return static_cast<double>(bound) >= pattern.required;
}
