// flood_stack.h: the stack of (row, col) pairs that the normalization flood fill runs on, one
// for each thread.
#pragma once

#include <cstddef>
#include <cstdint>

struct FloodStackElement {
    int32_t row;
    int32_t col;
};

// The stack's room, kept from one fill to the next, so that a fill allocates nothing once the
// stack is large enough; released when its thread ends. Used through the functions below only.
struct FloodStack {
    FloodStackElement* elements = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;

    FloodStack() = default;
    FloodStack(const FloodStack&) = delete;
    FloodStack& operator=(const FloodStack&) = delete;
    ~FloodStack();
};

// The stack of the calling thread: the search and the thread that reads ahead may both fill.
extern thread_local FloodStack floodStack;

// Doubles the stack's room; when memory runs out the process stops through
// fatal_out_of_memory.
void grow_flood_stack();

// Pushes (row, col).
inline void stack_push(int32_t row, int32_t col) {
    if (floodStack.size == floodStack.capacity) {
        grow_flood_stack();
    }
    floodStack.elements[floodStack.size++] = {row, col};
}

// Pops the top pair; called only when the stack is not empty.
inline void stack_pop(int32_t* row, int32_t* col) {
    const FloodStackElement& element = floodStack.elements[--floodStack.size];
    *row = element.row;
    *col = element.col;
}

inline bool stack_is_empty() { return floodStack.size == 0; }

// Forgets every element (they are all popped by a completed fill).
inline void stack_reset() { floodStack.size = 0; }
