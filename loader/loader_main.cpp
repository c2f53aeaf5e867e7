#include "loader/loader_main.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "loader/frame.h"
#include "loader/game_actions.h"
#include "loader/screen.h"
#include "platform/audio_stream.h"
#include "platform/end_signal_watch.h"
#include "platform/file_dialog.h"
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
  LoaderPlatform* platform = runtime.platform = new LoaderPlatform;
  auto* clock = new SystemClock;
  platform->clock = clock;
  Audio().Init(44100);
  state->fadeTimer = clock->Millisecs();
  state->blinkTimer = clock->Millisecs();
  state->archiveReader = NewArchiveReader();

  SdlWindow* window = runtime.window =
      SdlWindow::Open(kAppTitle, state->screenWidth, state->screenHeight, 60).release();
  if (!window) {
    runtime.failure = "couldn't open a 960 x 768 OpenGL window";
    return runtime;
  }
  // SDL's handlers for SIGTERM and SIGINT are in place now; the dialogs' watch
  // goes in front of them before a click can ask for a dialog.
  WatchEndSignals();
  // The pictures decode side by side while the drawing layer, the font and
  // the tune start. No thread may run before SDL is up: its start-up may fork
  // a D-Bus helper, and a fork while another thread holds an allocator lock
  // can leave the child hung and the parent waiting on it for ever.
  std::array<std::future<std::shared_ptr<Image>>, kScreenPictures.size()> pictures;
  for (size_t i = 0; i < pictures.size(); ++i) {
    pictures[i] = std::async(std::launch::async, [name = kScreenPictures[i].resource] { return LoadImage(name); });
  }
  std::string drawError;
  Draw2D* draw = CreateGLDraw2D(state->screenWidth, state->screenHeight, drawError).release();
  if (!drawError.empty()) {
    // A layer that only clears would show a black window: better say why and end.
    delete draw;
    delete window;
    runtime.window = nullptr;
    runtime.failure = "couldn't draw in its OpenGL window: " + drawError;
    return runtime;
  }
  SetWindowIcon(ProgramPath(), *window);

  state->screenFont = LoadImageFont("incbin::C64_Pro-STYLE.otf", 8, 0);
  for (size_t i = 0; i < pictures.size(); ++i) state->*kScreenPictures[i].slot = pictures[i].get();

  platform->window = window;
  platform->draw = draw;
  // The loader's window owns its dialogs and takes no input while one is open.
  platform->showMessage = [window](std::string_view caption, std::string_view text) {
    ShowInformationBox(caption, text, window->NativeId(), [window] { window->ReturnFromDialog(); });
  };
  platform->askOpenFile = [window](const std::string& title, std::string_view filter,
                                   const std::string& folder) {
    return AskOpenFile(title, filter, folder, window->NativeId(), [window] { window->ReturnFromDialog(); });
  };
  platform->loadTune = [](const TuneSource& source) { return TSID::Load(source); };

  LoadBuiltInTune(*state, *platform);
  return runtime;
}

void LoaderMain() {
  const LoaderRuntime runtime = StartLoader();
  if (!runtime.window) {
    std::fprintf(stderr, "Corvinel: %s\n", runtime.failure.c_str());
    std::exit(1);
  }
  while (RunFrame(*runtime.state, *runtime.platform)) {
  }
  delete runtime.window;
  std::exit(0);
}
