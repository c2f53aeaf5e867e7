// Arbitrary bytes as the chosen game archive, through LoadGame: opening the
// archive, reading its settings and extracting into "./temp/". Anything
// written beside "temp", or above the scratch folder, is a failure.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "loader/game_actions.h"
#include "tests/loader/loader_fakes.h"

namespace fs = std::filesystem;

namespace {

struct FatalCalled {};

// Folders above the working one, each of which must hold only the next, so an
// escape a few levels up is seen.
constexpr int kGuardLevels = 4;

fs::path base;
fs::path scratch;

void Check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "written outside ./temp/: %s\n", what.c_str());
  std::abort();
}

void SetUpScratch() {
  std::string folder = (fs::temp_directory_path() / "archive_fuzz_XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  base = folder;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(base, ignored);
  });
  scratch = base;
  for (int i = 0; i < kGuardLevels; ++i) scratch /= "level";
  fs::create_directories(scratch);
  fs::current_path(scratch);
}

void CheckNothingEscaped() {
  fs::path level = scratch;
  for (int i = 0; i < kGuardLevels; ++i) {
    fs::path parent = level.parent_path();
    for (const auto& entry : fs::directory_iterator(parent)) Check(entry.path() == level, entry.path());
    level = parent;
  }
  for (const auto& entry : fs::directory_iterator(scratch)) {
    std::string name = entry.path().filename();
    Check(name == "game.zip" || (name == "temp" && entry.is_directory()), entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (scratch.empty()) SetUpScratch();
  std::ofstream(scratch / "game.zip", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  LoaderState state;
  state.archiveReader = NewArchiveReader();
  FakeWindow window;
  LoaderPlatform platform;
  platform.window = &window;
  platform.askOpenFile = [](const std::string&, std::string_view, const std::string&) {
    return (scratch / "game.zip").string();
  };
  platform.writeLine = [](std::string_view) {};
  platform.fatalError = [](std::string_view) { throw FatalCalled{}; };
  platform.startProgram = [](const std::vector<std::string>&) { return false; };
  platform.loadTune = [](const TuneSource&) { return std::shared_ptr<TSID>(); };
  try {
    LoadGame(state, platform);
  } catch (const FatalCalled&) {
  }

  CheckNothingEscaped();
  std::error_code ignored;
  fs::remove_all(scratch / "temp", ignored);
  return 0;
}
