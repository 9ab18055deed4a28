// flood_stack.cpp: the room of the flood-fill stack, an array that grows by doubling.
#include "grid/flood_stack.h"

#include <cstdlib>

#include "base/frontend.h"

thread_local FloodStack floodStack;

FloodStack::~FloodStack() { std::free(elements); }

void grow_flood_stack() {
    const std::size_t capacity = floodStack.capacity == 0 ? 256 : floodStack.capacity * 2;
    void* grown = std::realloc(floodStack.elements, capacity * sizeof(FloodStackElement));
    if (grown == nullptr) {
        fatal_out_of_memory("Error in allocating memroy!",
                            "stack_push(): Error in allocating memory");
    }
    floodStack.elements = static_cast<FloodStackElement*>(grown);
    floodStack.capacity = capacity;
}
