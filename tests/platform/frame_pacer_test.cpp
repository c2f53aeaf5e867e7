// Frame pacing: 16 ms frames with the 40 ms remainder spread over the second.
#include <gtest/gtest.h>

#include "platform/frame_pacer.h"

namespace {

TEST(FramePacerTest, SixtyFramesOnTimeTakeOneSecond) {
  FramePacer pacer = StartFramePacer(60, 5000);
  int32_t now = 5000;
  std::vector<int32_t> delays;
  for (int frame = 0; frame < 60; ++frame) {
    const int32_t delay = NextFrameDelay(pacer, now);
    delays.push_back(delay);
    now += delay;  // the frame's work took no time
  }
  EXPECT_EQ(now, 6000);
  // The acc reaches 60 on every third frame (40, 80 -> 20, 60 -> 0, ...).
  EXPECT_EQ(delays[0], 16);
  EXPECT_EQ(delays[1], 17);
  EXPECT_EQ(delays[2], 17);
  EXPECT_EQ(delays[3], 16);
}

TEST(FramePacerTest, ALateFrameIsNotMadeUp) {
  FramePacer pacer = StartFramePacer(60, 0);
  EXPECT_EQ(NextFrameDelay(pacer, 10), 6);   // due at 16
  EXPECT_EQ(NextFrameDelay(pacer, 100), 0);  // due at 33, late: start again from 100
  EXPECT_EQ(pacer.next, 100u);
  EXPECT_EQ(NextFrameDelay(pacer, 100), 17);  // 116, and the acc's third step adds 1
}

TEST(FramePacerTest, WorksAcrossTheClockWrap) {
  FramePacer pacer = StartFramePacer(60, INT32_MAX - 5);
  EXPECT_EQ(NextFrameDelay(pacer, INT32_MAX - 5), 16);
}

}  // namespace
