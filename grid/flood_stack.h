// flood_stack.h: the process-wide stack of (row, col) pairs that the normalization flood fill
// runs on.
#pragma once

#include <cstdint>

// Pushes (row, col); when memory runs out the process stops through fatal_out_of_memory.
void stack_push(int32_t row, int32_t col);
// Pops the top pair; called only when the stack is not empty.
void stack_pop(int32_t* row, int32_t* col);
bool stack_is_empty();
// Forgets every element (they are all popped by a completed fill).
void stack_reset();
