#pragma once
// The 2D drawing layer: window pixels, y down, a current colour, alpha,
// blend mode, scale and image font that tint and place what is drawn.
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/image_font.h"

enum class BlendMode {
  Mask,      // pixels with alpha below one half are left out, the rest are opaque
  Alpha,     // source x alpha + destination x (1 - alpha)
  Additive,  // source x alpha + destination
};

class Draw2D {
 public:
  virtual ~Draw2D() = default;
  virtual void Cls() = 0;  // black
  virtual void SetColor(int r, int g, int b) = 0;  // 0..255 each
  virtual void SetAlpha(float alpha) = 0;
  virtual void SetBlend(BlendMode mode) = 0;
  virtual void SetScale(float sx, float sy) = 0;
  virtual void DrawRect(float x, float y, float w, float h) = 0;
  // The image's handle lands on (x, y); the scale applies about that point.
  virtual void DrawImage(const Image& image, float x, float y) = 0;
  // UTF-8 text, line top at y, pen starting at x.
  virtual void DrawText(std::string_view text, float x, float y) = 0;
  // Sum of the integer advances, without the scale.
  virtual int TextWidth(std::string_view text) = 0;
  virtual void SetImageFont(std::shared_ptr<ImageFont> font) = 0;
};

// A drawing layer over whatever GL context is current, sized width x height
// window pixels. The context must stay current while it is used.
// Where GL refuses the layer's shaders, or has none (before OpenGL 2.0),
// error says why, with GL's own log, and the layer only clears; else error
// is empty.
//
// Draws leave the layer's program, vertex buffer, texture and blending bound;
// each Cls sets afresh what draws rely on (viewport, scissor, blending,
// bindings, vertex arrays). Other GL code may use the context between frames
// only if it leaves the rest of GL's state as GL starts (depth, stencil and
// culling off, every colour written, default pixel unpacking, the window's
// framebuffer) and the layer's programs and textures alone. In both programs
// nothing else draws in the layer's context.
std::unique_ptr<Draw2D> CreateGLDraw2D(int width, int height, std::string& error);
