#pragma once
// A hidden SDL window with a GL context for drawing tests, and pixel reads
// from its back buffer in window coordinates (y down).
#include <array>
#include <cstdint>
#include <vector>

class GlTestContext {
 public:
  GlTestContext(int width, int height);
  ~GlTestContext();
  bool ok() const { return context_ != nullptr; }
  std::array<int, 3> Pixel(int x, int y) const;
  // The whole back buffer as RGBA8, rows from the top.
  std::vector<uint8_t> Frame() const;

 private:
  int width_;
  int height_;
  void* window_ = nullptr;
  void* context_ = nullptr;
};
