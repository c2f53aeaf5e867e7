// The loader's whole frame through the real drawing layer, with the real
// pictures and font, up to the last pixel written (needs a display: run under
// tests/gui/with_xvfb.sh; LP_NUM_THREADS=0 gives Mesa's llvmpipe one
// rasteriser thread). The layer is made as the loader makes it, so the
// pictures' textures come in the first frame, outside the timing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "gl_test_context.h"
#include "loader/screen.h"
#include "resources/embedded_resources.h"

namespace {

void LoadPictures(LoaderState& state) {
  RegisterCorvinelResources();
  state.screenFont = LoadImageFont("incbin::C64_Pro-STYLE.otf", 8, 0);
  for (const ScreenPicture& picture : kScreenPictures) state.*picture.slot = LoadImage(picture.resource);
}

// A 320 x 200 opaque cover of fine detail.
std::shared_ptr<Image> Cover() {
  auto cover = std::make_shared<Image>();
  cover->width = 320;
  cover->height = 200;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      cover->rgba.insert(cover->rgba.end(), {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(x ^ y),
                                             static_cast<uint8_t>(y * 5), 255});
  return cover;
}

void DrawFrames(benchmark::State& run, bool withCover) {
  GlTestContext gl(960, 768);
  if (!gl.ok()) {
    run.SkipWithError("no GL context");
    return;
  }
  LoaderState state;
  LoadPictures(state);
  if (withCover) {
    state.coverImage = Cover();
    state.gameName = "Bench Game", state.gameCompany = "Bench Soft", state.gameYear = 1986;
    state.gameCategory = "Arcade", state.gameSubcategory = "Shooter";
  }
  std::string error;
  auto draw = CreateGLDraw2D(960, 768, error);
  if (!error.empty()) {
    run.SkipWithError(error.c_str());
    return;
  }
  int32_t now = 0;
  DrawScreen(state, *draw, now += 17);
  glFinish();
  for (auto _ : run) {
    DrawScreen(state, *draw, now += 17);
    glFinish();
  }
}

void BM_WaitingFrame(benchmark::State& run) { DrawFrames(run, false); }
void BM_CoverFrame(benchmark::State& run) { DrawFrames(run, true); }
BENCHMARK(BM_WaitingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoverFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
