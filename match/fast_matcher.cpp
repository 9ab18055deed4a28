// fast_matcher.cpp: the pattern matcher on bitboards. A level becomes one row mask per set of
// cells that some pattern cell accepts; a pattern cell at (a, b) then tests the level cells at
// column offsets j..j+63 of row i + a with one shift. With no mismatch allowed the cells are
// ANDed (shift-and); otherwise bit-sliced counters count each offset's mismatches until the
// count exceeds what any accepted placement can have. The few placements that survive are
// handed, in the literal matcher's order, to the literal matcher's own comparison of one
// placement, so that the accepted orientation, placement and matchedCount are its own.
// Orientations larger than the level in a direction are left to the literal matcher whole.
#include "match/fast_matcher.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The level characters, and how often each stands in a level, in thousandths: the cells whose
// sets are rarest are tested first.
constexpr char levelChars[] = {' ', '#', '$', '.', '*', '@', '+'};
constexpr int levelCharFrequency[] = {400, 400, 60, 60, 20, 10, 5};

// With SSE2 and the pattern's distinct characters known, `needles` holds each character in
// every byte.
#if defined(__SSE2__)
using Needle = __m128i;
#else
using Needle = uint64_t;
#endif

// The set words of `count` (at most 64) cells: bit i of setWords[s] is set when cell i is in
// set s. Each distinct character is compared once, sixteen cells at a time, and a set's word
// is the union of its characters' words.
inline void classify64(const FastPattern& fast, const Needle* needles, const unsigned char* cells,
                       std::size_t count, uint64_t* setWords) {
    const std::size_t sets = fast.sets.size();
#if defined(__SSE2__)
    if (!fast.chars.empty()) {
        const std::size_t chars = fast.chars.size();
        uint64_t charWords[32];
        if (count == 64) {
            const __m128i* chunks = reinterpret_cast<const __m128i*>(cells);
            const __m128i bytes0 = _mm_loadu_si128(chunks);
            const __m128i bytes1 = _mm_loadu_si128(chunks + 1);
            const __m128i bytes2 = _mm_loadu_si128(chunks + 2);
            const __m128i bytes3 = _mm_loadu_si128(chunks + 3);
            for (std::size_t i = 0; i < chars; i++) {
                const auto hits = [&](__m128i bytes) {
                    return static_cast<uint64_t>(static_cast<uint32_t>(
                        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, needles[i]))));
                };
                charWords[i] =
                    hits(bytes0) | hits(bytes1) << 16 | hits(bytes2) << 32 | hits(bytes3) << 48;
            }
        } else {
            // The level's last cells, the very last chunk read through a zeroed copy.
            for (std::size_t i = 0; i < chars; i++) {
                charWords[i] = 0;
            }
            unsigned char tail[16];
            for (std::size_t c = 0; c < count; c += 16) {
                const unsigned char* chunk = cells + c;
                if (count - c < 16) {
                    std::memset(tail, 0, sizeof tail);
                    std::memcpy(tail, chunk, count - c);
                    chunk = tail;
                }
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
                for (std::size_t i = 0; i < chars; i++) {
                    const uint32_t hits =
                        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, needles[i])));
                    charWords[i] |= static_cast<uint64_t>(hits) << c;
                }
            }
        }
        // The padding past the last cell is in no set, whatever the pattern's characters.
        const uint64_t inLevel = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
        for (std::size_t s = 0; s < sets; s++) {
            const FastSet& set = fast.sets[s];
            uint64_t word = 0;
            for (int c = 0; c < set.count; c++) {
                word |= charWords[set.charIndex[c]];
            }
            setWords[s] = word & inLevel;
        }
        return;
    }
#endif
    (void)needles;
    for (std::size_t s = 0; s < sets; s++) {
        setWords[s] = 0;
    }
    for (std::size_t i = 0; i < count; i++) {
        uint64_t inSets = fast.setsOfChar[cells[i]];
        while (inSets != 0) {
            setWords[__builtin_ctzll(inSets)] |= uint64_t{1} << i;
            inSets &= inSets - 1;
        }
    }
}

// Level bits (bit .. bit + 63) of the run or row mask at `bits`.
inline uint64_t bits_at(const uint64_t* bits, std::size_t bit) {
    const std::size_t word = bit >> 6;
    const int shift = static_cast<int>(bit & 63);
    return (bits[word] >> shift) | ((bits[word + 1] << 1) << (63 - shift));
}

