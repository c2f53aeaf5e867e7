// The drawing layer in a real GL context: placement, colours, blending and
// text, checked in pixels read back.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "gl_test_context.h"
#include "platform/draw2d.h"
#include "reference_draw2d.h"

namespace {

using Rgb = std::array<int, 3>;

// Every pixel gets the same RGBA: byte at % 4 picks the channel, so a 1 x 1 white image is {255,
// 255, 255, 255}. w is widened to size_t before multiplying, so the byte count is not worked out
// in int.
std::shared_ptr<Image> Solid(int w, int h, Rgb colour, int alpha = 255) {
  auto image = std::make_shared<Image>();
  image->width = w;
  image->height = h;
  const uint8_t pixel[4] = {static_cast<uint8_t>(colour[0]), static_cast<uint8_t>(colour[1]),
                            static_cast<uint8_t>(colour[2]), static_cast<uint8_t>(alpha)};
  image->rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t at = 0; at < image->rgba.size(); ++at) image->rgba[at] = pixel[at % 4];
  return image;
}

// gl_ is declared before draw_, so the context exists when the layer is made and outlives it when
// the fixture is torn down.
class Draw2DTest : public ::testing::Test {
 protected:
  // Each test starts on a black canvas with alpha blending. An ASSERT failing here stops the test
  // before its body runs.
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
    std::string error;
    draw_ = CreateGLDraw2D(64, 48, error);
    ASSERT_EQ(error, "");
    draw_->Cls();
    draw_->SetBlend(BlendMode::Alpha);
  }
  GlTestContext gl_{64, 48};
  std::unique_ptr<Draw2D> draw_;
};

// A 4 x 3 rect at (10, 5) covers x 10..13 and y 5..7. The checks hit two inner corners, then one
// pixel past the right, bottom and left edges.
TEST_F(Draw2DTest, RectCoversExactlyItsPixelsInTheExactColour) {
  draw_->SetColor(67, 61, 111);
  draw_->DrawRect(10, 5, 4, 3);
  EXPECT_EQ(gl_.Pixel(10, 5), (Rgb{67, 61, 111}));
  EXPECT_EQ(gl_.Pixel(13, 7), (Rgb{67, 61, 111}));
  EXPECT_EQ(gl_.Pixel(14, 7), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(13, 8), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(9, 5), (Rgb{0, 0, 0}));
}

// c % 64 and c / 64 lay the 256 tints over rows 0..3. A white texel times the tint must give the
// tint back with no rounding loss, for every value of red and green.
TEST_F(Draw2DTest, WhiteImageTintedByEveryColourComesOutExact) {
  auto white = Solid(1, 1, {255, 255, 255});
  for (int c = 0; c < 256; ++c) {
    draw_->SetColor(c, 255 - c, c / 2);
    draw_->DrawImage(*white, static_cast<float>(c % 64), static_cast<float>(c / 64));
  }
  for (int c = 0; c < 256; ++c) EXPECT_EQ(gl_.Pixel(c % 64, c / 64), (Rgb{c, 255 - c, c / 2})) << c;
}

// Scale 3 makes the 4 x 2 picture 12 x 6. The mid handle (2, 1) scales to (6, 3), so the top-left
// lands at (24, 17) and it covers x 24..35, y 17..22. The last four checks sit one pixel outside
// each edge.
TEST_F(Draw2DTest, ImageHandleAndScalePlaceThePicture) {
  auto picture = Solid(4, 2, {255, 255, 255});
  draw_->SetScale(3, 3);
  MidHandleImage(*picture);
  draw_->DrawImage(*picture, 30, 20);  // 12 x 6 about (30, 20)
  EXPECT_EQ(gl_.Pixel(24, 17), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(35, 22), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(23, 17), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(36, 22), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(24, 16), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(24, 23), (Rgb{0, 0, 0}));
}

