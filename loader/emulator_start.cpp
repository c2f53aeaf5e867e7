#include "loader/emulator_command.h"
#include "loader/game_actions.h"
#include "loader/temp_folder.h"

std::optional<EmulatorCommand> BuildEmulatorCommand(const LoaderState& state) {
  std::string ending;
  if (state.diskCount >= 2) {
    if (state.loadType == "d64") ending = " [1].d64";
    else if (state.loadType == "vsf") ending = ".vsf";
    else return std::nullopt;
  } else {
    ending = "." + state.loadType;
  }
  std::string image = state.gameName + ending;
  if (!StaysInTemp(image)) return std::nullopt;

  EmulatorCommand command;
  command.text = std::string(kEmulatorProgram) + " ";
  command.args.push_back(kEmulatorProgram);
  for (auto [value, option] : {std::pair{&state.trueDrive, "-truedrive"},
                               std::pair{&state.fullScreen, "-fullscreen"}}) {
    if (*value != "yes") continue;
    command.text += std::string(option) + " ";
    command.args.push_back(option);
  }
  command.text += "-autostart \"temp\\" + image + "\"";
  command.args.push_back("-autostart");
  command.args.push_back("temp/" + image);
  return command;
}

void StopTune(LoaderState& state) {
  if (!state.sidTune) return;
  state.sidTune->Stop();
  state.sidTune->Free();
}

void StartGame(LoaderState& state, LoaderPlatform& platform) {
  StopTune(state);
  std::optional<EmulatorCommand> command = BuildEmulatorCommand(state);
  // A refused single-disk name is reported like a multi-disk game's unsupported type.
  if (state.diskCount >= 2 || !command) platform.writeLine(state.loadType);
  platform.writeLine(command ? command->text : "");
  if (!command) return;
  // A file of that name in "./temp/" is an earlier game's: starting it would
  // start another game than the one shown.
  if (!state.missingEntry.empty()) {
    platform.writeErrorLine("Not started: the game archive has no entry \"" + state.missingEntry + "\"");
    return;
  }
  // Nothing is reported when the emulator does not start; the loader goes on.
  platform.startProgram(command->args);
}
