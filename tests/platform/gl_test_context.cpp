/*
 * Opens a hidden SDL window of the given size with a GL context, and reads pixels back from its
 * back buffer. GL reads rows from the bottom, so both readers flip them to put y = 0 at the top.
 * If video, the window or the context fails, context_ stays null and ok() is false.
 */
#include "gl_test_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

GlTestContext::GlTestContext(int width, int height) : width_(width), height_(height) {
  // Video stays up for the whole process, as in the programs: shutting it
  // down leaves D-Bus's caches behind as leaks.
  static const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!videoUp) return;
  SDL_Window* window = SDL_CreateWindow("gl test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return;
  window_ = window;
  context_ = SDL_GL_CreateContext(window);
}

GlTestContext::~GlTestContext() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

// y is flipped to GL's bottom-up rows: in a 48-row context, y = 0 reads GL row 47.
std::array<int, 3> GlTestContext::Pixel(int x, int y) const {
  unsigned char rgba[4] = {};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}

std::vector<uint8_t> GlTestContext::Frame() const {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * height_);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> frame(bottomUp.size());
  // Row y of the result comes from GL row height - 1 - y.
  for (int y = 0; y < height_; ++y)
    std::copy_n(&bottomUp[(height_ - 1 - y) * row], row, &frame[y * row]);
  return frame;
}