TEST_F(Draw2DTest, BlendModesMixAsTheirFormulasSay) {
  struct Case {
    BlendMode mode;
    float alpha;
    int texelAlpha;
    Rgb expected;  // source (200, 100, 40) over destination (72, 58, 170)
  };
  // Alpha at 0.5 mixes half and half: 200 * 0.5 + 72 * 0.5 = 136. Additive adds the scaled source
  // and clamps: 72 + 200 = 272 gives 255. Mask ignores the global alpha and draws the texel whole
  // at alpha 128 but not at 127.
  const Case cases[] = {
      {BlendMode::Alpha, 1.0f, 255, {200, 100, 40}},
      {BlendMode::Alpha, 0.5f, 255, {136, 79, 105}},
      {BlendMode::Additive, 0.5f, 255, {172, 108, 190}},
      {BlendMode::Additive, 1.0f, 255, {255, 158, 210}},
      {BlendMode::Mask, 0.5f, 128, {200, 100, 40}},
      {BlendMode::Mask, 1.0f, 127, {72, 58, 170}},
  };
  // Each case works on its own pixel (x, 0), so earlier results do not change its destination.
  int x = 0;
  for (const Case& c : cases) {
    // The destination is painted opaque under Alpha first. The case's mode is then used with a
    // white tint, so the texel colour reaches the blend unchanged.
    draw_->SetBlend(BlendMode::Alpha);
    draw_->SetAlpha(1);
    draw_->SetColor(72, 58, 170);
    draw_->DrawRect(static_cast<float>(x), 0, 1, 1);
    draw_->SetBlend(c.mode);
    draw_->SetAlpha(c.alpha);
    draw_->SetColor(255, 255, 255);
    draw_->DrawImage(*Solid(1, 1, {200, 100, 40}, c.texelAlpha), static_cast<float>(x), 0);
    EXPECT_EQ(gl_.Pixel(x, 0), c.expected) << "case " << x;
    ++x;
  }
}

// Glyphs here are given as image, left, top and advance. The space has no image but still advances
// 3.
TEST_F(Draw2DTest, TextPlacesGlyphsByOffsetsAndScaledAdvances) {
  auto font = std::make_shared<ImageFont>();
  font->glyphs['A'] = {Solid(2, 3, {255, 255, 255}), 1, 2, 4};
  font->glyphs[' '] = {nullptr, 0, 0, 3};
  font->glyphs[U'\u00e9'] = {Solid(1, 1, {255, 255, 255}), 0, 0, 2};
  draw_->SetImageFont(font);
  // 4 + 3 + 4 = 11.
  EXPECT_EQ(draw_->TextWidth("A A"), 11);
  EXPECT_EQ(draw_->TextWidth("A?A"), 8);  // a missing character takes no room
  // The two UTF-8 bytes decode to U+00E9, whose glyph advances 2.
  EXPECT_EQ(draw_->TextWidth("\xc3\xa9"), 2);

  // At scale 2 the first A starts at 10 + 1 * 2 = 12 and 10 + 2 * 2 = 14 and is 4 x 6, covering x
  // 12..15 and y 14..19. The second starts at 10 + 4 * 2 + 2 = 20 and covers x 20..23.
  draw_->SetScale(2, 2);
  draw_->DrawText("A?A", 10, 10);
  // First glyph: left 1, top 2, 2 x 3, all doubled; the second starts 8 on.
  EXPECT_EQ(gl_.Pixel(12, 14), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(15, 19), (Rgb{255, 255, 255}));
  // These checks fall just left of, just above and just right of the first glyph; x 16 lies in the
  // gap before x 20.
  EXPECT_EQ(gl_.Pixel(11, 14), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(12, 13), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(16, 14), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(20, 14), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(23, 19), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(24, 19), (Rgb{0, 0, 0}));
}

// The first draw empties the picture's rgba. The second draw, after Cls, must still show it at x
// 7..9, y 6..7, while (5, 5) from the first draw is gone.
TEST_F(Draw2DTest, PicturePixelsGoOnceUploadedAndLaterFramesStillShowIt) {
  auto picture = Solid(3, 2, {200, 100, 40});
  draw_->DrawImage(*picture, 5, 5);
  EXPECT_TRUE(picture->rgba.empty());
  draw_->Cls();
  draw_->DrawImage(*picture, 7, 6);
  EXPECT_EQ(gl_.Pixel(9, 7), (Rgb{200, 100, 40}));
  EXPECT_EQ(gl_.Pixel(5, 5), (Rgb{0, 0, 0}));
}

