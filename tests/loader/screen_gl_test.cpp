// Whole frames drawn into a real GL context, checked in the pixels read back.
// Pictures are plain white (the raster bar black), and every character is an
// 8 x 8 block advancing 8, so the places and colours are known exactly.
#include <gtest/gtest.h>

#include <string>

#include "gl_test_context.h"
#include "loader/screen.h"

namespace {

using Pixel = std::array<int, 3>;

std::shared_ptr<Image> Solid(int w, int h, uint8_t grey) {
  auto image = std::make_shared<Image>();
  image->width = w;
  image->height = h;
  image->filtered = true;
  for (int i = 0; i < w * h; ++i) image->rgba.insert(image->rgba.end(), {grey, grey, grey, 255});
  return image;
}

std::shared_ptr<ImageFont> BlockFont(int narrowAdvanceOfLess) {
  auto font = std::make_shared<ImageFont>();
  auto block = Solid(8, 8, 255);
  block->filtered = false;
  for (char32_t c = 33; c < 127; ++c) font->glyphs[c] = {block, 0, 0, 8};
  font->glyphs[' '] = {nullptr, 0, 0, 8};
  font->glyphs['<'].advance = narrowAdvanceOfLess;
  return font;
}

class ScreenGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok());
    std::string error;
    draw_ = CreateGLDraw2D(960, 768, error);
    ASSERT_EQ(error, "");
    state_.screenFont = BlockFont(8);
    for (auto* picture : {&state_.floppy3Image, &state_.floppy5Image, &state_.competitionProImage,
                          &state_.quickshotImage})
      *picture = Solid(200, 200, 255);
    for (auto* picture : {&state_.c64BackgroundImage, &state_.c64FirstImage, &state_.c64LaterImage,
                          &state_.amiga500Image})
      *picture = Solid(960, 600, 255);
    state_.rasterBarImage = Solid(960, 32, 0);
    state_.fadeTimer = 0;
  }
  // Draws one frame with the clock 2 ms on, so the fade steps once.
  void Frame() { DrawScreen(state_, *draw_, now_ += 2); }
  // Draws one frame without a fade step.
  void FrameAtFade(float fade) {
    state_.fade = fade;
    state_.fadeTimer = now_;
    DrawScreen(state_, *draw_, now_);
  }

  GlTestContext gl_{960, 768};
  std::unique_ptr<Draw2D> draw_;
  LoaderState state_;
  int32_t now_ = 0;
};

TEST_F(ScreenGlTest, BorderFadesInFromBlack) {
  Frame();
  EXPECT_EQ(gl_.Pixel(5, 605), (Pixel{1, 1, 2}));
  EXPECT_EQ(gl_.Pixel(900, 765), (Pixel{1, 1, 2}));
  FrameAtFade(0.5f);
  EXPECT_EQ(gl_.Pixel(5, 605), (Pixel{67, 61, 111}));
  EXPECT_EQ(gl_.Pixel(5, 700), (Pixel{36, 29, 85}));  // the panel, (72, 58, 170) halved
}

TEST_F(ScreenGlTest, WhiteReachesFullOnlyAtTheHundredAndFirstStep) {
  state_.coverImage = Solid(320, 200, 255);
  for (int step = 0; step < 100; ++step) Frame();
  EXPECT_EQ(gl_.Pixel(480, 300), (Pixel{254, 254, 254}));
  EXPECT_EQ(gl_.Pixel(0, 0), (Pixel{254, 254, 254}));
  EXPECT_EQ(gl_.Pixel(959, 599), (Pixel{254, 254, 254}));
  Frame();
  EXPECT_EQ(state_.fade, 1.0f);
  EXPECT_EQ(gl_.Pixel(480, 300), (Pixel{255, 255, 255}));
}

TEST_F(ScreenGlTest, ComputerPictureTakesTheCycleColour) {
  FrameAtFade(1);
  EXPECT_EQ(gl_.Pixel(700, 100), (Pixel{1, 254, 255}));
  state_.colourPhase = 40475;
  FrameAtFade(1);
  EXPECT_EQ(gl_.Pixel(700, 100), (Pixel{180, 180, 255}));
}

