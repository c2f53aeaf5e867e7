#include "platform/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/frame_pacer.h"

namespace {

// SDL keycodes of the keys the loader asks about, as virtual-key codes.
int VirtualKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_F1: return kKeyF1;
    case SDLK_F2: return kKeyF2;
    case SDLK_F3: return kKeyF3;
    case SDLK_F4: return kKeyF4;
    default: return 0;
  }
}

int ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    default: return 0;
  }
}

// The window's X11 connection and id; false off X11.
bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  FramePacer pacer;
  bool closeRequested = false;
  std::map<int, bool> keyHits;
  std::map<int, bool> buttonHits;
  int mouseX = 0;
  int mouseY = 0;

  // Reads the host's events; with dropInput, as a disabled window, only the
  // pointer position is kept (a quit signal still ends the loop).
  void Pump(bool dropInput = false) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (dropInput && event.type != SDL_MOUSEMOTION && event.type != SDL_QUIT) continue;
      switch (event.type) {
        case SDL_QUIT:
          closeRequested = true;
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
          break;
        case SDL_KEYDOWN:
          if (!event.key.repeat) {
            if (int vk = VirtualKeyOf(event.key.keysym.sym)) keyHits[vk] = true;
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (int button = ButtonOf(event.button.button)) buttonHits[button] = true;
          mouseX = event.button.x;
          mouseY = event.button.y;
          break;
        case SDL_MOUSEMOTION:
          mouseX = event.motion.x;
          mouseY = event.motion.y;
          break;
        default:
          break;
      }
    }
  }
};

std::unique_ptr<SdlWindow> SdlWindow::Open(std::string_view title, int width, int height, int hertz) {
  // SDL would grab the pointer while a button is held and let go only when it
  // reads the release; a dialog opened on the press would then never get the
  // mouse. The close box asks the loop to end; only a signal quits outright.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // When no display answers, SDL falls back to drivers that show nothing; a
  // window nobody can see or close is worse than a clear failure. They stay
  // usable when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && !SDL_getenv("SDL_VIDEODRIVER") &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  impl->window = SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
  if (!impl->window) return nullptr;
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    SDL_DestroyWindow(impl->window);
    return nullptr;
  }
  // Frames are paced by sleeping; Xvfb refuses the request, which is harmless.
  SDL_GL_SetSwapInterval(0);
  impl->pacer = StartFramePacer(hertz, Millisecs());
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
}

// Input is read from the host once per frame, in Present, so that every
// query of a frame sees the same pointer position and the same hits.
bool SdlWindow::CloseRequested() {
  return impl_->closeRequested;
}

bool SdlWindow::KeyHit(int key) {
  return std::exchange(impl_->keyHits[key], false);
}

int SdlWindow::MouseX() { return impl_->mouseX; }

int SdlWindow::MouseY() { return impl_->mouseY; }

bool SdlWindow::MouseHit(int button) {
  return std::exchange(impl_->buttonHits[button], false);
}

void SdlWindow::FlushMouse() { impl_->buttonHits.clear(); }

void SdlWindow::MoveMouse(int x, int y) {
  SDL_WarpMouseInWindow(impl_->window, x, y);
  impl_->mouseX = x;
  impl_->mouseY = y;
}

void SdlWindow::SetIcon(const Image& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

void SdlWindow::Present() {
  if (int32_t delay = NextFrameDelay(impl_->pacer, Millisecs()); delay > 0) SDL_Delay(delay);
  SDL_GL_SwapWindow(impl_->window);
  impl_->Pump();
}

unsigned long SdlWindow::NativeId() {
  SDL_SysWMinfo info;
  return X11Info(impl_->window, info) ? info.info.x11.window : 0;
}

void SdlWindow::ReturnFromDialog() {
  // The window stood for a disabled owner while the dialog was up: clicks,
  // keys and close requests that reached it meanwhile are dropped. The round
  // trip brings in everything the server sent up to now.
  if (SDL_SysWMinfo info; X11Info(impl_->window, info)) XSync(info.info.x11.display, False);
  impl_->Pump(true);
  impl_->buttonHits.clear();
  impl_->keyHits.clear();
  SDL_RaiseWindow(impl_->window);
  SDL_SetWindowInputFocus(impl_->window);
}