// Opposite corners of a canvas that was filled white must read black after Cls.
TEST_F(Draw2DTest, ClsClearsToBlack) {
  draw_->SetColor(255, 255, 255);
  draw_->DrawRect(0, 0, 64, 48);
  draw_->Cls();
  EXPECT_EQ(gl_.Pixel(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(63, 47), (Rgb{0, 0, 0}));
}

// Pictures for comparing whole frames with the reference path: clear,
// opaque, half-clear and speckled regions at sizes that are no multiple of
// anything, both filters, a glyph font, and the packer's 320 x 200 cover.
struct Pictures {
  // patchy and patchySharp differ only in filtering. clear is transparent throughout, cover is
  // opaque at 320 x 200, and clearCover has a clear band plus scattered clear specks.
  std::shared_ptr<Image> patchy, patchySharp, clear, cover, clearCover;
  std::shared_ptr<ImageFont> font;
};

// A fixed seed of 99 and unsigned wraparound make two calls with the same arguments give identical
// pixels. Red and green come from the noise's high bytes, blue from x * 3 + y cut to a byte, and
// alpha from the callback.
std::shared_ptr<Image> Patterned(int w, int h, bool filtered, uint8_t (*alphaAt)(int x, int y, uint32_t noise)) {
  auto image = std::make_shared<Image>();
  image->width = w;
  image->height = h;
  image->filtered = filtered;
  uint32_t noise = 99;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      noise = noise * 1103515245 + 12345;
      image->rgba.insert(image->rgba.end(), {static_cast<uint8_t>(noise >> 24), static_cast<uint8_t>(noise >> 16),
                                             static_cast<uint8_t>(x * 3 + y), alphaAt(x, y, noise)});
    }
  }
  return image;
}

// Checks run in order, so the clear top-left 40 x 33 wins over the rest. (85, 65) gets 128 because
// the band is checked before x >= 80.
uint8_t Patches(int x, int y, uint32_t noise) {
  if (x < 40 && y < 33) return 0;
  if (y >= 60 && y < 70) return 128;
  if (x >= 80) return static_cast<uint8_t>(noise >> 8);
  return 255;
}
uint8_t Clear(int, int, uint32_t) { return 0; }
uint8_t Opaque(int, int, uint32_t) { return 255; }
// Rows 40..89 are clear, and so is about one pixel in seven where (noise >> 8) % 7 == 0. Other
// pixels get 255 on even x and 254 on odd x.
uint8_t Specks(int x, int y, uint32_t noise) { return (y >= 40 && y < 90) || (noise >> 8) % 7 == 0 ? 0 : 255 - x % 2; }

// The fixture calls this twice, so the GL layer and the reference each get their own images. The
// GL layer empties an image's pixels once it is uploaded.
Pictures MakePictures() {
  Pictures p;
  p.patchy = Patterned(101, 75, true, Patches);
  p.patchySharp = Patterned(101, 75, false, Patches);
  p.clear = Patterned(33, 40, true, Clear);
  p.cover = Patterned(320, 200, true, Opaque);
  p.clearCover = Patterned(320, 200, true, Specks);
  p.font = std::make_shared<ImageFont>();
  p.font->glyphs['A'] = {Patterned(7, 8, false, Patches), 1, 0, 8};
  p.font->glyphs['B'] = {Patterned(8, 8, false, Opaque), 0, 1, 8};
  return p;
}

// One frame of every kind of draw in the given blend mode and alpha.
void DrawScene(Draw2D& draw, const Pictures& p, BlendMode mode, float alpha) {
  draw.Cls();
  draw.SetBlend(BlendMode::Alpha);
  draw.SetAlpha(1);
  draw.SetScale(1, 1);
  draw.SetColor(72, 58, 170);
  draw.DrawRect(0, 0, 320, 200);
  draw.SetBlend(mode);
  draw.SetAlpha(alpha);
  struct Placement {
    const Image* image;
    float x, y, scale;
  };
  // The placements cover fractional and negative positions, pictures running off the canvas, both
  // filters, and scales from 0.5 to 3.
  const Placement placements[] = {
      {p.cover.get(), 0, 0, 1},         {p.patchy.get(), 5, 3, 1},         {p.patchySharp.get(), 110, 2, 1},
      {p.patchy.get(), 220.5f, 4, 1},    {p.patchy.get(), -30, -20, 1},     {p.patchySharp.get(), 150, 80, 2},
      {p.patchySharp.get(), -60, 90, 3}, {p.patchy.get(), 10, 90, 2},       {p.patchy.get(), 260, 120, 0.5f},
      {p.patchySharp.get(), 200, 150, 1.5f}, {p.patchy.get(), 3.25f, 140.75f, 1}, {p.clear.get(), 30, 30, 1},
  };
  int tint = 0;
  for (const Placement& at : placements) {
    draw.SetScale(at.scale, at.scale);
    // The tint changes per draw: tint 0 gives (200, 100, 255) and tint 3 gives (255, 100, 195).
    // The last, tint 11, gives a blue of 35.
    draw.SetColor(tint % 2 ? 255 : 200, tint % 3 ? 255 : 100, 255 - 20 * tint);
    draw.DrawImage(*at.image, at.x, at.y);
    ++tint;
  }
  draw.SetImageFont(p.font);
  for (float scale : {1.0f, 2.0f, 3.0f}) {
    draw.SetScale(scale, scale);
    // Scales 1, 2 and 3 put the text at (54, 162), (104, 154) and (154, 146).
    draw.DrawText("ABAB", 4 + 50 * scale, 170 - 8 * scale);
  }
  draw.SetScale(1, 1);
  draw.SetColor(134, 122, 222);
  // One rect has fractional edges. The other overhangs the left, right and bottom of the canvas.
  draw.DrawRect(300.5f, 10.25f, 7, 9);
  draw.DrawRect(-5, 190, 400, 20);
}

