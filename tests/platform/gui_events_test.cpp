/*
 * Tests the GUI event queue. Ticks of one timer and actions of one control merge into the matching
 * event still waiting. Other events queue in order. A full queue refuses new events yet still
 * merges into waiting ones. The tick counter wraps at 32 bits.
 */
#include "platform/gui_events.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

// Takes until the queue gives an empty optional, collecting events in the order they come out.
std::vector<GuiEvent> Drain(GuiEventQueue& queue) {
  std::vector<GuiEvent> events;
  while (auto event = queue.Take()) events.push_back(*event);
  return events;
}

struct CoalesceCase {
  const char* name;
  std::vector<GuiEvent> posted;
  std::vector<GuiEvent> taken;
  friend void PrintTo(const CoalesceCase& c, std::ostream* os) { *os << c.name; }
};

class GuiEventQueueCoalescing : public testing::TestWithParam<CoalesceCase> {};

// Post must report true for every event here, including those merged into a waiting one.
TEST_P(GuiEventQueueCoalescing, KeepsOneWaitingTickPerTimerAndOneActionPerControl) {
  GuiEventQueue queue;
  for (const GuiEvent& event : GetParam().posted) EXPECT_TRUE(queue.Post(event));
  EXPECT_EQ(Drain(queue), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuiEventQueueCoalescing,
    testing::Values(
        CoalesceCase{"TicksOfOneTimerMergeIntoTheFirstPlaceWithTheLastCount",
                     {{TimerTick, 9, 1}, {GadgetAction, 3, 0}, {TimerTick, 9, 2}, {TimerTick, 9, 3}},
                     {{TimerTick, 9, 3}, {GadgetAction, 3, 0}}},
        CoalesceCase{"TicksOfTwoTimersStaySeparate",
                     {{TimerTick, 9, 1}, {TimerTick, 8, 1}},
                     {{TimerTick, 9, 1}, {TimerTick, 8, 1}}},
        CoalesceCase{"ActionsOfOneControlKeepTheLastData",
                     {{GadgetAction, 7, 2}, {GadgetAction, 7, 5}, {GadgetAction, 4, 0}},
                     {{GadgetAction, 7, 5}, {GadgetAction, 4, 0}}},
        CoalesceCase{"PaintsAndClosesAreNotMerged",
                     {{GadgetPaint, 5, 0}, {GadgetPaint, 5, 0}, {WindowClose, 0, 0}, {WindowClose, 0, 0}},
                     {{GadgetPaint, 5, 0}, {GadgetPaint, 5, 0}, {WindowClose, 0, 0}, {WindowClose, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Once a tick is taken it is no longer waiting. The next tick of that timer therefore joins the
// back of the queue, behind the newer action, and does not merge.
TEST(GuiEventQueue, TickTakenThenPostedAgainQueuesBehindNewerEvents) {
  GuiEventQueue queue;
  queue.Post({TimerTick, 9, 1});
  queue.Take();
  queue.Post({GadgetAction, 3, 0});
  queue.Post({TimerTick, 9, 2});
  EXPECT_EQ(Drain(queue), (std::vector<GuiEvent>{{GadgetAction, 3, 0}, {TimerTick, 9, 2}}));
}

// One tick plus 255 paints fills the queue at 256. A paint and an action are then refused. Tick
// 1000 is accepted because it merges into the waiting tick: the size stays 256 and the taken tick
// carries 7.
TEST(GuiEventQueue, DropsEventsWhenFullButStillMergesIntoWaitingOnes) {
  GuiEventQueue queue;
  ASSERT_TRUE(queue.Post({TimerTick, 1000, 1}));
  for (int32_t i = 1; i < 256; ++i) ASSERT_TRUE(queue.Post({GadgetPaint, i, 0}));
  EXPECT_EQ(queue.Size(), 256u);
  EXPECT_FALSE(queue.Post({GadgetPaint, 300, 0}));
  EXPECT_FALSE(queue.Post({GadgetAction, 301, 0}));
  EXPECT_TRUE(queue.Post({TimerTick, 1000, 7}));
  EXPECT_EQ(queue.Size(), 256u);
  EXPECT_EQ(queue.Take()->data, 7);
}

// The count adds one and wraps from INT32_MAX to INT32_MIN; -1 goes to 0.
TEST(NextTickCount, CountsOnAndWrapsAtTheEndOf32Bits) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 1}, {41, 42}, {INT32_MAX - 1, INT32_MAX}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MIN + 1}, {-1, 0},
  };
  for (auto [last, next] : cases) EXPECT_EQ(NextTickCount(last), next) << last;
}

TEST(GuiEventQueue, EmptyQueueGivesNothing) {
  GuiEventQueue queue;
  EXPECT_TRUE(queue.Empty());
  EXPECT_FALSE(queue.Take().has_value());
}

}  // namespace
