/*
 * Tests StartProgram by writing small shell scripts that stand in for the program, either in a
 * scratch folder on PATH or beside the running executable (ProgramPath()). Each script writes its
 * findings to a ".tmp" file and renames it into place, so polling with WaitFor never reads a
 * half-written result. The fixture puts the scratch bin folder first on PATH and changes into a
 * scratch work folder, and TearDown restores both. The tests cover verbatim arguments, lookup
 * order, returning without waiting, reaping, which descriptors the child inherits, and how
 * failures are reported.
 */
#include "platform/launcher.h"

#include "platform/program_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Polls every 5 ms until the condition holds, and gives up after 20 seconds by returning false, so
// an ASSERT fails instead of hanging the run.
bool WaitFor(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The ofstream temporary is flushed and closed at the end of its statement, before the owner gets
// read, write and execute rights.
void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

// A scratch folder put in front of PATH, and a working directory of its own.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID in the folder and program names keeps test processes running at the same time
    // from sharing files.
    scratch_ = fs::temp_directory_path() / ("launcher_test_" + std::to_string(getpid()));
    fs::create_directories(scratch_ / "bin");
    fs::create_directories(scratch_ / "work");
    oldPath_ = std::getenv("PATH");
    // Puts the scratch bin folder ahead of the saved PATH, so a PATH search finds a script named
    // name_ there first.
    setenv("PATH", ((scratch_ / "bin").string() + ":" + oldPath_).c_str(), 1);
    oldWorking_ = fs::current_path();
    fs::current_path(scratch_ / "work");
    name_ = "launcher_probe_" + std::to_string(getpid());
  }
  void TearDown() override {
    fs::current_path(oldWorking_);
    setenv("PATH", oldPath_.c_str(), 1);
    // Removes the copy that PrefersTheProgramBesideTheRunningExecutable writes next to the test
    // binary. In the other tests it does not exist, and remove then just returns false.
    fs::remove(fs::path(ProgramPath()).parent_path() / name_);
    fs::remove_all(scratch_);
  }

  // Records who ran, its working directory and each argument on a line.
  std::string Recorder(const std::string& who) {
    // printf '%s\n' writes each argument on its own line, so an empty argument becomes an empty
    // line. Writing to out.tmp and then using mv makes "out" appear only when it is complete.
    return "out=" + (scratch_ / "out").string() + "\n" +
           "{ echo " + who + "; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.tmp\"\n" +
           "mv \"$out.tmp\" \"$out\"\n";
  }

  fs::path scratch_;
  std::string oldPath_;
  fs::path oldWorking_;
  std::string name_;
};

TEST_F(LauncherTest, PassesEachArgumentUnchangedAndKeepsTheWorkingDirectory) {
  WriteScript(scratch_ / "bin" / name_, Recorder("path"));
  // Spaces, quotes, a semicolon and $(id) would be split or run by a shell, so they must arrive
  // exactly as given. The empty last argument shows up as the final empty line, which is why the
  // expected text ends in "\n\n".
  ASSERT_TRUE(StartProgram({name_, "-autostart", "temp/Two Words \"Quoted\";$(id).d64", ""}));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(scratch_ / "out"); }));
  EXPECT_EQ(ReadFile(scratch_ / "out"),
            "path\n" + (scratch_ / "work").string() +
                "\n-autostart\ntemp/Two Words \"Quoted\";$(id).d64\n\n");
}

TEST_F(LauncherTest, PrefersTheProgramBesideTheRunningExecutable) {
  WriteScript(scratch_ / "bin" / name_, Recorder("path"));
  // Writes one copy on PATH and one in the test executable's own folder. The output must start
  // with "beside" (7 bytes with its newline) to show the second copy won.
  WriteScript(fs::path(ProgramPath()).parent_path() / name_, Recorder("beside"));
  ASSERT_TRUE(StartProgram({name_}));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(scratch_ / "out"); }));
  EXPECT_EQ(ReadFile(scratch_ / "out").substr(0, 7), "beside\n");
}

