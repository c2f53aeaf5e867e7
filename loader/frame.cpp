#include "loader/frame.h"

#include "loader/game_actions.h"
#include "loader/screen.h"

int32_t PointInRect(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return x0 <= x && x < x1 && y0 <= y && y < y1 ? 1 : 0;
}

// The window keeps no movement deltas, so dropping pending input is all.
void ResetMouseState(GameWindow& window) { window.FlushMouse(); }

void LoadBuiltInTune(LoaderState& state, LoaderPlatform& platform) {
  state.sidTune = platform.loadTune(std::string(kBuiltInTune));
  if (!state.sidTune) return;
  state.sidTune->SetVolume(0.4f);
  if (state.musicOn == 1) state.sidTune->Play(0);
}

void UnloadGame(LoaderState& state, LoaderPlatform& platform) {
  state.gameFile.clear();
  state.gameName.clear();
  state.gameCompany.clear();
  state.gameCategory.clear();
  state.gameSubcategory.clear();
  state.gameTrainer.clear();
  state.coverImage = nullptr;
  state.fade = 0;
  LoadBuiltInTune(state, platform);
}

bool RunFrame(LoaderState& state, LoaderPlatform& platform) {
  GameWindow& window = *platform.window;
  if (window.CloseRequested()) return false;
  if (window.KeyHit(kKeyEscape)) return false;
  const int mx = window.MouseX();
  const int my = window.MouseY();

  if (window.KeyHit(kKeyF1)) {
    state.computerModel += 1;
    if (state.computerModel > 2) state.computerModel = 0;
  }
  if (window.KeyHit(kKeyF2)) state.floppyModel = 1 - state.floppyModel;
  if (window.KeyHit(kKeyF3)) state.joystickModel = 1 - state.joystickModel;
  if (window.KeyHit(kKeyF4)) {
    state.musicOn = 1 - state.musicOn;
    if (state.sidTune) {
      if (state.musicOn == 0) state.sidTune->Stop();
      else state.sidTune->Play(state.tuneSong);
    }
  }
  if (window.MouseHit(kMouseRight)) UnloadGame(state, platform);

  // The hot areas lie a few pixels off the button pictures.
  state.overLoad = PointInRect(mx, my, 32, 640, 132, 740);
  state.overStart = PointInRect(mx, my, state.screenWidth - 135, 640, state.screenWidth - 32, 740);
  // The left button is asked about only over an area, so a click elsewhere
  // is dropped below and never acts in a later frame.
  if (state.overLoad == 1 && window.MouseHit(kMouseLeft)) {
    ResetMouseState(window);
    state.fade = 0;
    LoadGame(state, platform);
  }
  if (state.overStart == 1 && window.MouseHit(kMouseLeft)) {
    ResetMouseState(window);
    if (!state.gameFile.empty()) StartGame(state, platform);
    else platform.showMessage(kAppTitle, "Please load a game first!");
  }

  DrawScreen(state, *platform.draw, platform.clock->Millisecs());
  window.FlushMouse();
  window.Present();
  return true;
}
