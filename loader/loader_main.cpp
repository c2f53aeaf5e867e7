#include "loader/loader_main.h"

#include <cstdio>
#include <cstdlib>

#include "loader/frame.h"
#include "loader/game_actions.h"
#include "platform/audio_stream.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/sdl_window.h"
#include "platform/window_icon.h"
#include "resources/embedded_resources.h"

void SetWindowIcon(std::string_view exePath, GameWindow& window) {
  if (auto icon = LoadProgramIcon(exePath)) window.SetIcon(*icon);
}

void LoaderEntry() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  LoaderMain();
}

LoaderRuntime StartLoader() {
  RegisterCorvinelResources();
  InitSidModule();
  InitSidBassModule();
  // Process-wide and never released: the process ends without tearing down
  // the player, the audio or the open archive.
  LoaderRuntime runtime;
  LoaderState* state = runtime.state = new LoaderState;
  auto* clock = new SystemClock;
  Audio().Init(44100);
  state->fadeTimer = clock->Millisecs();
  state->blinkTimer = clock->Millisecs();
  state->archiveReader = NewArchiveReader();

  SdlWindow* window = runtime.window =
      SdlWindow::Open(kAppTitle, state->screenWidth, state->screenHeight, 60).release();
  if (!window) return runtime;
  Draw2D* draw = CreateGLDraw2D(state->screenWidth, state->screenHeight).release();
  SetWindowIcon(ProgramPath(), *window);

  state->screenFont = LoadImageFont("incbin::C64_Pro-STYLE.otf", 8, 0);
  state->floppy3Image = LoadImage("incbin::Floppy3.png");
  state->floppy5Image = LoadImage("incbin::Floppy5.png");
  state->competitionProImage = LoadImage("incbin::Competition Pro.png");
  state->quickshotImage = LoadImage("incbin::Quickshot.png");
  state->c64BackgroundImage = LoadImage("incbin::c64bg.png");
  state->c64FirstImage = LoadImage("incbin::c64_1.png");
  state->c64LaterImage = LoadImage("incbin::c64_2.png");
  state->amiga500Image = LoadImage("incbin::amiga500.png");
  state->rasterBarImage = LoadImage("incbin::rasterbar.png");

  LoaderPlatform* platform = runtime.platform = new LoaderPlatform;
  platform->window = window;
  platform->draw = draw;
  platform->clock = clock;
  platform->showMessage = [window](std::string_view caption, std::string_view text) {
    ShowInformationBox(caption, text);
    window->ReturnFromDialog();
  };
  platform->loadTune = [](const TuneSource& source) { return TSID::Load(source); };

  LoadBuiltInTune(*state, *platform);
  return runtime;
}

void LoaderMain() {
  const LoaderRuntime runtime = StartLoader();
  if (!runtime.window) {
    std::fputs("Corvinel: couldn't open a 960 x 768 OpenGL window\n", stderr);
    std::exit(1);
  }
  while (RunFrame(*runtime.state, *runtime.platform)) {
  }
  delete runtime.window;
  std::exit(0);
}
