// level_id.cpp: the identities computed from the playable and canonical forms, the form key, and
// the identities as hex.
#include "dupes/level_id.h"

#include <algorithm>
#include <cstring>

#include "dupes/cell_words.h"
#include "dupes/md5_digest.h"

namespace {

// A 64-bit hash of the rows as read without their trailing spaces, eight bytes at a time,
// each row closed by its length. Each step is a bijection of the hash, so two texts that
// differ in one word never meet.
LevelId text_id_of(const Level* level) {
    constexpr uint64_t multiplier = 0x9E3779B97F4A7C15ULL;
    uint64_t hash = 0x2545F4914F6CDD1DULL;
    auto add = [&hash](uint64_t word) {
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 32;
    };
    const char* end = level->cells + static_cast<std::size_t>(level->rows) * level->cols;
    for (int32_t r = 0; r < level->rows; r++) {
        const char* row = level->cells + static_cast<std::size_t>(r) * level->cols;
        int32_t length = level->cols;
        while (length > 0 && row[length - 1] == ' ') {
            length--;
        }
        for (int32_t c = 0; c < length; c += 8) {
            add(load_word(row + c, length - c, end));
        }
        add(uint64_t{1} << 32 | static_cast<uint32_t>(length));
    }
    return hash;
}

LevelId digest_of(const WrittenGrid& form) {
    return md5_prefix64(md5_digest(form.text.data(), form.size()));
}

// The kind of each cell of a playable form for its form key: 0 wall, 1 floor, 2 goal, 3 box,
// 4 box on goal; the player counts as the floor or goal he stands on.
struct KeyKinds {
    unsigned char kinds[256];
};

constexpr KeyKinds make_key_kinds() {
    KeyKinds result = {};
    result.kinds[static_cast<unsigned char>(' ')] = 1;
    result.kinds[static_cast<unsigned char>('@')] = 1;
    result.kinds[static_cast<unsigned char>('.')] = 2;
    result.kinds[static_cast<unsigned char>('+')] = 2;
    result.kinds[static_cast<unsigned char>('$')] = 3;
    result.kinds[static_cast<unsigned char>('*')] = 4;
    return result;
}

constexpr KeyKinds keyKinds = make_key_kinds();

}  // namespace

bool level_ids(const Level* level, LevelIds* ids, IdScratch& scratch) {
    PlayablePlace place;
    if (!write_playable_form(level, scratch.reach, scratch.playable, &place)) {
        return false;
    }
    ids->text = text_id_of(level);
    ids->exact = digest_of(scratch.playable);
    write_canonical_form(scratch.playable, place.player, scratch.canonicalWork, scratch.canonical);
    // Often the level is already in its canonical form: one digest serves both.
    const bool same = scratch.canonical.size() == scratch.playable.size() &&
                      std::memcmp(scratch.canonical.text.data(), scratch.playable.text.data(),
                                  scratch.playable.size()) == 0;
    ids->unique = same ? ids->exact : digest_of(scratch.canonical);
    return true;
}

bool form_key(const Level* level, uint64_t* key, IdScratch& scratch) {
    // Each kind of cell but wall is summed over with its place measured from the middle of the
    // playable form (twice the distance, so that it is whole): its count, the sum of x^2 + y^2
    // and the sum of x^2 y^2, which no turn or mirror of the form changes. The form's cells
    // other than wall are the cells the player reaches.
    uint64_t sums[5][3] = {};
    int32_t formRows = 0;
    int32_t formCols = 0;
    // Cell `c` in column `col` of a row whose y^2 is `yy`.
    auto add_cell = [&sums, &formCols](char c, int64_t col, uint64_t yy) {
        const int64_t x = 2 * col - (formCols - 1);
        const uint64_t xx = static_cast<uint64_t>(x * x);
        uint64_t* sum = sums[keyKinds.kinds[static_cast<unsigned char>(c)]];
        sum[0]++;
        sum[1] += xx + yy;
        sum[2] += xx * yy;
    };
    auto y_squared = [&formRows](int64_t row) {
        const int64_t y = 2 * row - (formRows - 1);
        return static_cast<uint64_t>(y * y);
    };
    if (level->cols <= rowFillWidth) {
        GridCell player;
        if (!first_player_cell(level, &player)) {
            return false;
        }
        const RowReach reach =
            fill_reach_by_rows(grid_cells(level), player, FillRule::ignoringBoxes, scratch.reach);
        const ReachBox& box = reach.box;
        formRows = box.bottom - box.top + 3;
        formCols = box.right - box.left + 3;
        for (int32_t r = box.top; r <= box.bottom; r++) {
            const char* row = level->cells + static_cast<std::size_t>(r) * level->cols;
            const uint64_t yy = y_squared(r - box.top + 1);
            for (uint64_t bits = reach.reach[r]; bits != 0; bits &= bits - 1) {
                const int32_t c = __builtin_ctzll(bits);
                add_cell(row[c], c - box.left + 1, yy);
            }
        }
    } else {
        PlayablePlace place;
        if (!write_playable_form(level, scratch.reach, scratch.playable, &place)) {
            return false;
        }
        const WrittenGrid& form = scratch.playable;
        formRows = form.rows;
        formCols = form.cols;
        for (int32_t r = 0; r < form.rows; r++) {
            const char* row = form.text.data() + r * form.stride();
            const uint64_t yy = y_squared(r);
            for (int32_t c = 0; c < form.cols; c++) {
                if (row[c] != '#') {
                    add_cell(row[c], c, yy);
                }
            }
        }
    }
    const uint64_t shorter = static_cast<uint32_t>(std::min(formRows, formCols));
    const uint64_t longer = static_cast<uint32_t>(std::max(formRows, formCols));
    uint64_t hash = 0x6A09E667F3BCC909ULL;
    auto add = [&hash](uint64_t part) {
        hash = (hash ^ part) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 29;
    };
    add(shorter << 32 | longer);
    for (const uint64_t* sum : sums) {
        add(sum[0]);
        add(sum[1]);
        add(sum[2]);
    }
    *key = hash;
    return true;
}

bool exact_id(const Level* level, LevelId* id) {
    IdScratch scratch;
    LevelIds ids;
    if (!level_ids(level, &ids, scratch)) {
        return false;
    }
    *id = ids.exact;
    return true;
}

bool unique_id(const Level* level, LevelId* id) {
    IdScratch scratch;
    LevelIds ids;
    if (!level_ids(level, &ids, scratch)) {
        return false;
    }
    *id = ids.unique;
    return true;
}

void append_level_id(std::string& text, LevelId id) {
    static const char hexDigits[] = "0123456789ABCDEF";
    char digits[16];
    for (int i = 15; i >= 0; i--) {
        digits[i] = hexDigits[id & 15];
        id >>= 4;
    }
    text.append(digits, sizeof digits);
}

std::string format_level_id(LevelId id) {
    std::string text;
    append_level_id(text, id);
    return text;
}
