#pragma once
// A hidden SDL window with a GL context for drawing tests, and pixel reads
// from its back buffer in window coordinates (y down).
#include <array>
#include <cstdint>

class GlTestContext {
 public:
  GlTestContext(int width, int height);
  ~GlTestContext();
  bool ok() const { return context_ != nullptr; }
  std::array<int, 3> Pixel(int x, int y) const;

 private:
  int height_;
  void* window_ = nullptr;
  void* context_ = nullptr;
};
