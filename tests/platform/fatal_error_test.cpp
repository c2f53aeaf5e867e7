#include "platform/fatal_error.h"

#include <gtest/gtest.h>

namespace {

TEST(FatalErrorDeathTest, WritesTheMessageWithoutLineEndAndExitsWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // POSIX "$" matches only at the very end, so a trailing line end fails.
  EXPECT_EXIT(FatalError("Game file is corrupt!"), ::testing::ExitedWithCode(255),
              "^Game file is corrupt!$");
}

}  // namespace
