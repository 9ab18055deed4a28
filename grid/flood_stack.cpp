// flood_stack.cpp: the flood-fill stack, an array that grows by doubling and keeps its room
// from one fill to the next, so that a fill allocates nothing once the stack is large enough.
#include "grid/flood_stack.h"

#include <cstdlib>

#include "base/platform.h"

namespace {

struct StackElement {
    int32_t row;
    int32_t col;
};

StackElement* elements = nullptr;
std::size_t stackSize = 0;
std::size_t stackCapacity = 0;

}  // namespace

void stack_push(int32_t row, int32_t col) {
    if (stackSize == stackCapacity) {
        const std::size_t capacity = stackCapacity == 0 ? 256 : stackCapacity * 2;
        void* grown = std::realloc(elements, capacity * sizeof(StackElement));
        if (grown == nullptr) {
            fatal_out_of_memory("Error in allocating memroy!",
                                "stack_push(): Error in allocating memory");
        }
        elements = static_cast<StackElement*>(grown);
        stackCapacity = capacity;
    }
    elements[stackSize++] = {row, col};
}

void stack_pop(int32_t* row, int32_t* col) {
    const StackElement& element = elements[--stackSize];
    *row = element.row;
    *col = element.col;
}

bool stack_is_empty() { return stackSize == 0; }

void stack_reset() { stackSize = 0; }
