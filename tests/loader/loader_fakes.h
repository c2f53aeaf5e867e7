#pragma once
// Fakes of the window, clock and tune player for driving the frame loop.
#include <set>
#include <string>
#include <vector>

#include "loader/loader_state.h"
#include "recording_draw.h"

// Input is staged for the next frame; queries consume it like the real window.
class FakeWindow final : public GameWindow {
 public:
  bool closeRequested = false;
  std::set<int> keyHits;
  std::set<int> buttonHits;
  int x = 0, y = 0;
  int flushes = 0;
  int presents = 0;

  bool CloseRequested() override { return closeRequested; }
  bool KeyHit(int key) override { return keyHits.erase(key) > 0; }
  int MouseX() override { return x; }
  int MouseY() override { return y; }
  bool MouseHit(int button) override { return buttonHits.erase(button) > 0; }
  void FlushMouse() override {
    ++flushes;
    buttonHits.clear();
  }
  void MoveMouse(int newX, int newY) override { x = newX, y = newY; }
  void SetIcon(const Image&) override {}
  void Present() override { ++presents; }
};

class FakeClock final : public Clock {
 public:
  int32_t now = 1000;
  int32_t Millisecs() override { return now; }
};

// Records the player calls in order, e.g. "SetVolume 0.4", "Play 0", "Stop".
class FakeTune final : public TSID {
 public:
  explicit FakeTune(std::vector<std::string>* calls) : calls_(calls) {}
  void doInit() override {}
  void doLoad() override {}
  void Stop() override { calls_->push_back("Stop"); }
  void Play(int32_t song) override { calls_->push_back("Play " + std::to_string(song)); }
  void Pause() override { calls_->push_back("Pause"); }
  void SetVolume(float volume) override {
    calls_->push_back("SetVolume " + std::to_string(static_cast<int>(volume * 10)) + "/10");
  }
  void Free() override {}

 private:
  std::vector<std::string>* calls_;
};

struct LoaderFakes {
  FakeWindow window;
  RecordingDraw draw;
  FakeClock clock;
  std::vector<std::string> tuneCalls;  // "Load <source>" and the player calls
  std::vector<std::string> messages;   // "<caption>: <text>"
  std::shared_ptr<TSID> tune = std::make_shared<FakeTune>(&tuneCalls);
  bool tuneReadable = true;

  LoaderPlatform Platform() {
    LoaderPlatform platform;
    platform.window = &window;
    platform.draw = &draw;
    platform.clock = &clock;
    platform.showMessage = [this](std::string_view caption, std::string_view text) {
      messages.push_back(std::string(caption) + ": " + std::string(text));
    };
    platform.loadTune = [this](const TuneSource& source) -> std::shared_ptr<TSID> {
      tuneCalls.push_back("Load " + std::get<std::string>(source));
      return tuneReadable ? tune : nullptr;
    };
    // No real dialog, stdout or emulator in tests: the dialog is cancelled.
    platform.askOpenFile = [](const std::string&, std::string_view, const std::string&) {
      return std::string();
    };
    platform.writeLine = [](std::string_view) {};
    platform.startProgram = [](const std::vector<std::string>&) { return true; };
    return platform;
  }
};