// The set bits of `word`, without a library call on processors the build does not assume have
// an instruction for it.
inline int64_t bit_count(uint64_t word) {
    word = word - ((word >> 1) & 0x5555555555555555u);
    word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
    word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int64_t>((word * 0x0101010101010101u) >> 56);
}

// Classifies the cells of `level` into the runs of `boards`, 64 cells a word, and counts the
// level cells of each set into `available` when `count` asks for it.
void classify_level(const FastPattern& fast, const Level* level, LevelBoards& boards,
                    int64_t* available, bool count) {
    const std::size_t sets = fast.sets.size();
    const std::size_t total =
        static_cast<std::size_t>(level->rows) * static_cast<std::size_t>(level->cols);
    const std::size_t words = static_cast<std::size_t>(boards.words);
    // The rows' words read up to one word past the last row's start plus its words.
    boards.runWords = total / 64 + words + 2;
    const std::size_t runWords = boards.runWords;
    if (boards.run.size() < runWords * sets) {
        boards.run.resize(runWords * sets);
    }
    uint64_t* run = boards.run.data();
    const unsigned char* cells = reinterpret_cast<const unsigned char*>(level->cells);
    Needle needles[32];
    for (std::size_t i = 0; i < fast.chars.size(); i++) {
#if defined(__SSE2__)
        needles[i] = _mm_set1_epi8(fast.chars[i]);
#else
        needles[i] = static_cast<unsigned char>(fast.chars[i]);
#endif
    }
    uint64_t setWords[maxFastSets];
    std::size_t w = 0;
    for (std::size_t at = 0; at < total; at += 64, w++) {
        classify64(fast, needles, cells + at, std::min<std::size_t>(64, total - at), setWords);
        for (std::size_t s = 0; s < sets; s++) {
            run[s * runWords + w] = setWords[s];
        }
    }
    for (std::size_t s = 0; s < sets; s++) {
        std::fill(run + s * runWords + w, run + (s + 1) * runWords, uint64_t{0});
        if (count) {
            for (std::size_t v = 0; v < w; v++) {
                available[s] += bit_count(run[s * runWords + v]);
            }
        }
    }
}

// Cuts the runs of `boards` into the level's row masks.
void build_row_masks(const FastPattern& fast, const Level* level, LevelBoards& boards) {
    const std::size_t sets = fast.sets.size();
    const std::size_t words = static_cast<std::size_t>(boards.words);
    const std::size_t rows = static_cast<std::size_t>(level->rows);
    const std::size_t cols = static_cast<std::size_t>(level->cols);
    if (boards.masks.size() < rows * sets * words) {
        boards.masks.resize(rows * sets * words);
    }
    uint64_t* masks = boards.masks.data();
    const uint64_t* run = boards.run.data();
    const std::size_t runWords = boards.runWords;
    if (words == 1) {
        for (std::size_t r = 0; r < rows; r++) {
            // The row's word and shift are the same in every set's run.
            const std::size_t bit = r * cols;
            const uint64_t* from = run + (bit >> 6);
            uint64_t* rowMasks = masks + r * sets;
            for (std::size_t s = 0; s < sets; s++) {
                rowMasks[s] = bits_at(from + s * runWords, bit & 63);
            }
        }
        return;
    }
    for (std::size_t r = 0; r < rows; r++) {
        for (std::size_t s = 0; s < sets; s++) {
            uint64_t* rowMask = masks + (r * sets + s) * words;
            for (std::size_t w = 0; w < words; w++) {
                rowMask[w] = bits_at(run + s * runWords, r * cols + w * 64);
            }
        }
    }
}

// Whether a window of orientation `variant` (of size `grid`) over a smaller `level` can hold
// enough counted cells to reach the threshold: the window is the overlap of the two, at every
// offset, and the cells of the orientation beyond the level are never matched.
bool window_can_reach(const CompiledPattern& pattern, const FastVariant& variant, const Level* grid,
                      const Level* level) {
    const auto most_in_band = [](const std::vector<int32_t>& before, int32_t size, int32_t band) {
        int32_t most = 0;
        for (int32_t a = 0; a + band <= size; a++) {
            most = std::max(most, before[static_cast<std::size_t>(a + band)] -
                                      before[static_cast<std::size_t>(a)]);
        }
        return most;
    };
    const int32_t rows = std::min(level->rows, grid->rows);
    const int32_t cols = std::min(level->cols, grid->cols);
    const int32_t most = std::min(most_in_band(variant.rowsBefore, grid->rows, rows),
                                  most_in_band(variant.colsBefore, grid->cols, cols));
    return static_cast<double>(most) >= pattern.numOfTilesMatchingPercentage;
}

