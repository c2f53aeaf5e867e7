// The drawing layer in a real GL context: placement, colours, blending and
// text, checked in pixels read back.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "gl_test_context.h"
#include "platform/draw2d.h"

namespace {

using Rgb = std::array<int, 3>;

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

class Draw2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
    draw_ = CreateGLDraw2D(64, 48);
    draw_->Cls();
    draw_->SetBlend(BlendMode::Alpha);
  }
  GlTestContext gl_{64, 48};
  std::unique_ptr<Draw2D> draw_;
};

TEST_F(Draw2DTest, RectCoversExactlyItsPixelsInTheExactColour) {
  draw_->SetColor(67, 61, 111);
  draw_->DrawRect(10, 5, 4, 3);
  EXPECT_EQ(gl_.Pixel(10, 5), (Rgb{67, 61, 111}));
  EXPECT_EQ(gl_.Pixel(13, 7), (Rgb{67, 61, 111}));
  EXPECT_EQ(gl_.Pixel(14, 7), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(13, 8), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(9, 5), (Rgb{0, 0, 0}));
}

TEST_F(Draw2DTest, WhiteImageTintedByEveryColourComesOutExact) {
  auto white = Solid(1, 1, {255, 255, 255});
  for (int c = 0; c < 256; ++c) {
    draw_->SetColor(c, 255 - c, c / 2);
    draw_->DrawImage(*white, static_cast<float>(c % 64), static_cast<float>(c / 64));
  }
  for (int c = 0; c < 256; ++c) EXPECT_EQ(gl_.Pixel(c % 64, c / 64), (Rgb{c, 255 - c, c / 2})) << c;
}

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
  const Case cases[] = {
      {BlendMode::Alpha, 1.0f, 255, {200, 100, 40}},
      {BlendMode::Alpha, 0.5f, 255, {136, 79, 105}},
      {BlendMode::Additive, 0.5f, 255, {172, 108, 190}},
      {BlendMode::Additive, 1.0f, 255, {255, 158, 210}},
      {BlendMode::Mask, 0.5f, 128, {200, 100, 40}},
      {BlendMode::Mask, 1.0f, 127, {72, 58, 170}},
  };
  int x = 0;
  for (const Case& c : cases) {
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

TEST_F(Draw2DTest, TextPlacesGlyphsByOffsetsAndScaledAdvances) {
  auto font = std::make_shared<ImageFont>();
  font->glyphs['A'] = {Solid(2, 3, {255, 255, 255}), 1, 2, 4};
  font->glyphs[' '] = {nullptr, 0, 0, 3};
  font->glyphs[U'\u00e9'] = {Solid(1, 1, {255, 255, 255}), 0, 0, 2};
  draw_->SetImageFont(font);
  EXPECT_EQ(draw_->TextWidth("A A"), 11);
  EXPECT_EQ(draw_->TextWidth("A?A"), 8);  // a missing character takes no room
  EXPECT_EQ(draw_->TextWidth("\xc3\xa9"), 2);

  draw_->SetScale(2, 2);
  draw_->DrawText("A?A", 10, 10);
  // First glyph: left 1, top 2, 2 x 3, all doubled; the second starts 8 on.
  EXPECT_EQ(gl_.Pixel(12, 14), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(15, 19), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(11, 14), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(12, 13), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(16, 14), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(20, 14), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(23, 19), (Rgb{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(24, 19), (Rgb{0, 0, 0}));
}

TEST_F(Draw2DTest, ClsClearsToBlack) {
  draw_->SetColor(255, 255, 255);
  draw_->DrawRect(0, 0, 64, 48);
  draw_->Cls();
  EXPECT_EQ(gl_.Pixel(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(63, 47), (Rgb{0, 0, 0}));
}

}  // namespace
