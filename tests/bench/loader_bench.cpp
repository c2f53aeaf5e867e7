// Corvinel's start-up to its first presented frame (needs a display), and the
// loader's own work per frame with the GL driver left out.
#include <benchmark/benchmark.h>

#include "loader/frame.h"
#include "loader/loader_main.h"
#include "platform/image_font.h"
#include "resources/embedded_resources.h"
#include "tests/loader/loader_fakes.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const LoaderRuntime runtime = StartLoader();
    if (!runtime.window) {
      state.SkipWithError(runtime.failure.c_str());
      return;
    }
    RunFrame(*runtime.state, *runtime.platform);
    state.PauseTiming();
    delete runtime.window;
    state.ResumeTiming();
  }
}
// The first start-up in a process is the one a user waits for.
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Takes every call and draws nothing, measuring text widths in the real font.
class NullDraw final : public Draw2D {
 public:
  void Cls() override {}
  void SetColor(int, int, int) override {}
  void SetAlpha(float) override {}
  void SetBlend(BlendMode) override {}
  void SetScale(float, float) override {}
  void DrawRect(float, float, float, float) override {}
  void DrawImage(const Image&, float, float) override {}
  void DrawText(std::string_view text, float, float) override {
    if (font_) benchmark::DoNotOptimize(GlyphsOf(*font_, text));
  }
  int TextWidth(std::string_view text) override { return font_ ? TextWidthIn(*font_, text) : 0; }
  void SetImageFont(std::shared_ptr<ImageFont> font) override { font_ = std::move(font); }

 private:
  std::shared_ptr<ImageFont> font_;
};

void BM_FrameWork(benchmark::State& state) {
  RegisterCorvinelResources();
  LoaderState loader;
  loader.screenFont = LoadImageFont("incbin::C64_Pro-STYLE.otf", 8, 0);
  for (auto* picture : {&loader.floppy3Image, &loader.floppy5Image, &loader.competitionProImage,
                        &loader.quickshotImage, &loader.c64BackgroundImage, &loader.c64FirstImage,
                        &loader.c64LaterImage, &loader.amiga500Image, &loader.rasterBarImage})
    *picture = std::make_shared<Image>();
  FakeWindow window;  // idle, the pointer in the middle
  window.x = 480;
  window.y = 384;
  NullDraw draw;
  SystemClock clock;
  LoaderPlatform platform;
  platform.window = &window;
  platform.draw = &draw;
  platform.clock = &clock;
  for (auto _ : state) benchmark::DoNotOptimize(RunFrame(loader, platform));
}
BENCHMARK(BM_FrameWork)->Unit(benchmark::kMicrosecond);

}  // namespace