// Members are built in declaration order. The context exists before either layer, and drawError_
// exists before CreateGLDraw2D writes into it.
class Draw2DReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(drawError_, ""); }
  // The frame the layer draws, or the reference path; "" when they agree.
  std::string Compare(const std::function<void(Draw2D&, const Pictures&)>& scene) {
    scene(*draw_, pictures_);
    const std::vector<uint8_t> got = gl_.Frame();
    scene(*reference_, referencePictures_);
    return FrameDifference(got, gl_.Frame(), 320);
  }
  GlTestContext gl_{320, 200};
  Pictures pictures_ = MakePictures();
  Pictures referencePictures_ = MakePictures();
  std::string drawError_;
  std::unique_ptr<Draw2D> draw_ = CreateGLDraw2D(320, 200, drawError_);
  std::unique_ptr<Draw2D> reference_ = CreateReferenceDraw2D(320, 200);
};

// Three modes times four alphas give twelve frames; alpha 0 is among them.
TEST_F(Draw2DReferenceTest, EveryKindOfDrawMatchesTheReferencePath) {
  ASSERT_TRUE(gl_.ok());
  for (BlendMode mode : {BlendMode::Mask, BlendMode::Alpha, BlendMode::Additive}) {
    for (float alpha : {1.0f, 0.5f, 0.33f, 0.0f}) {
      EXPECT_EQ(Compare([&](Draw2D& draw, const Pictures& p) { DrawScene(draw, p, mode, alpha); }), "")
          << "mode " << static_cast<int>(mode) << " alpha " << alpha;
    }
  }
}

// The rects fill the canvas exactly, overhang it, fill it by scaling 160 x 100 by 2, and miss it
// by half a pixel. A picture drawn before and one drawn after show whether the rect changes later
// draws.
TEST_F(Draw2DReferenceTest, WholeCanvasRectsMatchTheReferencePath) {
  ASSERT_TRUE(gl_.ok());
  struct Case {
    BlendMode mode;
    float alpha;
    float x, y, w, h, scale;
  };
  const Case cases[] = {
      {BlendMode::Alpha, 1, 0, 0, 320, 200, 1},     {BlendMode::Alpha, 1, -3, -2, 330, 210, 1},
      {BlendMode::Mask, 1, 0, 0, 320, 200, 1},      {BlendMode::Alpha, 0.5f, 0, 0, 320, 200, 1},
      {BlendMode::Additive, 1, 0, 0, 320, 200, 1},  {BlendMode::Alpha, 1, 0, 0, 160, 100, 2},
      {BlendMode::Alpha, 1, 0.5f, 0, 320, 200, 1},  {BlendMode::Alpha, 1, 0, 0, 319.5f, 200, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compare([&](Draw2D& draw, const Pictures& p) {
                draw.Cls();
                draw.SetBlend(BlendMode::Alpha);
                draw.SetAlpha(1);
                draw.SetScale(1, 1);
                draw.DrawImage(*p.patchy, 100, 50);  // something to cover
                draw.SetColor(134, 122, 222);
                draw.SetBlend(c.mode);
                draw.SetAlpha(c.alpha);
                draw.SetScale(c.scale, c.scale);
                draw.DrawRect(c.x, c.y, c.w, c.h);
                draw.SetScale(1, 1);
                draw.DrawImage(*p.patchy, 150, 80);  // and something drawn after
              }),
              "")
        << "rect " << c.x << "," << c.y << " " << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode)
        << " alpha " << c.alpha;
  }
}

// The packer's canvas: cleared, then the cover, masked, from the top-left.
TEST_F(Draw2DReferenceTest, PackerCanvasMatchesTheReferencePath) {
  ASSERT_TRUE(gl_.ok());
  // With seeThrough, the cover with clear specks is drawn; otherwise the opaque one is.
  for (bool seeThrough : {false, true}) {
    EXPECT_EQ(Compare([&](Draw2D& draw, const Pictures& p) {
                draw.Cls();
                draw.SetBlend(BlendMode::Mask);
                draw.DrawImage(seeThrough ? *p.clearCover : *p.cover, 0, 0);
              }),
              "")
        << "see-through " << seeThrough;
  }
}

}  // namespace
