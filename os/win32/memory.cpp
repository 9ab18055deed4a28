// memory.cpp: large blocks of memory for stores of many records on Windows, committed at once.
#include <windows.h>

#include <cstddef>

#include "base/os.h"

void* allocate_large_block(std::size_t size) {
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void release_large_block(void* block, std::size_t) {
    if (block != nullptr) {
        VirtualFree(block, 0, MEM_RELEASE);
    }
}
