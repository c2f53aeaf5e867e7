/*
 * Implements the reference Draw2D that its header describes. The constructor compiles one GLSL
 * 1.10 program. SetColor, SetAlpha, SetBlend, SetScale and SetImageFont only store state.
 * DrawRect, DrawImage and DrawText all reduce to Quad, which reads that state and sets every GL
 * setting again for each quad. TextureOf uploads each Image once and caches it by address until
 * destruction. FrameDifference compares two RGBA8 frames to build a test's failure message.
 */
#include "reference_draw2d.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

// Maps pixel coordinates with the origin at the top left to clip space. For example, with viewSize
// 320x200, x 160 gives 0 and y 0 gives +1, the top edge.
const char* kVertexShader = R"(#version 110
attribute vec2 position;
attribute vec2 texCoord;
uniform vec2 viewSize;
varying vec2 uv;
void main() {
  uv = texCoord;
  gl_Position = vec4(position.x * 2.0 / viewSize.x - 1.0, 1.0 - position.y * 2.0 / viewSize.y, 0.0, 1.0);
}
)";

// An untextured draw uses a white texel, so its output is just the tint. In Mask mode, texels with
// alpha below 0.5 are discarded instead of blended.
const char* kFragmentShader = R"(#version 110
uniform sampler2D picture;
uniform bool textured;
uniform bool masked;
uniform vec4 tint;
varying vec2 uv;
void main() {
  vec4 texel = textured ? texture2D(picture, uv) : vec4(1.0);
  if (masked && texel.a < 0.5) discard;
  gl_FragColor = texel * tint;
}
)";

GLuint CompileShader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  // The null length array tells GL that the single source string is zero-terminated.
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

class ReferenceDraw2D final : public Draw2D {
 public:
  ReferenceDraw2D(int width, int height) : width_(width), height_(height) {
    program_ = glCreateProgram();
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Attribute locations take effect at link time, so binding them here fixes indices 0 and 1 for
    // the glVertexAttribPointer calls in Quad.
    glBindAttribLocation(program_, 0, "position");
    glBindAttribLocation(program_, 1, "texCoord");
    glLinkProgram(program_);
    // Shaders that are still attached are only flagged for deletion. They are freed together with
    // the program in the destructor.
    glDeleteShader(vs);
    glDeleteShader(fs);
    viewSize_ = glGetUniformLocation(program_, "viewSize");
    picture_ = glGetUniformLocation(program_, "picture");
    textured_ = glGetUniformLocation(program_, "textured");
    masked_ = glGetUniformLocation(program_, "masked");
    tint_ = glGetUniformLocation(program_, "tint");
  }

  ~ReferenceDraw2D() override {
    for (const auto& [image, name] : textures_) glDeleteTextures(1, &name);
    glDeleteProgram(program_);
  }

