// core_test.h: the base fixture of the core tests: each test starts and ends with the options,
// the run state and the recording at their start values.
#pragma once

#include <gtest/gtest.h>

#include "testing/test_support.h"

class CoreTest : public testing::Test {
protected:
    void SetUp() override { reset_core_state(); }
    void TearDown() override { reset_core_state(); }
};