// No placement can reach `required` when even a perfect assignment of level cells to pattern
// cells falls short of it.
bool cannot_reach(const CompiledPattern& pattern, const int64_t* available) {
    const FastPattern& fast = pattern.fast;
    int64_t bound = 0;
    for (std::size_t s = 0; s < fast.sets.size(); s++) {
        bound += std::min(available[s], fast.sets[s].cells);
    }
    return static_cast<double>(bound) < pattern.numOfTilesMatchingPercentage;
}

// Bit j of the result: the cell matches at column offset j0 + j when the orientation's top
// row lies on the level row whose first set mask is at `rowMasks`.
template <bool Wide>
inline uint64_t cell_bits(const uint64_t* rowMasks, const FastCell& cell, std::size_t words,
                          int32_t j0) {
    if (Wide) {
        return bits_at(rowMasks + static_cast<std::size_t>(cell.key) * words,
                       static_cast<std::size_t>(j0 + cell.col));
    }
    return rowMasks[cell.key] >> cell.col;
}

// The offsets among `valid` at which no cell mismatches.
template <bool Wide>
uint64_t exact_offsets(const FastVariant& variant, const uint64_t* rowMasks, std::size_t words,
                       int32_t j0, uint64_t valid) {
    uint64_t alive = valid;
    for (const FastCell& cell : variant.cells) {
        alive &= cell_bits<Wide>(rowMasks, cell, words, j0);
        if (alive == 0) {
            break;
        }
    }
    return alive;
}

// The offsets among `valid` at which at most `limit` cells mismatch. Any limit + 1 cells must
// hold a match: the first limit + 1 cells (the rarest) are tried that way first, which settles
// most offsets at a few instructions a cell. Planes then bit-slice one counter an offset,
// started at 2^Planes - (limit + 1) so that the carry out of the top plane marks the offsets
// past the limit.
template <bool Wide, int Planes>
uint64_t counted_offsets(const FastVariant& variant, const uint64_t* rowMasks, std::size_t words,
                         int32_t j0, uint64_t valid, int64_t limit) {
    const std::size_t count = variant.cells.size();
    const FastCell* cells = variant.cells.data();
    const std::size_t group = static_cast<std::size_t>(limit) + 1;
    uint64_t anyMatch = 0;
    for (std::size_t n = 0; n < group && n < count; n++) {
        anyMatch |= cell_bits<Wide>(rowMasks, cells[n], words, j0);
    }
    if ((anyMatch & valid) == 0) {
        return 0;
    }
    uint64_t planes[Planes];
    const int64_t start = (int64_t{1} << Planes) - (limit + 1);
    for (int p = 0; p < Planes; p++) {
        planes[p] = ((start >> p) & 1) != 0 ? ~uint64_t{0} : 0;
    }
    uint64_t dead = ~(valid & anyMatch);
    std::size_t n = 0;
    if constexpr (Planes > 1) {
        // Two cells a step: their mismatches as a two-bit number, added to the counters.
        for (; n + 1 < count; n += 2) {
            const uint64_t first = ~cell_bits<Wide>(rowMasks, cells[n], words, j0);
            const uint64_t second = ~cell_bits<Wide>(rowMasks, cells[n + 1], words, j0);
            const uint64_t ones = first ^ second;
            const uint64_t twos = first & second;
            const uint64_t intoTwos = planes[0] & ones;
            planes[0] ^= ones;
            const uint64_t addedTwos = twos ^ intoTwos;
            uint64_t carry = (planes[1] & addedTwos) | (twos & intoTwos);
            planes[1] ^= addedTwos;
            for (int p = 2; p < Planes; p++) {
                const uint64_t next = planes[p] & carry;
                planes[p] ^= carry;
                carry = next;
            }
            dead |= carry;
            if (n + 1 >= group && dead == ~uint64_t{0}) {
                return 0;
            }
        }
    }
    for (; n < count; n++) {
        uint64_t carry = ~cell_bits<Wide>(rowMasks, cells[n], words, j0);
        for (int p = 0; p < Planes; p++) {
            const uint64_t next = planes[p] & carry;
            planes[p] ^= carry;
            carry = next;
        }
        dead |= carry;
        if (n >= group && dead == ~uint64_t{0}) {
            return 0;
        }
    }
    return ~dead;
}