  // Resets the viewport and turns off scissoring, so the clear covers the whole frame whatever
  // state other code left behind.
  void Cls() override {
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  void SetColor(int r, int g, int b) override {
    r_ = r;
    g_ = g;
    b_ = b;
  }
  void SetAlpha(float alpha) override { alpha_ = alpha; }
  void SetBlend(BlendMode mode) override { blend_ = mode; }
  void SetScale(float sx, float sy) override {
    scaleX_ = sx;
    scaleY_ = sy;
  }

  void DrawRect(float x, float y, float w, float h) override {
    // Scale changes the size but not the position. A rect at x 10 with w 4 and scaleX 2 spans 10
    // to 18.
    Quad(x, y, x + w * scaleX_, y + h * scaleY_, nullptr);
  }

  void DrawImage(const Image& image, float x, float y) override {
    // The handle is the point of the image placed at (x, y), and it scales with the image. For
    // example, handleX 8, scaleX 2 and x 100 give left 84.
    const float left = x - image.handleX * scaleX_;
    const float top = y - image.handleY * scaleY_;
    Quad(left, top, left + image.width * scaleX_, top + image.height * scaleY_, &image);
  }

  void DrawText(std::string_view text, float x, float y) override {
    if (!font_) return;
    float pen = x;
    // Glyph offsets are relative to the pen and to y. The pen advances even for glyphs that have
    // no image, such as a space.
    for (const FontGlyph* glyph : GlyphsOf(*font_, text)) {
      if (glyph->image) {
        const Image& g = *glyph->image;
        const float left = pen + glyph->left * scaleX_;
        const float top = y + glyph->top * scaleY_;
        Quad(left, top, left + g.width * scaleX_, top + g.height * scaleY_, &g);
      }
      pen += glyph->advance * scaleX_;
    }
  }

  // Without a font, nothing is drawn and the width is 0.
  int TextWidth(std::string_view text) override { return font_ ? TextWidthIn(*font_, text) : 0; }

  void SetImageFont(std::shared_ptr<ImageFont> font) override { font_ = std::move(font); }

 private:
  void Quad(float x0, float y0, float x1, float y1, const Image* image) {
    glViewport(0, 0, width_, height_);
    glUseProgram(program_);
    glUniform2f(viewSize_, static_cast<float>(width_), static_cast<float>(height_));
    // Converts the 0–255 colour to the 0–1 range. Alpha is passed through unchanged.
    glUniform4f(tint_, r_ / 255.0f, g_ / 255.0f, b_ / 255.0f, alpha_);
    glUniform1i(textured_, image != nullptr);
    glUniform1i(masked_, blend_ == BlendMode::Mask);
    // The sampler reads texture unit 0, the unit made active just below.
    glUniform1i(picture_, 0);
    if (image) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, TextureOf(*image));
    }
    // Mask relies on the shader's discard with blending off. Additive adds source times alpha to
    // the frame. Every other mode is ordinary alpha-over blending.
    if (blend_ == BlendMode::Mask) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFunc(GL_SRC_ALPHA, blend_ == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    // Corners are listed in fan order: top-left, top-right, bottom-right, bottom-left. Texture
    // coordinates run 0 to 1, so the whole picture is drawn.
    const float positions[] = {x0, y0, x1, y0, x1, y1, x0, y1};
    const float texCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // With no buffer bound, the attribute pointers below are read as client memory rather than as
    // offsets into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glUseProgram(0);
  }

  GLuint TextureOf(const Image& image) {
    // The cache key is the Image's address. Each Image object is uploaded once, and changes made
    // to its pixels afterwards are not seen.
    if (auto found = textures_.find(&image); found != textures_.end()) return found->second;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint filter = image.filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Pixel rows are read tightly packed, with no row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    textures_[&image] = name;
    return name;
  }

  int width_;
  int height_;
  GLuint program_ = 0;
  GLint viewSize_ = -1, picture_ = -1, textured_ = -1, masked_ = -1, tint_ = -1;
  int r_ = 255, g_ = 255, b_ = 255;
  float alpha_ = 1;
  // Drawing starts in Mask mode until SetBlend is called.
  BlendMode blend_ = BlendMode::Mask;
  float scaleX_ = 1, scaleY_ = 1;
  std::shared_ptr<ImageFont> font_;
  std::map<const Image*, GLuint> textures_;
};

}  // namespace

std::unique_ptr<Draw2D> CreateReferenceDraw2D(int width, int height) {
  return std::make_unique<ReferenceDraw2D>(width, height);
}

std::string FrameDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, int width) {
  if (got == want) return "";
  // Equal frames give "". Frames of different byte counts are reported without a pixel position.
  if (got.size() != want.size()) return "frames of different sizes";
  size_t differing = 0, first = 0;
  // Steps one 4-byte pixel at a time, counting pixels that differ and keeping the byte offset of
  // the first.
  for (size_t at = 0; at < got.size(); at += 4) {
    if (std::equal(&got[at], &got[at] + 4, &want[at])) continue;
    if (differing++ == 0) first = at;
  }
  std::ostringstream text;
  // For example, width 320 and first byte 5128 give pixel 1282, reported as (2, 4). All four
  // channels are compared, but only RGB is printed.
  const size_t pixel = first / 4;
  text << differing << " pixels differ, the first at (" << pixel % width << ", " << pixel / width << "): got "
       << int{got[first]} << "," << int{got[first + 1]} << "," << int{got[first + 2]} << " want "
       << int{want[first]} << "," << int{want[first + 1]} << "," << int{want[first + 2]};
  return text.str();
}
