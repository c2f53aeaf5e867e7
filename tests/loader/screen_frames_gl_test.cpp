// The loader's screen frame by frame with the real pictures and font: each
// frame is drawn by the drawing layer and by the reference path into one
// context, read back whole and compared byte for byte. The script walks both
// scenes, every fade, the colour cycle, the swing, the cursor, every picture
// choice and the buttons' hover. Each step's frames are also hashed and the
// hashes recorded as test properties, so runs of two builds can be compared.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gl_test_context.h"
#include "loader/screen.h"
#include "reference_draw2d.h"
#include "resources/embedded_resources.h"
#include "tests/tuneplayer/sha256.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 768;

// A 320 x 200 cover of made-up pixels, unfiltered as the loader loads covers.
// The see-through one has a clear band, a half-clear band and clear specks.
std::shared_ptr<Image> Cover(bool seeThrough) {
  auto cover = std::make_shared<Image>();
  cover->width = 320;
  cover->height = 200;
  uint32_t noise = 12345;
  for (int y = 0; y < cover->height; ++y) {
    for (int x = 0; x < cover->width; ++x) {
      noise = noise * 1103515245 + 12345;
      const auto r = static_cast<uint8_t>(noise >> 24), g = static_cast<uint8_t>(noise >> 16);
      uint8_t alpha = 255;
      if (seeThrough && y >= 40 && y < 90) alpha = 0;
      if (seeThrough && y >= 120 && y < 150) alpha = 128;
      if (seeThrough && (noise >> 8) % 7 == 0) alpha = 0;
      cover->rgba.insert(cover->rgba.end(), {r, g, static_cast<uint8_t>(x + y), alpha});
    }
  }
  return cover;
}

// The font and the nine pictures as start-up loads them.
void LoadPictures(LoaderState& state) {
  state.screenFont = LoadImageFont("incbin::C64_Pro-STYLE.otf", 8, 0);
  for (const ScreenPicture& picture : kScreenPictures) state.*picture.slot = LoadImage(picture.resource);
}

void LoadGame(LoaderState& state, std::shared_ptr<Image> cover) {
  state.fade = 0;
  state.coverImage = std::move(cover);
  state.gameName = "Test Game";
  state.gameTrainer = "+5";
  state.gameCompany = "Test Soft";
  state.gameYear = 1986;
  state.gameCategory = "Arcade";
  state.gameSubcategory = "Shooter";
}

void Unload(LoaderState& state) {
  state.fade = 0;
  state.coverImage = nullptr;
  state.gameName.clear();
  state.gameCompany.clear();
}

// A run of frames after a change of the state; with everyFrame, the change
// comes before each of them.
struct Step {
  const char* what;
  int frames;
  std::function<void(LoaderState&)> change;
  bool everyFrame = false;
};

TEST(ScreenFramesGlTest, EveryFrameMatchesTheReferenceDrawing) {
  GlTestContext gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok());
  RegisterCorvinelResources();
  // Each side has its own pictures: textures belong to the layer that made them.
  LoaderState tested, reference;
  LoadPictures(tested);
  LoadPictures(reference);
  const auto cover = Cover(false), referenceCover = Cover(false);
  const auto clearCover = Cover(true), referenceClearCover = Cover(true);
  std::string error;
  auto draw = CreateGLDraw2D(kWidth, kHeight, error);
  ASSERT_EQ(error, "");
  auto referenceDraw = CreateReferenceDraw2D(kWidth, kHeight);
  auto loadGame = [&](LoaderState& s, bool seeThrough) {
    const bool isTested = &s == &tested;
    LoadGame(s, seeThrough ? (isTested ? clearCover : referenceClearCover) : (isTested ? cover : referenceCover));
  };

  const Step script[] = {
      {"waiting scene fading in", 105, [](LoaderState&) {}},
      {"F1: Amiga 500", 8, [](LoaderState& s) { s.computerModel = 2; }},
      {"F1: first C64", 8, [](LoaderState& s) { s.computerModel = 0; }},
      {"F1: later C64", 8, [](LoaderState& s) { s.computerModel = 1; }},
      {"F2: 3.5-inch floppy, pointer on load", 8, [](LoaderState& s) { s.floppyModel = 1, s.overLoad = 1; }},
      {"F3: Quickshot, pointer on start", 8,
       [](LoaderState& s) { s.joystickModel = 1, s.overLoad = 0, s.overStart = 1; }},
      {"F2 and F3 back, pointer away", 6,
       [](LoaderState& s) { s.floppyModel = 0, s.joystickModel = 0, s.overStart = 0; }},
      {"colour cycle in 15-degree leaps", 24, [](LoaderState& s) { s.colourPhase += 1500; }, true},
      {"game loaded: cover fading in", 105, [&](LoaderState& s) { loadGame(s, false); }},
      {"cover, pointer on load", 6, [](LoaderState& s) { s.overLoad = 1; }},
      {"see-through cover fading in", 15, [&](LoaderState& s) { loadGame(s, true), s.overLoad = 0; }},
      {"unloaded: waiting scene fading in", 15, Unload},
  };

  int32_t now = 1000;
  tested.fadeTimer = reference.fadeTimer = tested.blinkTimer = reference.blinkTimer = now;
  int frame = 0, failures = 0;
  for (const Step& step : script) {
    std::string hashes;
    for (int i = 0; i < step.frames; ++i, ++frame) {
      if (i == 0 || step.everyFrame) {
        step.change(tested);
        step.change(reference);
      }
      now += frame % 3 == 0 ? 16 : 17;  // 50 ms for three frames
      DrawScreen(tested, *draw, now);
      const std::vector<uint8_t> got = gl.Frame();
      DrawScreen(reference, *referenceDraw, now);
      const std::string difference = FrameDifference(got, gl.Frame(), kWidth);
      if (!difference.empty() && ++failures <= 5) ADD_FAILURE() << step.what << ", frame " << frame << ": " << difference;
      hashes += Sha256Hex(got.data(), got.size());
    }
    RecordProperty(step.what, Sha256Hex(hashes.data(), hashes.size()));
  }
  EXPECT_EQ(failures, 0) << "frames that differ";
}

}  // namespace
