// block_store.cpp: the large blocks of the duplicate finder's stores.
#include "dupes/block_store.h"

LargeBlock new_large_block(std::size_t size) {
    void* block = allocate_large_block(size);
    if (block == nullptr) {
        fatal_out_of_memory("Error in allocating memory.\n",
                            "new_large_block(): Error in allocating memory");
    }
    return LargeBlock(static_cast<char*>(block), LargeBlockRelease{size});
}
