#pragma once
// Corvinel's process-wide state and the platform services its logic calls.
// The logic reaches the platform only through LoaderPlatform, so tests drive
// it with fakes of the window, clock, message box and tune player.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/draw2d.h"
#include "platform/fatal_error.h"
#include "platform/game_window.h"
#include "platform/image.h"
#include "platform/image_font.h"
#include "platform/launcher.h"
#include "tuneplayer/tsid.h"

class TConfig;    // the settings reader of a loaded game
class ZipReader;  // the one archive reader

inline constexpr std::string_view kAppTitle = "Corvinel";
inline constexpr std::string_view kBuiltInTune = "incbin::Remark_Music.sid";

struct LoaderState {
  // The last loaded game's settings: each load empties it first, an unload keeps it.
  std::map<std::string, std::string> configMap;
  int32_t screenWidth = 960;
  int32_t screenHeight = 768;
  int32_t computerModel = 1;  // 0 first C64, 1 later C64, 2 Amiga 500 (F1)
  int32_t joystickModel = 0;  // 0 Competition Pro, 1 Quickshot (F3)
  int32_t floppyModel = 0;    // 0 5.25", 1 3.5" (F2)
  int32_t musicOn = 1;        // F4
  float swingPhase = 0;       // degrees
  float colourPhase = 36000;  // hundredths of a degree
  std::string gameFile;       // empty: nothing to start
  std::string gameDir;
  std::string gameName;
  std::shared_ptr<TConfig> gameConfig;
  int32_t gameYear = 0;
  std::string gameCompany;
  std::string gameCategory;
  std::string gameSubcategory;
  std::string gameTrainer;  // "+" in front when not empty
  int32_t tuneSong = 0;     // 0-based
  int32_t diskCount = 0;
  std::shared_ptr<Image> coverImage;
  std::string loadType;  // lower case
  // The first image or snapshot the last load looked for and its archive
  // lacked; empty when it extracted all of them. A file of that name in
  // "./temp/" would be an earlier game's, so the game is not started.
  std::string missingEntry;
  std::shared_ptr<TSID> sidTune;
  std::string trueDrive;   // lower case
  std::string fullScreen;  // lower case
  int32_t fadeTimer = 0;   // set to the clock at start-up
  float fade = 0;          // 0 black .. 1 full brightness
  int32_t blinkTimer = 0;  // set to the clock at start-up
  int32_t cursorOn = 0;
  std::shared_ptr<ZipReader> archiveReader;
  std::shared_ptr<ImageFont> screenFont;
  std::shared_ptr<Image> floppy3Image;
  std::shared_ptr<Image> floppy5Image;
  std::shared_ptr<Image> competitionProImage;
  std::shared_ptr<Image> quickshotImage;
  std::shared_ptr<Image> c64BackgroundImage;
  std::shared_ptr<Image> c64FirstImage;
  std::shared_ptr<Image> c64LaterImage;
  std::shared_ptr<Image> amiga500Image;
  std::shared_ptr<Image> rasterBarImage;
  int32_t overStart = 0;  // pointer over the start area in this frame
  int32_t overLoad = 0;   // pointer over the load area in this frame
};

struct LoaderPlatform {
  GameWindow* window = nullptr;
  Draw2D* draw = nullptr;
  Clock* clock = nullptr;
  // A modal information box captioned with the given title; returns once closed.
  std::function<void(std::string_view caption, std::string_view text)> showMessage;
  // TSID::Load in the program; a fake player in tests.
  std::function<std::shared_ptr<TSID>(const TuneSource&)> loadTune;
  // The open-file dialog (title, filter, start folder): a full path, or empty when cancelled.
  std::function<std::string(const std::string&, std::string_view, const std::string&)> askOpenFile;
  std::function<void(std::string_view)> writeLine = WriteLine;
  // A line on standard error, for what the user should know but need not answer.
  std::function<void(std::string_view)> writeErrorLine = [](std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  };
  // Ends the process; the loader never goes on after it.
  std::function<void(std::string_view)> fatalError = FatalError;
  // Starts a program from its argument vector without waiting for it.
  std::function<bool(const std::vector<std::string>&)> startProgram = StartProgram;
};
