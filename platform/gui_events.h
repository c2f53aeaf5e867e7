#pragma once
// The form's event queue: what the GUI toolkit's callbacks post and what the
// packer's loop takes, one event at a time, in the order they came.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// Event identifiers as the packer's loop knows them.
enum GuiEventKind : int32_t {
  AppTerminate = 0x103,
  TimerTick = 0x801,
  GadgetAction = 0x2001,
  GadgetPaint = 0x2002,
  WindowClose = 0x4003,
};

struct GuiEvent {
  int32_t kind = 0;
  int32_t source = 0;  // a control or timer id
  int32_t data = 0;    // a list's chosen index, a tick count
  bool operator==(const GuiEvent&) const = default;
};

// The count a timer's next tick carries. It runs for as long as the program
// does, so after the largest 32-bit value it wraps to the smallest.
int32_t NextTickCount(int32_t last);

class GuiEventQueue {
 public:
  static constexpr std::size_t kCapacity = 256;

  // A tick of a timer, or an action of a control, that already waits takes the
  // new data instead of queueing again, so ticks never pile up behind a modal
  // dialog. Returns false when the event was dropped because the queue is full.
  bool Post(const GuiEvent& event);
  std::optional<GuiEvent> Take();
  bool Empty() const { return events_.empty(); }
  std::size_t Size() const { return events_.size(); }

 private:
  std::deque<GuiEvent> events_;
};
