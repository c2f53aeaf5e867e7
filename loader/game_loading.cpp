#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "loader/game_actions.h"
#include "loader/tconfig.h"
#include "loader/temp_folder.h"
#include "platform/program_folder.h"
#include "platform/text_value.h"
#include "platform/zip_reader.h"

namespace {

// Settings, cover and tune are held in memory whole; nothing a game needs comes
// near this, and it keeps a ZIP bomb from taking all memory.
constexpr size_t kMaxEntryInMemory = 16 * 1024 * 1024;

constexpr std::string_view kGameCorrupt = "Game file is corrupt!";
constexpr std::string_view kTempWriteFailed = "Couldn't write temp file(s)";

[[noreturn]] void Fail(LoaderPlatform& platform, std::string_view message) {
  platform.fatalError(message);
  std::abort();  // the platform's fatal error does not come back
}

// Copies one entry into "./temp/" under the name asked for; false when
// nothing was written. With anyCase an entry of that name in other letter case
// is taken where none matches exactly. An entry the archive lacks writes
// nothing; one that cannot be read leaves no partial file behind for the
// emulator to start.
bool ExtractToTemp(ZipReader& archive, const std::string& name, LoaderPlatform& platform, bool anyCase) {
  if (!StaysInTemp(name)) return false;
  std::string path = std::string(kTempFolder) + name;
  ZipStatus status = archive.ExtractFileToDisk(name, path);
  if (status == ZipStatus::Missing && anyCase) status = archive.ExtractFileToDisk(name, path, false);
  switch (status) {
    case ZipStatus::Ok:
      return true;
    case ZipStatus::Missing:
      return false;
    case ZipStatus::OutputFailed:
      Fail(platform, kTempWriteFailed);
    default: {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      Fail(platform, kGameCorrupt);
    }
  }
}

void ReadSettings(LoaderState& state, const TConfig& config) {
  state.gameYear = IntegerValue(config.Get("year"));
  state.gameCompany = config.Get("company");
  state.gameCategory = config.Get("category");
  state.gameSubcategory = config.Get("subcategory");
  state.gameTrainer = config.Get("trainer");
  state.tuneSong = IntegerValue(config.Get("sid"));
  state.diskCount = IntegerValue(config.Get("disks"));
  state.loadType = LowerAscii(config.Get("load"));
  state.trueDrive = LowerAscii(config.Get("truedrive"));
  state.fullScreen = LowerAscii(config.Get("fullscreen"));
  if (!state.gameTrainer.empty()) state.gameTrainer = "+" + state.gameTrainer;
}

}  // namespace

std::shared_ptr<ZipReader> NewArchiveReader() { return std::make_shared<ZipReader>(); }

void LoadGame(LoaderState& state, LoaderPlatform& platform) {
  std::string chosen = platform.askOpenFile("", "zip", WorkingFolder());
  if (chosen.empty()) {
    // The game loaded before stays loaded and startable.
    state.fade = 1;
    platform.window->MoveMouse(state.screenWidth / 2, state.screenHeight / 2);
    return;
  }

  state.gameFile = chosen;
  size_t slash = chosen.rfind('/');
  state.gameDir = slash == std::string::npos ? std::string() : chosen.substr(0, slash + 1);
  state.gameName = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (state.gameName.ends_with(".zip")) state.gameName.resize(state.gameName.size() - 4);
  platform.writeLine("Path: " + state.gameDir);
  platform.writeLine("File: " + state.gameName);
  platform.writeLine(state.gameDir + state.gameName);

  ZipReader& archive = *state.archiveReader;
  if (!archive.OpenZip(chosen)) Fail(platform, kGameCorrupt);

  // Without its settings it is no game archive.
  ZipEntryData settings = archive.ExtractFile(state.gameName + ".ini", false, kMaxEntryInMemory);
  if (settings.status != ZipStatus::Ok) Fail(platform, kGameCorrupt);
  state.gameConfig = std::make_shared<TConfig>(state.configMap);
  std::istringstream settingsStream(std::string(settings.bytes.begin(), settings.bytes.end()));
  state.gameConfig->Load(settingsStream);
  ReadSettings(state, *state.gameConfig);

  ZipEntryData cover = archive.ExtractFile(state.gameName + ".png", false, kMaxEntryInMemory);
  // Unfiltered, so the cover shows hard pixels at three times its size.
  state.coverImage = cover.status == ZipStatus::Ok ? LoadImageFromMemory(cover.bytes, 0) : nullptr;

  ZipEntryData tune = archive.ExtractFile(state.gameName + ".sid", false, kMaxEntryInMemory);
  std::istringstream tuneStream(std::string(tune.bytes.begin(), tune.bytes.end()));
  state.sidTune = platform.loadTune(tune.status == ZipStatus::Ok ? TuneSource(&tuneStream)
                                                                 : TuneSource(std::monostate()));
  if (!state.sidTune) state.sidTune = platform.loadTune(std::string(kBuiltInTune));

  state.missingEntry.clear();
  auto extract = [&](const std::string& name, bool anyCase) {
    if (!ExtractToTemp(archive, name, platform, anyCase) && state.missingEntry.empty()) {
      state.missingEntry = name;
    }
  };
  if (state.diskCount >= 2) {
    // A disk numbered above the archive's entry count cannot be among its
    // entries; stopping there keeps a huge "disks" value from hanging the loader.
    // The settings take one entry, so a disk the archive lacks is still found.
    const int64_t lastDisk = std::min<int64_t>(state.diskCount, archive.EntryNames().size());
    for (int64_t i = 1; i <= lastDisk; ++i) {
      std::string disk = state.gameName + " [" + std::to_string(i) + "].d64";
      platform.writeLine(disk);
      extract(disk, false);
    }
    if (state.loadType == "vsf") extract(state.gameName + ".vsf", false);
  } else {
    // Cratewright keeps a single disk's extension as the file had it
    // ("Foo.D64") while the load type is lower case: the image is extracted
    // under the name the emulator is started on, whatever case its entry has.
    extract(state.gameName + "." + state.loadType, true);
  }

  if (state.sidTune) {
    state.sidTune->SetVolume(0.4f);
    if (state.musicOn == 1) state.sidTune->Play(state.tuneSong);
  }
  platform.window->MoveMouse(state.screenWidth / 2, state.screenHeight / 2);
}
