/*
 * Finds the executable through the /proc/self/exe link on Linux. EnterProgramFolder changes into
 * that file's parent folder, and WorkingFolder reports the current one.
 */
#include "platform/program_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

std::string ProgramPath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

bool EnterProgramFolder() {
  const std::string path = ProgramPath();
  if (path.empty()) return false;
  return chdir(std::filesystem::path(path).parent_path().c_str()) == 0;
}

std::string WorkingFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}
