/*
 * Implements Form and Draw2D over plain in-memory records so the packer can be driven with no
 * window. Each Add call appends a FakeControl and hands back its one-based position as the
 * ControlId, which Control and the readers turn back into an index. Calls that change what a user
 * would see append a short line to log, so tests can compare the exact order of effects, while
 * tests that write to the records directly leave no log line. WaitEvent drains the test-filled
 * GuiEventQueue, and ShowInformation runs a hook while its message counts as open.
 */
#pragma once
// A form without a display: controls are records, events come from a real
// event queue that the test fills, and every change is logged.
#include <functional>
#include <string>
#include <vector>

#include "platform/draw2d.h"
#include "platform/form.h"

// One record serves every kind; fields a kind does not use keep their defaults, and selected
// indexes items, with -1 meaning nothing is chosen.
struct FakeControl {
  std::string kind;  // "label", "text", "list", "button", "canvas", "timer"
  int x = 0, y = 0, w = 0, h = 0;
  std::string text;
  std::vector<std::string> items;
  int selected = -1;
  int dropWidth = 0, dropHeight = 0;
  int rate = 0;
};

class FakeForm : public Form {
 public:
  std::vector<FakeControl> controls;  // index = id - 1
  std::vector<std::string> log;       // "SetText id text", "Clear id", "Repaint id", ...
  struct Message {
    std::string caption, text;
  };
  std::vector<Message> messages;
  GuiEventQueue queue;
  // Runs while a message box is open, as if the user were slow to dismiss it.
  std::function<void()> whileMessageOpen;

  // Goes through at(), so an id outside 1..controls.size() throws std::out_of_range instead of
  // reaching another control.
  FakeControl& Control(ControlId id) { return controls.at(id - 1); }

  ControlId Add(std::string kind, int x = 0, int y = 0, int w = 0, int h = 0,
                std::string text = {}) {
    FakeControl control;
    control.kind = std::move(kind);
    control.x = x, control.y = y, control.w = w, control.h = h;
    control.text = std::move(text);
    controls.push_back(std::move(control));
    // The size after the push is the new id, so ids start at 1 and follow creation order; timers
    // draw from the same sequence as visible controls.
    return static_cast<ControlId>(controls.size());
  }
  ControlId AddLabel(int x, int y, int w, int h, const std::string& text) override {
    return Add("label", x, y, w, h, text);
  }
  ControlId AddTextField(int x, int y, int w, int h) override { return Add("text", x, y, w, h); }
  ControlId AddDropList(int x, int y, int w, int h) override { return Add("list", x, y, w, h); }
  ControlId AddButton(int x, int y, int w, int h, const std::string& text) override {
    return Add("button", x, y, w, h, text);
  }
  ControlId AddCanvas(int x, int y, int w, int h) override { return Add("canvas", x, y, w, h); }
  // Stores the requested drop size on the list so tests can read it back; the result is always 0.
  int SetComboDropHeight(ControlId list, int width, int height) override {
    Control(list).dropWidth = width;
    Control(list).dropHeight = height;
    return 0;
  }
  void AppendItem(ControlId list, const std::string& text) override {
    Control(list).items.push_back(text);
  }
  std::string ItemText(ControlId list, int index) const override {
    const auto& items = controls.at(list - 1).items;
    // An index outside the list yields an empty string rather than throwing.
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
  }
  void ClearSelection(ControlId list) override {
    Control(list).selected = -1;
    // Logged as "Clear id" so tests can see when a reset empties a list relative to the SetText
    // calls around it.
    log.push_back("Clear " + std::to_string(list));
  }
  std::string Text(ControlId id) const override {
    const FakeControl& control = controls.at(id - 1);
    // A list reports its selected item, not its text member, so choosing an index is what changes
    // a list's value; with selected at -1 the result is empty.
    if (control.kind == "list") {
      return control.selected >= 0 ? control.items[control.selected] : std::string();
    }
    return control.text;
  }
  void SetText(ControlId id, const std::string& text) override {
    Control(id).text = text;
    // An empty text still keeps the separating space, giving lines such as "SetText 1 " that the
    // tests match literally.
    log.push_back("SetText " + std::to_string(id) + " " + text);
  }
  int ClientWidth() const override { return 330; }
  void Repaint(ControlId id) override { log.push_back("Repaint " + std::to_string(id)); }
  void BeginCanvasPaint(ControlId id) override { log.push_back("Begin " + std::to_string(id)); }
  void PresentCanvas(ControlId id) override { log.push_back("Present " + std::to_string(id)); }
  ControlId StartTimer(int ticksPerSecond) override {
    // A timer is a control record of kind "timer" with zero geometry, carrying only its rate.
    const ControlId timer = Add("timer");
    Control(timer).rate = ticksPerSecond;
    return timer;
  }
  GuiEvent WaitEvent() override {
    auto event = queue.Take();
    // A test that runs dry would wait for ever; end it as a close would.
    return event ? *event : GuiEvent{WindowClose, 0, 0};
  }
  void ShowInformation(const std::string& caption, const std::string& text) override {
    // The message is recorded before the hook runs, and the hook finishes before this returns, so
    // whatever the hook observes is the caller's state while the box is modal.
    messages.push_back({caption, text});
    if (whileMessageOpen) whileMessageOpen();
  }
};

// Records drawing calls as strings in log; text drawing does nothing, TextWidth is always 0, and
// blend keeps the last mode set.
class FakeDraw : public Draw2D {
 public:
  std::vector<std::string> log;
  BlendMode blend = BlendMode::Alpha;
  void Cls() override { log.push_back("Cls"); }
  void SetColor(int r, int g, int b) override {
    log.push_back("Color " + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
  }
  // std::to_string prints a float with six decimals, so an alpha of 0.4 logs as "Alpha 0.400000".
  void SetAlpha(float alpha) override { log.push_back("Alpha " + std::to_string(alpha)); }
  void SetBlend(BlendMode mode) override {
    blend = mode;
    // Only the mask mode is told apart; every other mode logs the same line.
    log.push_back(mode == BlendMode::Mask ? "Blend mask" : "Blend other");
  }
  void SetScale(float sx, float sy) override {
    log.push_back("Scale " + std::to_string(sx) + " " + std::to_string(sy));
  }
  void DrawRect(float, float, float, float) override { log.push_back("Rect"); }
  void DrawImage(const Image& image, float x, float y) override {
    // Coordinates are cast to int, truncating toward zero, so a draw at 2.9,-0.5 logs as "at 2,0".
    log.push_back("Image " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                  " at " + std::to_string(static_cast<int>(x)) + "," +
                  std::to_string(static_cast<int>(y)));
  }
  void DrawText(std::string_view, float, float) override {}
  int TextWidth(std::string_view) override { return 0; }
  void SetImageFont(std::shared_ptr<ImageFont>) override {}
};
