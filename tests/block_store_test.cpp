// block_store_test.cpp: records appended to a block array keep their values and places as it
// grows from one large block to the next.
#include <gtest/gtest.h>

#include <cstdint>

#include "dupes/block_store.h"

TEST(BlockStore, RecordsStayWhereTheyWereStoredAcrossBlocks) {
    struct Record {
        uint64_t value;
        uint32_t twice;
    };
    BlockArray<Record> records;
    const std::size_t count = 2 * BlockArray<Record>::perBlock + 3;
    const Record* first = nullptr;
    for (std::size_t i = 0; i < count; i++) {
        records.push_back({i, static_cast<uint32_t>(2 * i)});
        if (i == 0) {
            first = &records[0];
        }
    }
    ASSERT_EQ(records.size(), count);
    EXPECT_EQ(records.blocks.size(), 3u);
    EXPECT_EQ(&records[0], first);
    for (const std::size_t i : {std::size_t{0}, BlockArray<Record>::perBlock - 1,
                                BlockArray<Record>::perBlock, count - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].value, i);
        EXPECT_EQ(records[i].twice, 2 * i);
    }
}
