// large_blocks.cpp: large blocks of memory for stores of many records on Windows, committed
// at once. The window uses them, and so does the recording platform of the tests built for
// Windows.
#include <windows.h>

#include <cstddef>

#include "base/platform.h"

void* allocate_large_block(std::size_t size) {
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void release_large_block(void* block, std::size_t) {
    if (block != nullptr) {
        VirtualFree(block, 0, MEM_RELEASE);
    }
}
