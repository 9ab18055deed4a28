// flood_stack.cpp: the flood-fill stack, one allocation per element.
#include "grid/flood_stack.h"

#include <cstdlib>

#include "base/platform.h"

namespace {

struct StackElement {
    int32_t row;
    int32_t col;
    StackElement* below;
};

StackElement* stackTop = nullptr;

}  // namespace

void stack_push(int32_t row, int32_t col) {
    StackElement* element = static_cast<StackElement*>(std::malloc(sizeof(StackElement)));
    if (element == nullptr) {
        fatal_out_of_memory("Error in allocating memroy!",
                            "stack_push(): Error in allocating memory");
    }
    element->row = row;
    element->col = col;
    element->below = stackTop;
    stackTop = element;
}

void stack_pop(int32_t* row, int32_t* col) {
    StackElement* element = stackTop;
    *row = element->row;
    *col = element->col;
    stackTop = element->below;
    std::free(element);
}

bool stack_is_empty() { return stackTop == nullptr; }

void stack_reset() {
    while (!stack_is_empty()) {
        int32_t row;
        int32_t col;
        stack_pop(&row, &col);
    }
}
