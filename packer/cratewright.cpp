// Cratewright: the packer program over the real form, dialog, drawing layer
// and tune player.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "packer/archive_writer.h"
#include "packer/packer_form.h"
#include "platform/audio_stream.h"
#include "platform/draw2d.h"
#include "platform/end_signal_watch.h"
#include "platform/fatal_error.h"
#include "platform/fltk_form.h"
#include "platform/image.h"
#include "platform/program_folder.h"
#include "platform/window_icon.h"
#include "resources/embedded_resources.h"
#include "tuneplayer/tsid.h"

namespace {

constexpr int kCanvasWidth = 320;
constexpr int kCanvasHeight = 200;

// The process ends here, at once: nothing is saved and a playing tune stops
// with the process.
[[noreturn]] void EndProgram() {
  std::fflush(nullptr);
  std::_Exit(0);
}

void PackerMain() {
  static bool started = false;
  if (started) return;
  started = true;

  RegisterCratewrightResources();
  FltkForm::CatchTerminateRequests();
  // In front of the form's handlers, before a click can ask for a dialog.
  WatchEndSignals();
  InitSidModule();
  InitSidBassModule();
  // Without audio the packer runs all the same, silently.
  Audio().Init(44100);

  FltkForm form(std::string(kPackerTitle), kPackerClientWidth, kPackerClientHeight);
  if (auto icon = LoadProgramIcon(ProgramPath())) form.SetIcon(icon->rgba.data(), icon->width, icon->height);

  std::unique_ptr<Draw2D> canvasDraw;
  PackerPlatform platform;
  platform.form = &form;
  platform.askOpenFile = [&form](std::string_view filter) {
    const std::string folder = WorkingFolder();
    return form.AskOpenFile(filter, folder.empty() ? "." : folder);
  };
  platform.loadCover = [](const std::string& path) {
    return LoadImage(path, kImageMasked | kImageFiltered);
  };
  // Made on the first paint, once the canvas's context is current. Where GL
  // refuses its shaders the form goes on, with a canvas that stays black.
  platform.canvasDraw = [&canvasDraw]() -> Draw2D& {
    if (!canvasDraw) {
      std::string error;
      canvasDraw = CreateGLDraw2D(kCanvasWidth, kCanvasHeight, error);
      if (!error.empty()) std::fprintf(stderr, "Cratewright: the cover canvas stays empty: %s\n", error.c_str());
    }
    return *canvasDraw;
  };
  platform.createArchive = [](const GameEntry& entry, MessageSink& messages) {
    CreateGameArchive(entry, messages);
  };

  Packer packer(std::move(platform));
  packer.BuildForm();
  packer.RunEventLoop();
  EndProgram();
}

int PackerEntry() {
  static bool entered = false;
  if (entered) return 0;
  entered = true;
  PackerMain();
  return 0;
}

}  // namespace

int main() {
  // Archives go below "./games/" beside the program, never where it was started from.
  if (!EnterProgramFolder()) FatalError("Couldn't enter the program's folder");
  return PackerEntry();
}
