// move_step.h: the direction of a move letter.
#pragma once

#include <cstdint>

// Sets the row and column step of the move letter `letter` (l u r d, or L U R D for pushes)
// and returns true; false for any other character.
inline bool move_step(char letter, int32_t* rowStep, int32_t* colStep) {
    *rowStep = 0;
    *colStep = 0;
    switch (letter) {
        case 'l':
        case 'L':
            *colStep = -1;
            return true;
        case 'r':
        case 'R':
            *colStep = 1;
            return true;
        case 'u':
        case 'U':
            *rowStep = -1;
            return true;
        case 'd':
        case 'D':
            *rowStep = 1;
            return true;
        default:
            return false;
    }
}
