// matcher.cpp: tries every orientation of the pattern at every placement over a level, cell by
// cell with the wildcard letters, the ignored spaces and the matching percentage.
#include "match/matcher.h"

#include <cstdio>

#include "grid/transform.h"
#include "search/options.h"

int64_t matchedCount = 0;

int match_tile(char patternChar, char levelChar) {
    if (patternChar == levelChar) {
        return 1;
    }
    switch (patternChar) {
        case 'A':
            return levelChar == '#' || levelChar == '$' || levelChar == '.' || levelChar == '*' ||
                   levelChar == '@' || levelChar == '+';
        case 'P':
            return levelChar == '@' || levelChar == '+';
        case 'B':
            return levelChar == '$' || levelChar == '*';
        case 'G':
            return levelChar == '.' || levelChar == '*';
        case 'O':
            return levelChar == '$' || levelChar == '*' || levelChar == '.';
        case 'W':
            return levelChar == '$' || levelChar == '*' || levelChar == '#';
        case 'X':
            return levelChar == '#' || levelChar == '.' || levelChar == '*';
        default:
            return 0;
    }
}

int patternMatchLevel(const Level* pattern, const Level* wide, int32_t wideRow, int32_t wideCol,
                      const Level* narrow, int32_t narrowRow, int32_t narrowCol,
                      int32_t windowRows, int32_t windowCols) {
    const double required = searchOptions.numOfTilesMatchingPercentage;
    const double allowed = searchOptions.numOfMismatchAllowed;
    const bool ignoreSpace = searchOptions.IgnoreSpace != 0;
    const bool threshold = searchOptions.Threshold != 0;
    const bool patternIsWide = pattern == wide;

    int64_t matched = 0;
    int32_t mismatchCount = 0;
    for (int32_t r = 0; r < windowRows; r++) {
        const char* wideRowCells = wide->cells + (wideRow + r) * wide->cols + wideCol;
        const char* narrowRowCells = narrow->cells + (narrowRow + r) * narrow->cols + narrowCol;
        const char* patternCells = patternIsWide ? wideRowCells : narrowRowCells;
        const char* levelCells = patternIsWide ? narrowRowCells : wideRowCells;
        for (int32_t c = 0; c < windowCols; c++) {
            const char p = patternCells[c];
            if (ignoreSpace && p == ' ') {
                continue;
            }
            if (match_tile(p, levelCells[c])) {
                matched++;
                if (threshold && static_cast<double>(matched) >= required) {
                    matchedCount = matched;
                    return 1;
                }
            } else {
                mismatchCount++;
                if (static_cast<double>(mismatchCount) > allowed) {
                    matchedCount = matched;
                    return 0;
                }
            }
        }
    }
    matchedCount = matched;
    if (static_cast<double>(matched) >= required) {
        return 1;
    }
    if (searchOptions.Debug) {
        std::fputs("patternMatchLevel(): we should not get here. \n", stderr);
    }
    return 0;
}

int match_all_positions(const Level* pattern, const Level* level) {
    const bool levelIsWide = level->cols >= pattern->cols;
    const Level* wide = levelIsWide ? level : pattern;
    const Level* narrow = levelIsWide ? pattern : level;
    if (wide->rows >= narrow->rows) {
        for (int32_t i = 0; i <= wide->rows - narrow->rows; i++) {
            for (int32_t j = 0; j <= wide->cols - narrow->cols; j++) {
                if (patternMatchLevel(pattern, wide, i, j, narrow, 0, 0, narrow->rows,
                                      narrow->cols)) {
                    return 1;
                }
            }
        }
    } else {
        for (int32_t i = 0; i <= narrow->rows - wide->rows; i++) {
            for (int32_t j = 0; j <= wide->cols - narrow->cols; j++) {
                if (patternMatchLevel(pattern, wide, 0, j, narrow, i, 0, wide->rows,
                                      narrow->cols)) {
                    return 1;
                }
            }
        }
    }
    return 0;
}

int match_level(const Level* level) {
    const double area = static_cast<double>(level->rows) * static_cast<double>(level->cols);
    if (area < searchOptions.numOfTilesMatchingPercentage) {
        return 0;
    }
    for (const Level* variant : patternVariants) {
        if (variant != nullptr && match_all_positions(variant, level)) {
            return 1;
        }
    }
    return 0;
}
