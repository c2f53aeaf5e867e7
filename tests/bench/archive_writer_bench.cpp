// One press of "Create Game Archive" for a two-disk game with snapshot,
// cover and tune.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "packer/archive_writer.h"

namespace fs = std::filesystem;

namespace {

struct IgnoredMessages : MessageSink {
  void ShowMessage(const std::string&) override {}
};

// Half noise, half runs of one byte, roughly what disk images and snapshots hold.
void WriteSample(const fs::path& path, size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = (i / 256) % 2 ? static_cast<char>(random()) : static_cast<char>(i / 4096);
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

void BM_CreateGameArchive(benchmark::State& state) {
  std::string folder = (fs::temp_directory_path() / "corvinel-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  WriteSample("side1.d64", 174848, 1);
  WriteSample("side2.d64", 174848, 2);
  WriteSample("game.vsf", 100 * 1024, 3);
  WriteSample("cover.png", 20 * 1024, 4);
  WriteSample("tune.sid", 4 * 1024, 5);

  GameEntry entry;
  entry.title = "Bench";
  entry.category = "Arcade";
  entry.subcategory = "Platformer";
  entry.disks = std::string("2");  // built, not assigned: GCC 12 at -O3 warns falsely on a one-character literal
  entry.diskPaths = {fs::absolute("side1.d64").string(), fs::absolute("side2.d64").string()};
  entry.snapshotPath = fs::absolute("game.vsf").string();
  entry.coverPath = fs::absolute("cover.png").string();
  entry.sidPath = fs::absolute("tune.sid").string();
  IgnoredMessages messages;
  for (auto _ : state) CreateGameArchive(entry, messages);

  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_CreateGameArchive)->Unit(benchmark::kMillisecond);

}  // namespace