TEST_F(LauncherTest, ReturnsAtOnceAndReapsTheChild) {
  fs::path go = scratch_ / "go";
  // The script writes its own PID ($$) through a rename, then loops until the "go" file exists.
  WriteScript(scratch_ / "bin" / name_,
              "echo $$ > " + (scratch_ / "pid.tmp").string() + "; mv " + (scratch_ / "pid.tmp").string() +
                  " " + (scratch_ / "pid").string() + "\n" + "while [ ! -e " + go.string() +
                  " ]; do sleep 0.01; done\n");
  ASSERT_TRUE(StartProgram({name_}));  // returns while the child still waits for "go"
  ASSERT_TRUE(WaitFor([&] { return fs::exists(scratch_ / "pid"); }));
  // A /proc/<pid> entry exists while the child runs, and while it is a zombie that has not been
  // waited for.
  fs::path proc = "/proc/" + std::to_string(std::stoi(ReadFile(scratch_ / "pid")));
  EXPECT_TRUE(fs::exists(proc));
  // Creating "go" lets the script end. Its /proc entry can then vanish only once the launcher's
  // side has reaped it.
  std::ofstream(go).put('1');
  // A zombie keeps its /proc entry until it is waited for.
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(proc); }));
}

TEST_F(LauncherTest, TheChildGetsOnlyTheStandardStreams) {
  // Files of ours, inheritable as the loader's archive and audio file are.
  const fs::path marker = scratch_ / "open-file";
  std::ofstream(marker) << "ours";
  // Opens one low descriptor, a copy at 300 or above (F_DUPFD), and both ends of a pipe. None of
  // these may reach the child.
  const int low = open(marker.c_str(), O_RDONLY);
  ASSERT_GE(low, 0);
  const int high = fcntl(low, F_DUPFD, 300);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  struct stat pipeInfo;
  ASSERT_EQ(fstat(pipeEnds[0], &pipeInfo), 0);
  // ls -l shows a pipe as "pipe:[inode]". Both ends of one pipe share an inode, so this one string
  // matches either end.
  const std::string ourPipe = "pipe:[" + std::to_string(pipeInfo.st_ino) + "]";
  // The stand-in emulator lists its own descriptors, with what each refers to.
  WriteScript(scratch_ / "bin" / name_, "out=" + (scratch_ / "fds").string() + "\n" +
                                            "ls -l /proc/$$/fd > \"$out.tmp\"\n" +
                                            "mv \"$out.tmp\" \"$out\"\n");
  ASSERT_TRUE(StartProgram({name_}));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(scratch_ / "fds"); }));
  // The descriptors are closed only after the child has finished listing its own.
  for (int fd : {low, high, pipeEnds[0], pipeEnds[1]}) close(fd);

  // "... 3 -> /path": the shell keeps descriptors of its own from 10 up (the
  // script among them), so below 10 only the standard streams may stand.
  std::istringstream lines(ReadFile(scratch_ / "fds"));
  std::vector<int> below10;
  for (std::string line; std::getline(lines, line);) {
    const size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    SCOPED_TRACE(line);
    // The descriptor number is the last space-separated field before " -> ".
    const int fd = std::stoi(line.substr(line.rfind(' ', arrow - 1) + 1));
    if (fd < 10) below10.push_back(fd);
    const std::string target = line.substr(arrow + 4);
    EXPECT_NE(target, marker.string());
    EXPECT_NE(target, ourPipe);
  }
  std::sort(below10.begin(), below10.end());
  // Among the descriptors below 10, exactly 0, 1 and 2 may be present.
  EXPECT_EQ(below10, (std::vector<int>{0, 1, 2}));
}

TEST_F(LauncherTest, ReportsAProgramThatCannotStart) {
  // Three cases must fail: an unknown name, an empty argument list, and a file created by a plain
  // ofstream, which lacks the execute rights that WriteScript grants.
  EXPECT_FALSE(StartProgram({name_ + "_missing"}));
  EXPECT_FALSE(StartProgram({}));
  std::ofstream(scratch_ / "bin" / name_) << "not executable";
  EXPECT_FALSE(StartProgram({name_}));
}

}  // namespace
