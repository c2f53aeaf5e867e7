// The drawing layer over OpenGL. Frames are drawn from nothing at 60 a second,
// often by a software rasteriser, so what counts is the fragments and the
// state changes. Every saving below leaves the pixels exactly as a plain
// draw of each quad with blending would:
// - a picture that lands texel for texel on whole pixels is sampled nearest
//   (a linear sample at a texel's centre is that texel) and drawn in tiles:
//   tiles clear everywhere are left out, as they change nothing in any blend
//   mode, and fully opaque tiles of an alpha draw at alpha 1 skip blending;
// - an opaque rectangle over the whole window is a clear in its colour;
// - each kind of draw has its own small shader, and GL state is set only when
//   it changes; each Cls sets afresh what draws change (draw2d.h says what
//   other GL code in the context must leave alone).
// Colours are handed to GL as n/255, which a white texel and alpha 1
// reproduce exactly.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/draw2d.h"

namespace {

constexpr int kTile = 32;  // texels a side

// GLSL 1.10, the version every OpenGL 2.0 offers; the shaders need no later one.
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

const char* kColourShader = R"(#version 110
uniform vec4 tint;
void main() { gl_FragColor = tint; }
)";

const char* kTextureShader = R"(#version 110
uniform sampler2D picture;
uniform vec4 tint;
varying vec2 uv;
void main() { gl_FragColor = texture2D(picture, uv) * tint; }
)";

const char* kMaskedShader = R"(#version 110
uniform sampler2D picture;
uniform vec4 tint;
varying vec2 uv;
void main() {
  vec4 texel = texture2D(picture, uv);
  if (texel.a < 0.5) discard;
  gl_FragColor = texel * tint;
}
)";

