// block_store.h: the duplicate finder's stores of many small records, in large blocks of
// memory (allocate_large_block) that cost few page faults to fill; nothing stored moves.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "base/frontend.h"

// The size of the blocks: one large page.
constexpr std::size_t largeBlockSize = std::size_t{2} << 20;

struct LargeBlockRelease {
    std::size_t size = 0;
    void operator()(char* block) const { release_large_block(block, size); }
};
// A large block of zeroed memory, released with its holder.
using LargeBlock = std::unique_ptr<char[], LargeBlockRelease>;

// A new large block of `size` bytes; when memory ran out the process is stopped
// (fatal_out_of_memory).
LargeBlock new_large_block(std::size_t size);

// Records appended one after another, largeBlockSize bytes of them to a block.
template <typename Record>
struct BlockArray {
    static_assert(std::is_trivially_copyable<Record>::value &&
                      std::is_trivially_destructible<Record>::value,
                  "records are kept as bytes");
    static constexpr std::size_t perBlock = largeBlockSize / sizeof(Record);

    std::vector<LargeBlock> blocks;
    std::size_t count = 0;

    std::size_t size() const { return count; }
    Record& operator[](std::size_t index) {
        return reinterpret_cast<Record*>(blocks[index / perBlock].get())[index % perBlock];
    }
    const Record& operator[](std::size_t index) const {
        return reinterpret_cast<const Record*>(blocks[index / perBlock].get())[index % perBlock];
    }
    void push_back(const Record& record) {
        if (count == blocks.size() * perBlock) {
            blocks.push_back(new_large_block(largeBlockSize));
        }
        new (&reinterpret_cast<Record*>(blocks.back().get())[count % perBlock]) Record(record);
        count++;
    }
};
