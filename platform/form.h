#pragma once
// A fixed form window with its controls, its periodic timer and its event
// loop, as the packer sees it. Controls and timers are named by ids; the GUI
// toolkit stays behind this header so the packer's logic is tested with a fake.
#include <cstdint>
#include <string>

#include "platform/gui_events.h"

using ControlId = int32_t;

class Form {
 public:
  virtual ~Form() = default;

  virtual ControlId AddLabel(int x, int y, int w, int h, const std::string& text) = 0;
  virtual ControlId AddTextField(int x, int y, int w, int h) = 0;
  // A drop-down list whose selection field cannot be typed into.
  virtual ControlId AddDropList(int x, int y, int w, int h) = 0;
  virtual ControlId AddButton(int x, int y, int w, int h, const std::string& text) = 0;
  virtual ControlId AddCanvas(int x, int y, int w, int h) = 0;

  // The list's size including its opened list: the opened list reaches
  // `height` pixels down from the top of the selection field. Returns 0.
  virtual int SetComboDropHeight(ControlId list, int width, int height) = 0;
  // Appends an item without selecting it.
  virtual void AppendItem(ControlId list, const std::string& text) = 0;
  // A list's item text by index, empty when there is no such item.
  virtual std::string ItemText(ControlId list, int index) const = 0;
  // Leaves no item selected, without raising an action.
  virtual void ClearSelection(ControlId list) = 0;

  // A field's text; a list's selected item text, empty when none is selected.
  virtual std::string Text(ControlId control) const = 0;
  virtual void SetText(ControlId control, const std::string& text) = 0;

  virtual int ClientWidth() const = 0;

  // Marks a canvas for repainting; its GadgetPaint comes later through the queue.
  virtual void Repaint(ControlId canvas) = 0;
  // Makes the canvas's GL context current, and swaps its buffers.
  virtual void BeginCanvasPaint(ControlId canvas) = 0;
  virtual void PresentCanvas(ControlId canvas) = 0;

  // A timer that posts TimerTick events with its id as source; never stopped.
  virtual ControlId StartTimer(int ticksPerSecond) = 0;

  // Waits for the next event, handling the toolkit's own events meanwhile.
  virtual GuiEvent WaitEvent() = 0;

  // The information message box; the keyboard focus goes back to the control
  // that had it when the box closes.
  virtual void ShowInformation(const std::string& caption, const std::string& text) = 0;
};