// GL's log of a shader or a program, without its closing line end.
template <typename GetLength, typename GetLog>
std::string InfoLog(GLuint object, GetLength getLength, GetLog getLog) {
  GLint length = 0;
  getLength(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  GLsizei written = 0;
  getLog(object, static_cast<GLsizei>(log.size()), &written, log.data());
  log.resize(static_cast<size_t>(written));
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log;
}

// 0, with why in error, when GL refuses the source.
GLuint CompileShader(GLenum kind, const char* source, const char* name, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  error = std::string("OpenGL didn't compile the ") + name + " shader: " +
          InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
  glDeleteShader(shader);
  return 0;
}

struct Program {
  GLuint id = 0;
  GLint tint = -1;
  float tintNow[4] = {-1, -1, -1, -1};  // what the uniform holds
};

// False, with why in error, when GL refuses the fragment shader or the link.
bool LinkProgram(Program& program, GLuint vertexShader, const char* fragmentSource, const char* name, int width,
                 int height, std::string& error) {
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) return false;
  program.id = glCreateProgram();
  glAttachShader(program.id, vertexShader);
  glAttachShader(program.id, fs);
  glBindAttribLocation(program.id, 0, "position");
  glBindAttribLocation(program.id, 1, "texCoord");
  glLinkProgram(program.id);
  glDeleteShader(fs);
  GLint linked = GL_FALSE;
  glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error = std::string("OpenGL didn't link the ") + name + " program: " +
            InfoLog(program.id, glGetProgramiv, glGetProgramInfoLog);
    return false;
  }
  program.tint = glGetUniformLocation(program.id, "tint");
  glUseProgram(program.id);
  glUniform2f(glGetUniformLocation(program.id, "viewSize"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(glGetUniformLocation(program.id, "picture"), 0);
  return true;
}

// A texel rectangle of a picture that is not clear everywhere.
struct Tile {
  int x0, y0, x1, y1;
  bool opaque;
};

// A picture's texture, with its tiles found while the pixels were at hand.
struct Texture {
  GLuint name = 0;
  GLint filter = GL_NEAREST;
  std::vector<Tile> tiles;
};

std::vector<Tile> TilesOf(const Image& image) {
  std::vector<Tile> tiles;
  for (int y0 = 0; y0 < image.height; y0 += kTile) {
    for (int x0 = 0; x0 < image.width; x0 += kTile) {
      Tile tile{x0, y0, std::min(x0 + kTile, image.width), std::min(y0 + kTile, image.height), true};
      bool seen = false;
      for (int y = tile.y0; y < tile.y1; ++y) {
        const uint8_t* alpha = &image.rgba[(static_cast<size_t>(y) * image.width + tile.x0) * 4 + 3];
        for (int x = tile.x0; x < tile.x1; ++x, alpha += 4) {
          seen |= *alpha != 0;
          tile.opaque &= *alpha == 255;
        }
      }
      if (!seen) continue;
      // A tile like the one before it in the row extends that one.
      if (!tiles.empty() && tiles.back().y0 == tile.y0 && tiles.back().x1 == tile.x0 &&
          tiles.back().opaque == tile.opaque) {
        tiles.back().x1 = tile.x1;
      } else {
        tiles.push_back(tile);
      }
    }
  }
  return tiles;
}

bool IsWhole(float value) { return value == std::floor(value); }

enum class Blending { Off, Alpha, Additive, Unknown };

class GLDraw2D final : public Draw2D {
 public:
  GLDraw2D(int width, int height, std::string& error) : width_(width), height_(height) {
    programsLinked_ = LinkPrograms(error);
    if (!programsLinked_) return;
    glGenBuffers(1, &buffer_);
    ResetState();
  }

  ~GLDraw2D() override {
    DeleteRetiredTextures();
    // Names stay 0 where GL made none, as on a GL without shaders.
    for (const Program* program : {&colour_, &texture_, &masked_}) {
      if (program->id) glDeleteProgram(program->id);
    }
    if (buffer_) glDeleteBuffers(1, &buffer_);
  }

  void Cls() override {
    DeleteRetiredTextures();
    if (programsLinked_) ResetState();
    ClearTo(0, 0, 0);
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
    const float x1 = x + w * scaleX_, y1 = y + h * scaleY_;
    const bool opaque = blend_ != BlendMode::Additive && alpha_ == 1;
    if (opaque && std::min(x, x1) <= 0 && std::min(y, y1) <= 0 && std::max(x, x1) >= width_ &&
        std::max(y, y1) >= height_) {
      ClearTo(r_, g_, b_);
      return;
    }
    if (!programsLinked_) return;
    Use(colour_);
    SetBlending(opaque ? Blending::Off : BlendingOfMode());
    vertices_.clear();
    AddQuad(x, y, x1, y1, 0, 0, 1, 1);
    DrawVertices();
  }

  void DrawImage(const Image& image, float x, float y) override {
    DrawPicture(image, x - image.handleX * scaleX_, y - image.handleY * scaleY_);
  }

  void DrawText(std::string_view text, float x, float y) override {
    if (!font_) return;
    float pen = x;
    for (const FontGlyph* glyph : GlyphsOf(*font_, text)) {
      if (glyph->image) DrawPicture(*glyph->image, pen + glyph->left * scaleX_, y + glyph->top * scaleY_);
      pen += glyph->advance * scaleX_;
    }
  }

  int TextWidth(std::string_view text) override { return font_ ? TextWidthIn(*font_, text) : 0; }

  void SetImageFont(std::shared_ptr<ImageFont> font) override { font_ = std::move(font); }

 private:
  // The picture's top-left corner lands on (left, top).
  void DrawPicture(const Image& image, float left, float top) {
    if (!programsLinked_) return;
    Texture& texture = TextureOf(image);
    // On the pixel grid, with a whole scale, pixel centres fall on texel
    // centres at scale 1 and well inside texels above it; there an unfiltered
    // picture is sampled nearest anyway.
    const bool onGrid = IsWhole(left) && IsWhole(top) && IsWhole(scaleX_) && IsWhole(scaleY_) && scaleX_ >= 1 &&
                        scaleY_ >= 1 && (!image.filtered || (scaleX_ == 1 && scaleY_ == 1));
    SetFilter(texture, onGrid || !image.filtered ? GL_NEAREST : GL_LINEAR);
    Use(blend_ == BlendMode::Mask ? masked_ : texture_);
    const float right = left + image.width * scaleX_, bottom = top + image.height * scaleY_;
    if (!onGrid) {
      SetBlending(BlendingOfMode());
      vertices_.clear();
      AddQuad(left, top, right, bottom, 0, 0, 1, 1);
      DrawVertices();
      return;
    }
    // Tiles that need no blending first (all of them when masking), then the rest.
    auto unblended = [&](const Tile& t) {
      return blend_ == BlendMode::Mask || (t.opaque && blend_ == BlendMode::Alpha && alpha_ == 1);
    };
    for (bool unblendedPass : {true, false}) {
      vertices_.clear();
      for (const Tile& t : texture.tiles) {
        if (unblended(t) != unblendedPass) continue;
        AddQuad(left + t.x0 * scaleX_, top + t.y0 * scaleY_, left + t.x1 * scaleX_, top + t.y1 * scaleY_,
                static_cast<float>(t.x0) / image.width, static_cast<float>(t.y0) / image.height,
                static_cast<float>(t.x1) / image.width, static_cast<float>(t.y1) / image.height);
      }
      if (vertices_.empty()) continue;
      SetBlending(unblendedPass ? Blending::Off : BlendingOfMode());
      DrawVertices();
    }
  }

  // The three programs over one vertex shader.
  bool LinkPrograms(std::string& error) {
    // Asked of an older GL for shaders, libepoxy would end the process.
    if (const int version = epoxy_gl_version(); version < 20) {
      error = "OpenGL 2.0 is needed for the drawing's shaders; this context offers " + std::to_string(version / 10) +
              "." + std::to_string(version % 10);
      return false;
    }
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader, "vertex", error);
    if (!vs) return false;
    const bool linked = LinkProgram(colour_, vs, kColourShader, "colour", width_, height_, error) &&
                        LinkProgram(texture_, vs, kTextureShader, "picture", width_, height_, error) &&
                        LinkProgram(masked_, vs, kMaskedShader, "masked picture", width_, height_, error);
    glDeleteShader(vs);
    return linked;
  }

  // Two triangles split from top-left to bottom-right, as a fan of the corners.
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    vertices_.insert(vertices_.end(), {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                                       x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1});
  }

  void DrawVertices() {
    Program& program = *program_;
    const float tint[4] = {r_ / 255.0f, g_ / 255.0f, b_ / 255.0f, alpha_};
    if (!std::equal(tint, tint + 4, program.tintNow)) {
      glUniform4fv(program.tint, 1, tint);
      std::copy(tint, tint + 4, program.tintNow);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 4));
  }

  Blending BlendingOfMode() const {
    switch (blend_) {
      case BlendMode::Mask: return Blending::Off;
      case BlendMode::Alpha: return Blending::Alpha;
      case BlendMode::Additive: return Blending::Additive;
    }
    return Blending::Off;
  }

  void ClearTo(int r, int g, int b) {
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // The state no draw changes, set in full; what draws change, marked unknown.
  void ResetState() {
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glBlendEquation(GL_FUNC_ADD);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    constexpr GLsizei kStride = 4 * sizeof(float);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    program_ = nullptr;
    blending_ = Blending::Unknown;
    boundTexture_ = 0;
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  void Use(Program& program) {
    if (program_ == &program) return;
    glUseProgram(program.id);
    program_ = &program;
  }

  void SetBlending(Blending blending) {
    if (blending_ == blending) return;
    if (blending == Blending::Off) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, blending == Blending::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    blending_ = blending;
  }

  void Bind(GLuint name) {
    if (boundTexture_ == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
  }

  void SetFilter(Texture& texture, GLint filter) {
    Bind(texture.name);
    if (texture.filter == filter) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    texture.filter = filter;
  }

  // Textures are made lazily in the current context, and the decoded pixels
  // let go then: nothing reads them again. A picture freed while no context
  // is current only hands its texture back here, to be deleted at the next
  // clear.
  Texture& TextureOf(const Image& image) {
    if (image.texture) return *static_cast<Texture*>(image.texture.get());
    auto* texture = new Texture;
    texture->tiles = TilesOf(image);
    glGenTextures(1, &texture->name);
    Bind(texture->name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    std::vector<uint8_t>().swap(image.rgba);
    auto retired = retired_;
    image.texture = std::shared_ptr<void>(texture, [retired](void* p) {
      auto* gone = static_cast<Texture*>(p);
      retired->push_back(gone->name);
      delete gone;
    });
    return *texture;
  }

  void DeleteRetiredTextures() {
    if (retired_->empty()) return;
    glDeleteTextures(static_cast<GLsizei>(retired_->size()), retired_->data());
    retired_->clear();
  }

  int width_;
  int height_;
  Program colour_, texture_, masked_;
  bool programsLinked_ = false;  // else the layer only clears
  GLuint buffer_ = 0;  // the vertices of each draw
  Program* program_ = nullptr;
  Blending blending_ = Blending::Unknown;
  GLuint boundTexture_ = 0;
  int r_ = 255, g_ = 255, b_ = 255;
  float alpha_ = 1;
  BlendMode blend_ = BlendMode::Mask;
  float scaleX_ = 1, scaleY_ = 1;
  std::shared_ptr<ImageFont> font_;
  std::vector<float> vertices_;  // x, y, u, v
  std::shared_ptr<std::vector<GLuint>> retired_ = std::make_shared<std::vector<GLuint>>();
};

}  // namespace

std::unique_ptr<Draw2D> CreateGLDraw2D(int width, int height, std::string& error) {
  error.clear();
  return std::make_unique<GLDraw2D>(width, height, error);
}
