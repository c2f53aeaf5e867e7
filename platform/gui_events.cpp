/*
 * A bounded first-in, first-out queue where a waiting tick or action from the same source is
 * overwritten, not queued twice.
 */
#include "platform/gui_events.h"

// Adding in unsigned avoids signed overflow: 2147483647 becomes -2147483648.
int32_t NextTickCount(int32_t last) { return static_cast<int32_t>(static_cast<uint32_t>(last) + 1u); }

bool GuiEventQueue::Post(const GuiEvent& event) {
  if (event.kind == TimerTick || event.kind == GadgetAction) {
    for (GuiEvent& waiting : events_) {
      if (waiting.kind == event.kind && waiting.source == event.source) {
        waiting.data = event.data;
        return true;
      }
    }
  }
  // Merging comes first, so a full queue still updates a waiting tick.
  if (events_.size() >= kCapacity) return false;
  events_.push_back(event);
  return true;
}

std::optional<GuiEvent> GuiEventQueue::Take() {
  if (events_.empty()) return std::nullopt;
  GuiEvent event = events_.front();
  events_.pop_front();
  return event;
}