// The fast scan of one orientation that fits inside the level. Planes: 0 when no mismatch is
// allowed, -1 when every placement is a candidate, else the planes of the mismatch counters.
template <bool Wide, int Planes>
bool scan_fitting_variant(const CompiledPattern& pattern, int k, const Level* level,
                          const LevelBoards& boards, MatchResult* result) {
    const FastPattern& fast = pattern.fast;
    const FastVariant& variant = fast.variants[k];
    const Level* grid = pattern.patternVariants[k].get();
    const std::size_t words = static_cast<std::size_t>(boards.words);
    const std::size_t rowWords = words * fast.sets.size();
    const int32_t lastRow = level->rows - grid->rows;
    const int32_t lastOffset = level->cols - grid->cols;
    if (!Wide && boards.pack > 1) {
        // `pack` placement rows a step: row i + t's offsets are bits t * cols onwards.
        const int32_t cols = level->cols;
        const uint64_t offsets = (uint64_t{2} << lastOffset) - 1;
        for (int32_t i = 0; i <= lastRow; i += boards.pack) {
            if (stop_requested(pattern)) {
                result->stopped = true;
                return false;
            }
            uint64_t valid = 0;
            for (int32_t t = 0; t < boards.pack && i + t <= lastRow; t++) {
                valid |= offsets << (t * cols);
            }
            const uint64_t* rowMasks = boards.masks.data() + static_cast<std::size_t>(i) * rowWords;
            uint64_t candidates = valid;
            if (Planes == 0) {
                candidates = exact_offsets<false>(variant, rowMasks, 1, 0, valid);
            } else if (Planes > 0) {
                candidates = counted_offsets<false, (Planes > 0 ? Planes : 1)>(
                    variant, rowMasks, 1, 0, valid, fast.mismatchLimit);
            }
            while (candidates != 0) {
                const int32_t bit = __builtin_ctzll(candidates);
                candidates &= candidates - 1;
                if (match_placement(pattern, k, level, i + bit / cols, bit % cols, result)) {
                    return true;
                }
                if (result->stopped) {
                    return false;
                }
            }
        }
        return false;
    }
    for (int32_t i = 0; i <= lastRow; i++) {
        // A row of placements costs at most a pattern's cells for each of a level's columns.
        if (stop_requested(pattern)) {
            result->stopped = true;
            return false;
        }
        const uint64_t* rowMasks = boards.masks.data() + static_cast<std::size_t>(i) * rowWords;
        for (int32_t j0 = 0; j0 <= lastOffset; j0 += 64) {
            const int32_t span = lastOffset - j0;
            const uint64_t valid = span >= 63 ? ~uint64_t{0} : (uint64_t{2} << span) - 1;
            uint64_t candidates = valid;
            if (Planes == 0) {
                candidates = exact_offsets<Wide>(variant, rowMasks, words, j0, valid);
            } else if (Planes > 0) {
                candidates = counted_offsets<Wide, (Planes > 0 ? Planes : 1)>(
                    variant, rowMasks, words, j0, valid, fast.mismatchLimit);
            }
            while (candidates != 0) {
                const int32_t j = j0 + __builtin_ctzll(candidates);
                candidates &= candidates - 1;
                if (match_placement(pattern, k, level, i, j, result)) {
                    return true;
                }
                if (result->stopped) {
                    return false;
                }
            }
        }
    }
    return false;
}

