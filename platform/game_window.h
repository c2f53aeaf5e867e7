#pragma once
// The loader's window as its frame loop sees it: polled input and frame
// presentation. Key codes are the virtual-key codes of the loader's keys.
#include "platform/image.h"

inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF2 = 113;
inline constexpr int kKeyF3 = 114;
inline constexpr int kKeyF4 = 115;

inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;

class GameWindow {
 public:
  virtual ~GameWindow() = default;
  // True once the close box (or the window manager) asked the window to close.
  virtual bool CloseRequested() = 0;
  // True when the key went down since it was last asked about.
  virtual bool KeyHit(int key) = 0;
  virtual int MouseX() = 0;  // client pixels
  virtual int MouseY() = 0;
  // True when the button went down since it was last asked about.
  virtual bool MouseHit(int button) = 0;
  // Drops pending button hits, button states and wheel.
  virtual void FlushMouse() = 0;
  virtual void MoveMouse(int x, int y) = 0;
  virtual void SetIcon(const Image& icon) = 0;
  // Shows the drawn frame, paced to 60 frames a second by sleeping.
  virtual void Present() = 0;
};
