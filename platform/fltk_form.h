#pragma once
// The form over FLTK: one fixed-size window with a close box only, centred on
// the desktop's work area and shown at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/form.h"

class FltkForm : public Form {
 public:
  FltkForm(const std::string& title, int clientWidth, int clientHeight);
  ~FltkForm() override;

  // Turns SIGTERM and SIGINT into AppTerminate events of the form made
  // later. Call before any library installs its own handlers for them.
  static void CatchTerminateRequests();

  // Gives the window its icon from RGBA pixels (row by row, 4 bytes a pixel).
  void SetIcon(const uint8_t* rgba, int width, int height);

  ControlId AddLabel(int x, int y, int w, int h, const std::string& text) override;
  ControlId AddTextField(int x, int y, int w, int h) override;
  ControlId AddDropList(int x, int y, int w, int h) override;
  ControlId AddButton(int x, int y, int w, int h, const std::string& text) override;
  ControlId AddCanvas(int x, int y, int w, int h) override;
  int SetComboDropHeight(ControlId list, int width, int height) override;
  void AppendItem(ControlId list, const std::string& text) override;
  std::string ItemText(ControlId list, int index) const override;
  void ClearSelection(ControlId list) override;
  std::string Text(ControlId control) const override;
  void SetText(ControlId control, const std::string& text) override;
  int ClientWidth() const override;
  void Repaint(ControlId canvas) override;
  void BeginCanvasPaint(ControlId canvas) override;
  void PresentCanvas(ControlId canvas) override;
  ControlId StartTimer(int ticksPerSecond) override;
  GuiEvent WaitEvent() override;
  // Both are owned by the form, which takes no input while one is open.
  void ShowInformation(const std::string& caption, const std::string& text) override;
  // The open-file dialog: the chosen file's full path, or empty when cancelled.
  std::string AskOpenFile(std::string_view filter, const std::string& folder);

  struct Impl;

 private:
  void DropInputSinceDialog();

  std::unique_ptr<Impl> impl_;
};

// Where a window of the given size goes: centred on the smaller of the work
// area and the full screen, each halved toward zero.
struct WindowOrigin {
  int left;
  int top;
};
WindowOrigin CentredOrigin(int workWidth, int workHeight, int fullWidth, int fullHeight,
                           int width, int height);