template <bool Wide>
bool match_fitting_variant(const CompiledPattern& pattern, int k, const Level* level,
                           const LevelBoards& boards, MatchResult* result) {
    const FastPattern& fast = pattern.fast;
    const int64_t limit = fast.mismatchLimit;
    if (limit >= fast.countedCells) {
        return scan_fitting_variant<Wide, -1>(pattern, k, level, boards, result);
    }
    if (limit == 0) {
        return scan_fitting_variant<Wide, 0>(pattern, k, level, boards, result);
    }
    if (limit < 4) {
        return scan_fitting_variant<Wide, 2>(pattern, k, level, boards, result);
    }
    if (limit < 8) {
        return scan_fitting_variant<Wide, 3>(pattern, k, level, boards, result);
    }
    if (limit < 16) {
        return scan_fitting_variant<Wide, 4>(pattern, k, level, boards, result);
    }
    if (limit < 64) {
        return scan_fitting_variant<Wide, 6>(pattern, k, level, boards, result);
    }
    if (limit < 4096) {
        return scan_fitting_variant<Wide, 12>(pattern, k, level, boards, result);
    }
    return scan_fitting_variant<Wide, 40>(pattern, k, level, boards, result);
}

// The smallest whole number n >= 1 for which `test(n)` holds, n rising from 1.
template <typename Test>
int64_t smallest_count(double value, Test test) {
    if (!(value < 1e15)) {
        return INT64_MAX / 2;
    }
    int64_t n = value < 1.0 ? 1 : static_cast<int64_t>(std::floor(value));
    while (n > 1 && test(n - 1)) {
        n--;
    }
    while (!test(n)) {
        n++;
    }
    return n;
}

}  // namespace