TEST_F(ScreenGlTest, PromptStandsWhereItsWidthPutsIt) {
  struct Case {
    int lessAdvance;  // the prompt is 200 + this wide
    int x;
  };
  for (const Case& c : {Case{8, 317}, Case{7, 319}}) {
    state_.screenFont = BlockFont(c.lessAdvance);
    state_.swingPhase = 0;  // 3.125 after the step, as in the first waiting frame
    state_.colourPhase = 36000;
    FrameAtFade(1);
    EXPECT_EQ(gl_.Pixel(c.x - 2, 550), (Pixel{1, 254, 255})) << c.x;   // the computer picture
    EXPECT_EQ(gl_.Pixel(c.x - 1, 550), (Pixel{64, 64, 64})) << c.x;    // the first shadow
    EXPECT_EQ(gl_.Pixel(c.x, 550), (Pixel{255, 255, 255})) << c.x;     // shadow + prompt, added
    EXPECT_EQ(gl_.Pixel(c.x - 1, 538), (Pixel{1, 254, 255})) << c.x;   // above the shadow
  }
}

TEST_F(ScreenGlTest, ReadyLineIsCentredWithItsShadow) {
  FrameAtFade(1);
  // 14 characters: 112 wide, 224 at scale 2, from 480 - 112.
  EXPECT_EQ(gl_.Pixel(367, 685), (Pixel{72, 58, 170}));
  EXPECT_EQ(gl_.Pixel(368, 680), (Pixel{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(591, 695), (Pixel{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(593, 697), (Pixel{0, 0, 0}));
  EXPECT_EQ(gl_.Pixel(594, 697), (Pixel{72, 58, 170}));
  EXPECT_EQ(gl_.Pixel(480, 679), (Pixel{72, 58, 170}));
  EXPECT_EQ(gl_.Pixel(480, 655), (Pixel{72, 58, 170}));  // lines 1 and 3 are empty
  EXPECT_EQ(gl_.Pixel(480, 715), (Pixel{72, 58, 170}));
}

TEST_F(ScreenGlTest, ButtonsShowDimmedUnlessThePointerIsOverTheirArea) {
  FrameAtFade(1);
  // 255 x 0.33 + panel x 0.67, rounded by GL.
  EXPECT_EQ(gl_.Pixel(32, 635), (Pixel{132, 123, 198}));
  EXPECT_EQ(gl_.Pixel(131, 734), (Pixel{132, 123, 198}));
  EXPECT_EQ(gl_.Pixel(132, 734), (Pixel{72, 58, 170}));
  EXPECT_EQ(gl_.Pixel(820, 635), (Pixel{132, 123, 198}));
  EXPECT_EQ(gl_.Pixel(919, 734), (Pixel{132, 123, 198}));
  EXPECT_EQ(gl_.Pixel(920, 734), (Pixel{72, 58, 170}));
  state_.overLoad = 1;
  FrameAtFade(1);
  EXPECT_EQ(gl_.Pixel(32, 635), (Pixel{255, 255, 255}));
  EXPECT_EQ(gl_.Pixel(820, 635), (Pixel{132, 123, 198}));
  state_.overLoad = 0;
  state_.overStart = 1;
  FrameAtFade(1);
  EXPECT_EQ(gl_.Pixel(32, 635), (Pixel{132, 123, 198}));
  EXPECT_EQ(gl_.Pixel(820, 635), (Pixel{255, 255, 255}));
}

TEST_F(ScreenGlTest, CursorBlockShowsInTheBorderColour) {
  state_.blinkTimer = -1000;
  FrameAtFade(1);
  ASSERT_EQ(state_.cursorOn, 1);
  EXPECT_EQ(gl_.Pixel(0, 141), (Pixel{134, 122, 222}));
  EXPECT_EQ(gl_.Pixel(23, 164), (Pixel{134, 122, 222}));
  EXPECT_EQ(gl_.Pixel(24, 164), (Pixel{1, 254, 255}));
}

}  // namespace
