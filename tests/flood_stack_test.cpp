// flood_stack_test.cpp: the stack the flood fill runs on.
#include <gtest/gtest.h>

#include "grid/flood_stack.h"

// Two row and column pairs come back in reverse order of pushing, and the last push stays unpopped
// so that the second reset has something to discard.
TEST(FloodStackTest, IsLastInFirstOut) {
    stack_reset();
    EXPECT_TRUE(stack_is_empty());
    stack_push(1, 2);
    stack_push(3, 4);
    int32_t row = 0;
    int32_t col = 0;
    stack_pop(&row, &col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 4);
    stack_pop(&row, &col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    EXPECT_TRUE(stack_is_empty());
    stack_push(5, 6);
    stack_reset();
    EXPECT_TRUE(stack_is_empty());
}
