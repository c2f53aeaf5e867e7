#pragma once
// The loader's window on SDL2 with an OpenGL context, current on the calling
// thread once opened.
#include <memory>
#include <string_view>

#include "platform/game_window.h"

class SdlWindow final : public GameWindow {
 public:
  // A windowed client area of width x height, presented at hertz frames a
  // second by sleeping. Null when no window or GL context can be had.
  static std::unique_ptr<SdlWindow> Open(std::string_view title, int width, int height, int hertz);
  ~SdlWindow() override;

  bool CloseRequested() override;
  bool KeyHit(int key) override;
  int MouseX() override;
  int MouseY() override;
  bool MouseHit(int button) override;
  void FlushMouse() override;
  void MoveMouse(int x, int y) override;
  void SetIcon(const Image& icon) override;
  void Present() override;

  // The X window id that owns the loader's dialogs; 0 off X11.
  unsigned long NativeId();
  // After another toolkit's modal dialog: drops the input that reached the window meanwhile and gives it
  // the keyboard back.
  void ReturnFromDialog();

 private:
  struct Impl;
  explicit SdlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
