// memory.cpp: large blocks of memory for stores of many records on a POSIX system, aligned to
// and marked for the system's huge pages where it has them.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

#include "base/os.h"

namespace {

// The large pages a block is made of (the size of a transparent huge page on Linux).
constexpr std::size_t largePageSize = std::size_t{2} << 20;

std::size_t whole_large_pages(std::size_t size) {
    return (size + largePageSize - 1) / largePageSize * largePageSize;
}

}  // namespace

void* allocate_large_block(std::size_t size) {
    // Mapped a large page longer than the block, so that the block can start on one.
    const std::size_t blockSize = whole_large_pages(size);
    const std::size_t mappedSize = blockSize + largePageSize;
    void* mapped =
        mmap(nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    char* start = static_cast<char*>(mapped);
    char* block = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + largePageSize - 1) &
                                          ~(largePageSize - 1));
    if (block > start) {
        munmap(start, static_cast<std::size_t>(block - start));
    }
    char* end = start + mappedSize;
    if (end > block + blockSize) {
        munmap(block + blockSize, static_cast<std::size_t>(end - (block + blockSize)));
    }
#ifdef MADV_HUGEPAGE
    madvise(block, blockSize, MADV_HUGEPAGE);
#endif
    return block;
}

void release_large_block(void* block, std::size_t size) {
    if (block != nullptr) {
        munmap(block, whole_large_pages(size));
    }
}