void prepare_fast_pattern(CompiledPattern& pattern) {
    FastPattern& fast = pattern.fast;
    fast = FastPattern();
    const bool ignoreSpace = pattern.ignoreSpace;
    const double required = pattern.numOfTilesMatchingPercentage;
    const double allowed = pattern.numOfMismatchAllowed;
    std::vector<int64_t> frequencies;
    std::vector<std::string> setChars;
    // The set of each pattern character met: the level characters it accepts (match_tile),
    // found once; a character that is none of them accepts itself only.
    int32_t setOfChar[256];
    for (int32_t& set : setOfChar) {
        set = -1;
    }
    for (int k = 0; k < 8; k++) {
        const Level* grid = pattern.patternVariants[k].get();
        FastVariant& variant = fast.variants[k];
        if (grid == nullptr) {
            continue;
        }
        variant.present = true;
        for (int32_t a = 0; a < grid->rows; a++) {
            for (int32_t b = 0; b < grid->cols; b++) {
                const char p = grid->cells[static_cast<std::size_t>(a) * grid->cols + b];
                if (ignoreSpace && p == ' ') {
                    continue;
                }
                int32_t& set = setOfChar[static_cast<unsigned char>(p)];
                if (set < 0) {
                    std::string chars;
                    int64_t frequency = 0;
                    for (std::size_t c = 0; c < sizeof levelChars; c++) {
                        if (match_tile(p, levelChars[c])) {
                            chars += levelChars[c];
                            frequency += levelCharFrequency[c];
                        }
                    }
                    if (std::memchr(levelChars, p, sizeof levelChars) == nullptr) {
                        chars += p;
                    }
                    auto found = std::find(setChars.begin(), setChars.end(), chars);
                    set = static_cast<int32_t>(found - setChars.begin());
                    if (found == setChars.end()) {
                        setChars.push_back(chars);
                        frequencies.push_back(frequency);
                    }
                }
                variant.cells.push_back({a, b, set, 0});
            }
        }
        // Rarest sets first, so that the scan of an offset block ends soon; the order changes
        // no count.
        std::stable_sort(variant.cells.begin(), variant.cells.end(),
                         [&](const FastCell& x, const FastCell& y) {
                             return frequencies[x.set] < frequencies[y.set];
                         });
        fast.countedCells = static_cast<int64_t>(variant.cells.size());
        variant.rowsBefore.assign(static_cast<std::size_t>(grid->rows) + 1, 0);
        variant.colsBefore.assign(static_cast<std::size_t>(grid->cols) + 1, 0);
        for (const FastCell& cell : variant.cells) {
            variant.rowsBefore[static_cast<std::size_t>(cell.row) + 1]++;
            variant.colsBefore[static_cast<std::size_t>(cell.col) + 1]++;
        }
        for (int32_t a = 0; a < grid->rows; a++) {
            variant.rowsBefore[static_cast<std::size_t>(a) + 1] +=
                variant.rowsBefore[static_cast<std::size_t>(a)];
        }
        for (int32_t b = 0; b < grid->cols; b++) {
            variant.colsBefore[static_cast<std::size_t>(b) + 1] +=
                variant.colsBefore[static_cast<std::size_t>(b)];
        }
        // An orientation equal to an earlier one finds nothing that one did not.
        for (int earlier = 0; earlier < k; earlier++) {
            const Level* other = pattern.patternVariants[earlier].get();
            if (other != nullptr && other->rows == grid->rows && other->cols == grid->cols &&
                std::memcmp(other->cells, grid->cells,
                            static_cast<std::size_t>(grid->rows) * grid->cols) == 0) {
                variant.sameAs = earlier;
                // Its cells are never scanned.
                std::vector<FastCell>().swap(variant.cells);
                break;
            }
        }
    }
    const std::size_t sets = setChars.size();
    if (sets > maxFastSets) {
        return;
    }
    fast.sets.resize(sets);
    for (std::size_t s = 0; s < sets; s++) {
        FastSet& set = fast.sets[s];
        set.count = static_cast<int>(setChars[s].size());
        std::memcpy(set.chars, setChars[s].data(), setChars[s].size());
    }
    int counted = -1;
    for (int k = 0; k < 8; k++) {
        if (fast.variants[k].present && counted < 0) {
            counted = k;
        }
        for (FastCell& cell : fast.variants[k].cells) {
            cell.key = cell.row * static_cast<int32_t>(sets) + cell.set;
            if (k == counted) {
                fast.sets[static_cast<std::size_t>(cell.set)].cells++;
            }
        }
    }
    for (std::size_t s = 0; s < sets; s++) {
        for (int c = 0; c < fast.sets[s].count; c++) {
            fast.setsOfChar[static_cast<unsigned char>(fast.sets[s].chars[c])] |= uint64_t{1} << s;
        }
    }
    for (int ch = 0; ch < 256; ch++) {
        if (fast.setsOfChar[static_cast<std::size_t>(ch)] != 0) {
            fast.chars.push_back(static_cast<char>(ch));
        }
    }
    if (fast.chars.size() > 32) {
        fast.chars.clear();
    }
    for (FastSet& set : fast.sets) {
        for (int c = 0; c < set.count && !fast.chars.empty(); c++) {
            const auto at = std::find(fast.chars.begin(), fast.chars.end(), set.chars[c]);
            set.charIndex[c] = static_cast<unsigned char>(at - fast.chars.begin());
        }
    }
    const int64_t mostMatches =
        smallest_count(required, [&](int64_t n) { return static_cast<double>(n) >= required; });
    const int64_t mostMismatches =
        smallest_count(allowed, [&](int64_t m) { return static_cast<double>(m) > allowed; });
    int64_t limit = mostMismatches - 1;
    if (pattern.threshold) {
        limit = std::max(limit, fast.countedCells - mostMatches);
    }
    fast.mismatchLimit = std::min(limit, fast.countedCells);
    // The count of a level's cells can only rule it out when the pattern has more cells of
    // rare sets than mismatches allowed.
    int64_t rareCells = 0;
    for (std::size_t s = 0; s < sets; s++) {
        rareCells += frequencies[s] < 100 ? fast.sets[s].cells : 0;
    }
    fast.countLevelCells = rareCells > fast.mismatchLimit;
    fast.ready = true;
}

