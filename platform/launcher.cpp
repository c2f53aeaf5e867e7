#include "platform/launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "platform/program_folder.h"

extern char** environ;

bool StartProgram(const std::vector<std::string>& args) {
  if (args.empty() || args[0].empty()) return false;
  std::string program = args[0];
  bool searchPath = false;
  if (program.find('/') == std::string::npos) {
    std::string beside = (std::filesystem::path(ProgramPath()).parent_path() / program).string();
    if (access(beside.c_str(), X_OK) == 0) program = beside;
    else searchPath = true;
  }

  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // Only the command line passes: the child gets the standard streams and
  // none of our open files (the archive, the audio output, /proc handles).
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  pid_t pid = 0;
  int rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (rc == 0) {
    rc = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                    : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  // Only this thread waits for this child, so no other waitpid of the process is disturbed.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
