#include <gtest/gtest.h>

#include "platform/fltk_form.h"

namespace {

TEST(CentredOrigin, CentresOnTheSmallerOfWorkAreaAndScreenHalvingTowardZero) {
  struct Case {
    int workWidth, workHeight, fullWidth, fullHeight;
    int left, top;
  };
  for (const Case& c : {Case{1024, 738, 1024, 768, 347, 39},   // a panel takes 30 rows
                        Case{1920, 1080, 1280, 1024, 475, 182},  // the screen is smaller
                        Case{1025, 661, 1025, 661, 347, 0},      // odd leftovers round down
                        Case{300, 600, 300, 600, -15, -30}}) {   // too small: toward zero
    const WindowOrigin origin =
        CentredOrigin(c.workWidth, c.workHeight, c.fullWidth, c.fullHeight, 330, 660);
    EXPECT_EQ(origin.left, c.left) << c.workWidth << "x" << c.workHeight;
    EXPECT_EQ(origin.top, c.top) << c.workWidth << "x" << c.workHeight;
  }
}

}  // namespace