bool match_level_fast(const CompiledPattern& pattern, const Level* level, MatchResult* result,
                      LevelBoards& boards) {
    const FastPattern& fast = pattern.fast;
    if (!fast.ready || pattern.debug) {
        return match_level(pattern, level, result);
    }
    const double area = static_cast<double>(level->rows) * static_cast<double>(level->cols);
    if (area < pattern.numOfTilesMatchingPercentage) {
        return false;
    }
    // The boards made for another pattern of the same shared table, on this level in its turn,
    // serve as they are.
    const bool shared = fast.sharedTable != 0;
    if (!shared || boards.table != fast.sharedTable || boards.level != level ||
        boards.turn != boards.levelTurn) {
        boards.table = 0;
        boards.words = level->cols <= 64 ? 1 : (level->cols + 63) / 64 + 1;
        std::fill(boards.available, boards.available + fast.sets.size(), int64_t{0});
        const bool count = shared || fast.countLevelCells;
        classify_level(fast, level, boards, boards.available, count);
        if (!shared && fast.countLevelCells && cannot_reach(pattern, boards.available)) {
            return false;
        }
        build_row_masks(fast, level, boards);
        if (shared) {
            boards.table = fast.sharedTable;
            boards.level = level;
            boards.turn = boards.levelTurn;
        }
    }
    if (shared && fast.countLevelCells && cannot_reach(pattern, boards.available)) {
        return false;
    }
    // Rows of at most 32 columns are scanned a few at once: their words already hold them.
    boards.pack = 1;
    if (fast.mismatchLimit < fast.countedCells && level->cols <= 32) {
        boards.pack = 64 / level->cols;
    }
    const bool wide = level->cols > 64;
    for (int k = 0; k < 8; k++) {
        const FastVariant& variant = fast.variants[k];
        if (!variant.present || variant.sameAs >= 0) {
            continue;
        }
        const Level* grid = pattern.patternVariants[k].get();
        const bool fits = grid->rows <= level->rows && grid->cols <= level->cols;
        bool found;
        if (!fits) {
            found = window_can_reach(pattern, variant, grid, level) &&
                    match_variant(pattern, k, level, result);
        } else if (wide) {
            found = match_fitting_variant<true>(pattern, k, level, boards, result);
        } else {
            found = match_fitting_variant<false>(pattern, k, level, boards, result);
        }
        if (found) {
            return true;
        }
        if (result->stopped) {
            return false;
        }
    }
    return false;
}

void share_fast_sets(const std::vector<CompiledPattern*>& patterns) {
    // The union, each set by its characters.
    std::vector<std::string> table;
    for (const CompiledPattern* pattern : patterns) {
        if (!pattern->fast.ready) {
            continue;
        }
        for (const FastSet& set : pattern->fast.sets) {
            const std::string chars(set.chars, static_cast<std::size_t>(set.count));
            if (std::find(table.begin(), table.end(), chars) == table.end()) {
                table.push_back(chars);
            }
        }
    }
    if (table.empty() || table.size() > maxFastSets) {
        return;
    }
    // A number of its own for each table (a 32-bit counter: 64-bit atomics may need a library
    // call on 32-bit Windows).
    static std::atomic<uint32_t> tables{0};
    const uint64_t id = ++tables;
    const int32_t size = static_cast<int32_t>(table.size());
    std::vector<char> chars;
    std::array<uint64_t, 256> setsOfChar{};
    for (std::size_t s = 0; s < table.size(); s++) {
        for (const char c : table[s]) {
            setsOfChar[static_cast<unsigned char>(c)] |= uint64_t{1} << s;
        }
    }
    for (int ch = 0; ch < 256; ch++) {
        if (setsOfChar[static_cast<std::size_t>(ch)] != 0) {
            chars.push_back(static_cast<char>(ch));
        }
    }
    if (chars.size() > 32) {
        chars.clear();
    }
    for (CompiledPattern* pattern : patterns) {
        FastPattern& fast = pattern->fast;
        if (!fast.ready) {
            continue;
        }
        std::vector<FastSet> sets(table.size());
        std::vector<int32_t> place(fast.sets.size());
        for (std::size_t s = 0; s < table.size(); s++) {
            FastSet& set = sets[s];
            set.count = static_cast<int>(table[s].size());
            std::memcpy(set.chars, table[s].data(), table[s].size());
            for (int c = 0; c < set.count && !chars.empty(); c++) {
                const auto at = std::find(chars.begin(), chars.end(), set.chars[c]);
                set.charIndex[c] = static_cast<unsigned char>(at - chars.begin());
            }
        }
        for (std::size_t s = 0; s < fast.sets.size(); s++) {
            const std::string own(fast.sets[s].chars, static_cast<std::size_t>(fast.sets[s].count));
            place[s] =
                static_cast<int32_t>(std::find(table.begin(), table.end(), own) - table.begin());
            sets[static_cast<std::size_t>(place[s])].cells = fast.sets[s].cells;
        }
        for (FastVariant& variant : fast.variants) {
            for (FastCell& cell : variant.cells) {
                cell.set = place[static_cast<std::size_t>(cell.set)];
                cell.key = cell.row * size + cell.set;
            }
        }
        fast.sets = std::move(sets);
        fast.setsOfChar = setsOfChar;
        fast.chars = chars;
        fast.sharedTable = id;
    }
}

void begin_level_boards(LevelBoards& boards) { boards.levelTurn++; }
