// The screen's arithmetic and the order and values of what a frame draws.
#include "loader/screen.h"

#include <gtest/gtest.h>

#include "recording_draw.h"

namespace {

// The negative cases show truncation rather than flooring: -2.7 gives -2 and -0.5 gives 0.
TEST(ScreenTest, TruncateToIntDropsTheFractionTowardZero) {
  const std::pair<float, int32_t> cases[] = {
      {317.78f, 317}, {-2.7f, -2}, {-0.5f, 0}, {0.0f, 0}, {310.5f, 310}, {-3.0f, -3}, {5.0f, 5}};
  for (auto [value, expected] : cases) EXPECT_EQ(TruncateToInt(value), expected) << value;
}

// Each channel is multiplied by the fade and truncated: 134 x 0.01 = 1.34 gives 1, 222 x 0.01 =
// 2.22 gives 2, and 122 x 0.5 gives 61.
TEST(ScreenTest, FadedColoursTruncate) {
  EXPECT_EQ(Faded({134, 122, 222}, 0.01f), (Rgb{1, 1, 2}));
  EXPECT_EQ(Faded({134, 122, 222}, 0.5f), (Rgb{67, 61, 111}));
  EXPECT_EQ(Faded({255, 255, 255}, 0.0f), (Rgb{0, 0, 0}));
  EXPECT_EQ(Faded({255, 255, 255}, 1.0f), (Rgb{255, 255, 255}));
}

// StepFade adds 0.01 only when now is more than fadeTimer + 1, and then sets fadeTimer to now;
// each later call here is 2 ms on, so each one steps once.
TEST(ScreenTest, FadeStepsOncePerMillisecondGapAndStopsAtOne) {
  LoaderState state;
  state.fadeTimer = 1000;
  StepFade(state, 1001);  // not more than fadeTimer + 1
  EXPECT_EQ(state.fade, 0.0f);
  StepFade(state, 1002);
  EXPECT_EQ(state.fade, 0.01f);
  EXPECT_EQ(state.fadeTimer, 1002);

  int32_t now = 1002;
  // One hundred float additions of 0.01 fall just short of 1, so full white still comes out as
  // 254; the 101st step lands on exactly 1, and later steps leave it there.
  for (int step = 2; step <= 100; ++step) StepFade(state, now += 2);
  EXPECT_EQ(state.fade, 0.99999934f);
  EXPECT_EQ(Faded({255, 255, 255}, state.fade), (Rgb{254, 254, 254}));
  StepFade(state, now += 2);
  EXPECT_EQ(state.fade, 1.0f);
  StepFade(state, now += 2);
  EXPECT_EQ(state.fade, 1.0f);
}

// The other screen tests reach phases 36025 and 40500 after one step of 25 and draw the colours
// given here for 360.25 and 405, so colourPhase is read as hundredths of a degree.
TEST(ScreenTest, CycleColourAtKnownAngles) {
  const std::pair<double, Rgb> cases[] = {
      {360.25, {1, 254, 255}},  // b computes as 256 and is limited
      {405.0, {180, 180, 255}},
      {225.0, {180, 180, 0}},
      {315.0, {180, 180, 0}},
      {90.0, {255, 0, 255}},
  };
  for (auto [degrees, expected] : cases) EXPECT_EQ(CycleColour(degrees), expected) << degrees;
}

// The cursor toggles only when now - blinkTimer exceeds 500, and each toggle resets blinkTimer, so
// the next toggle needs 1002 - 501 = 501 ms.
TEST(ScreenTest, CursorTogglesAfterMoreThanHalfASecond) {
  LoaderState state;
  state.blinkTimer = 0;
  StepCursorBlink(state, 500);
  EXPECT_EQ(state.cursorOn, 0);
  StepCursorBlink(state, 501);
  EXPECT_EQ(state.cursorOn, 1);
  EXPECT_EQ(state.blinkTimer, 501);
  StepCursorBlink(state, 1002);
  EXPECT_EQ(state.cursorOn, 0);
}

// The prompt is drawn at scale 3, so its centred base is 480 - trunc(1.5 x width): 480 - 312 = 168
// for a width of 208. The cases fit that base plus 150 x cos(phase in degrees), truncated: at
// 3.125 degrees the cosine term is about 149.78, and 317.78 gives 317.
TEST(ScreenTest, PromptSwingsAboutItsCentredPosition) {
  EXPECT_EQ(PromptX(960, 208, 3.125f), 317);  // base 168
  EXPECT_EQ(PromptX(960, 207, 3.125f), 319);  // base 480 - trunc(310.5) = 170
  EXPECT_EQ(PromptX(960, 208, 0.0f), 318);
  EXPECT_EQ(PromptX(960, 208, 180.0f), 18);
  EXPECT_EQ(PromptX(960, 208, 90.0f), 168);
}

// An empty company, category or subcategory gives the ready lines. Otherwise line one is the name,
// with the trainer after a space when it is set; line two is the company and the year, shown even
// when 0 or negative; and line three is both categories joined by a comma.
TEST(ScreenTest, InformationLines) {
  struct Case {
    std::string name, company, category, subcategory, trainer;
    int32_t year;
    std::array<std::string, 3> expected;
  };
  const Case cases[] = {
      {"", "", "", "", "", 0, {"", "CORVINEL READY", ""}},
      {"Elite", "Firebird", "Space", "Trading", "+5", 1985, {"Elite +5", "Firebird 1985", "Space, Trading"}},
      {"Elite", "Firebird", "Space", "Trading", "", 0, {"Elite", "Firebird 0", "Space, Trading"}},
      {"Elite", "Firebird", "Space", "Trading", "", -7, {"Elite", "Firebird -7", "Space, Trading"}},
      {"Elite", "", "Space", "Trading", "+5", 1985, {"", "CORVINEL READY", ""}},
      {"Elite", "Firebird", "", "Trading", "", 1985, {"", "CORVINEL READY", ""}},
      {"Elite", "Firebird", "Space", "", "", 1985, {"", "CORVINEL READY", ""}},
  };
  for (const Case& c : cases) {
    LoaderState state;
    state.gameName = c.name;
    state.gameCompany = c.company;
    state.gameCategory = c.category;
    state.gameSubcategory = c.subcategory;
    state.gameTrainer = c.trainer;
    state.gameYear = c.year;
    EXPECT_EQ(InformationLines(state), c.expected) << c.name << "/" << c.company;
  }
}

// A loader state with stand-in pictures of the real sizes.
struct ScreenFixture : ::testing::Test {
  static std::shared_ptr<Image> Picture(int w, int h) {
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    return image;
  }
  void SetUp() override {
    state.floppy3Image = Picture(200, 200);
    state.floppy5Image = Picture(200, 200);
    state.competitionProImage = Picture(200, 200);
    state.quickshotImage = Picture(200, 200);
    state.c64BackgroundImage = Picture(960, 600);
    state.c64FirstImage = Picture(960, 600);
    state.c64LaterImage = Picture(960, 600);
    state.amiga500Image = Picture(960, 600);
    state.rasterBarImage = Picture(960, 32);
    // Full fade and a fadeTimer of 0, so a frame drawn at time 0 takes no fade step.
    state.fade = 1;
    state.fadeTimer = 0;
  }
  LoaderState state;
  RecordingDraw draw;
};

// Even at time 0 the frame advances the colour cycle and the swing, so the prompt stands at
// PromptX(960, 208, 3.125) = 317 rather than at its centred base.
TEST_F(ScreenFixture, WaitingSceneDrawsInOrder) {
  DrawScreen(state, draw, 0);
  EXPECT_EQ(draw.clears, 1);
  const auto pictures = draw.Pictures();
  ASSERT_EQ(pictures.size(), 5u);
  EXPECT_EQ(pictures[0].image, state.c64BackgroundImage.get());
  EXPECT_EQ((Rgb{pictures[0].r, pictures[0].g, pictures[0].b}), (Rgb{255, 255, 255}));
  EXPECT_EQ(pictures[1].image, state.c64LaterImage.get());
  EXPECT_EQ((Rgb{pictures[1].r, pictures[1].g, pictures[1].b}), (Rgb{1, 254, 255}));
  EXPECT_EQ(state.c64LaterImage->handleX, 480);
  EXPECT_EQ(pictures[2].image, state.rasterBarImage.get());
  EXPECT_EQ((Rgb{pictures[2].r, pictures[2].g, pictures[2].b}), (Rgb{1, 254, 255}));
  EXPECT_EQ(pictures[2].blend, BlendMode::Additive);
  EXPECT_EQ(pictures[2].alpha, 0.5f);
  EXPECT_EQ(pictures[2].y, 534);

  // Five texts: three for the prompt and two for the ready line, because the empty first and third
  // information lines leave no item.
  const auto texts = draw.Texts();
  ASSERT_EQ(texts.size(), 5u);
  // The prompt, 26 characters of 8: shadows, then the prompt itself.
  EXPECT_EQ(texts[0].x, 316);
  EXPECT_EQ(texts[0].y, 539);
  EXPECT_EQ(texts[0].blend, BlendMode::Alpha);
  EXPECT_EQ(texts[1].x, 318);
  EXPECT_EQ(texts[1].y, 541);
  EXPECT_EQ(texts[2].x, 317);
  EXPECT_EQ(texts[2].y, 540);
  EXPECT_EQ(texts[2].blend, BlendMode::Additive);
  EXPECT_EQ((Rgb{texts[2].r, texts[2].g, texts[2].b}), (Rgb{222, 222, 222}));
  EXPECT_EQ(texts[2].scale, 3);
  // The ready line is 14 x 8 = 112 wide: at scale 2 it spans 368 to 592.
  EXPECT_EQ(texts[3].text, "CORVINEL READY");
  // The black shadow stands two pixels right of and below the line that follows it.
  EXPECT_EQ(texts[3].x, 370);
  EXPECT_EQ(texts[3].y, 682);
  EXPECT_EQ((Rgb{texts[3].r, texts[3].g, texts[3].b}), (Rgb{0, 0, 0}));
  EXPECT_EQ(texts[4].x, 368);
  EXPECT_EQ(texts[4].y, 680);
  EXPECT_EQ(texts[4].scale, 2);
}

// The buttons are the last two pictures, drawn at half scale. floppyModel 0 picks floppy5Image and
// joystickModel 0 picks competitionProImage, and only a button whose over flag is set is drawn at
// alpha 1 instead of 0.33.
TEST_F(ScreenFixture, ButtonsAreBrightOnlyWhileThePointerIsOverTheirArea) {
  struct Case {
    int32_t overLoad, overStart, floppyModel, joystickModel;
    float loadAlpha, startAlpha;
  };
  const Case cases[] = {{0, 0, 0, 0, 0.33f, 0.33f}, {1, 0, 1, 0, 1.0f, 0.33f}, {0, 1, 0, 1, 0.33f, 1.0f}};
  for (const Case& c : cases) {
    state.overLoad = c.overLoad;
    state.overStart = c.overStart;
    state.floppyModel = c.floppyModel;
    state.joystickModel = c.joystickModel;
    DrawScreen(state, draw, 0);
    const auto pictures = draw.Pictures();
    const DrawnItem& load = pictures[pictures.size() - 2];
    const DrawnItem& start = pictures.back();
    EXPECT_EQ(load.image, (c.floppyModel == 0 ? state.floppy5Image : state.floppy3Image).get());
    EXPECT_EQ(start.image, (c.joystickModel == 0 ? state.competitionProImage : state.quickshotImage).get());
    EXPECT_EQ(load.alpha, c.loadAlpha);
    EXPECT_EQ(start.alpha, c.startAlpha);
    EXPECT_EQ(load.x, 32);
    EXPECT_EQ(start.x, 820);
    EXPECT_EQ(load.y, 635);
    EXPECT_EQ(load.scale, 0.5f);
  }
}

// While a cover is shown, DrawScreen leaves colourPhase, swingPhase and the cursor alone, and its
// only pictures are the cover and the two buttons.
TEST_F(ScreenFixture, CoverSceneHoldsTheAnimationsAndShowsTheGameLines) {
  state.coverImage = Picture(320, 200);
  state.gameName = "Elite";
  state.gameCompany = "Firebird";
  state.gameCategory = "Space";
  state.gameSubcategory = "Trading";
  state.gameTrainer = "+5";
  state.colourPhase = 40000;
  state.swingPhase = 10;
  state.blinkTimer = 0;
  DrawScreen(state, draw, 5000);
  EXPECT_EQ(state.colourPhase, 40000);
  EXPECT_EQ(state.swingPhase, 10);
  EXPECT_EQ(state.cursorOn, 0);
  const auto pictures = draw.Pictures();
  ASSERT_EQ(pictures.size(), 3u);  // the cover and the two buttons
  EXPECT_EQ(pictures[0].image, state.coverImage.get());
  // The 320 x 200 cover at scale 3 fills 960 x 600, centred on (480, 300) through a handle of 160,
  // half its width.
  EXPECT_EQ(pictures[0].scale, 3);
  EXPECT_EQ(pictures[0].x, 480);
  EXPECT_EQ(pictures[0].y, 300);
  EXPECT_EQ(state.coverImage->handleX, 160);
  const auto texts = draw.Texts();
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[3].text, "Elite +5");  // 8 characters: 480 - 64
  EXPECT_EQ(texts[3].x, 416);
  EXPECT_EQ(texts[3].y, 650);
  EXPECT_EQ(texts[5].text, "Space, Trading");
  EXPECT_EQ(texts[5].y, 710);

  // Back in the waiting scene the cycle goes on from where it stood, and the
  // cursor toggles at once since its last toggle is long past.
  state.coverImage = nullptr;
  // One waiting frame adds 25 to colourPhase and 3.125 to swingPhase.
  DrawScreen(state, draw, 5001);
  EXPECT_EQ(state.colourPhase, 40025);
  EXPECT_EQ(state.swingPhase, 13.125f);
  EXPECT_EQ(state.cursorOn, 1);
}

// A fadeTimer of 0 and a time of 2 allow one step before drawing, so the border is (134, 122, 222)
// at 0.01, truncated to (1, 1, 2).
TEST_F(ScreenFixture, FirstFrameAfterAFadeResetIsDrawnAtOneHundredth) {
  state.fade = 0;
  DrawScreen(state, draw, 2);
  const DrawnItem& border = draw.items.front();
  EXPECT_EQ(border.kind, DrawnItem::Rect);
  EXPECT_EQ((Rgb{border.r, border.g, border.b}), (Rgb{1, 1, 2}));
}

}  // namespace
