#include "platform/launcher.h"

#include "platform/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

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

void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

// A scratch folder put in front of PATH, and a working directory of its own.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / ("launcher_test_" + std::to_string(getpid()));
    fs::create_directories(scratch_ / "bin");
    fs::create_directories(scratch_ / "work");
    oldPath_ = std::getenv("PATH");
    setenv("PATH", ((scratch_ / "bin").string() + ":" + oldPath_).c_str(), 1);
    oldWorking_ = fs::current_path();
    fs::current_path(scratch_ / "work");
    name_ = "launcher_probe_" + std::to_string(getpid());
  }
  void TearDown() override {
    fs::current_path(oldWorking_);
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove(fs::path(ProgramPath()).parent_path() / name_);
    fs::remove_all(scratch_);
  }

  // Records who ran, its working directory and each argument on a line.
  std::string Recorder(const std::string& who) {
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
  ASSERT_TRUE(StartProgram({name_, "-autostart", "temp/Two Words \"Quoted\";$(id).d64", ""}));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(scratch_ / "out"); }));
  EXPECT_EQ(ReadFile(scratch_ / "out"),
            "path\n" + (scratch_ / "work").string() +
                "\n-autostart\ntemp/Two Words \"Quoted\";$(id).d64\n\n");
}

TEST_F(LauncherTest, PrefersTheProgramBesideTheRunningExecutable) {
  WriteScript(scratch_ / "bin" / name_, Recorder("path"));
  WriteScript(fs::path(ProgramPath()).parent_path() / name_, Recorder("beside"));
  ASSERT_TRUE(StartProgram({name_}));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(scratch_ / "out"); }));
  EXPECT_EQ(ReadFile(scratch_ / "out").substr(0, 7), "beside\n");
}

TEST_F(LauncherTest, ReturnsAtOnceAndReapsTheChild) {
  fs::path go = scratch_ / "go";
  WriteScript(scratch_ / "bin" / name_,
              "echo $$ > " + (scratch_ / "pid.tmp").string() + "; mv " + (scratch_ / "pid.tmp").string() +
                  " " + (scratch_ / "pid").string() + "\n" + "while [ ! -e " + go.string() +
                  " ]; do sleep 0.01; done\n");
  ASSERT_TRUE(StartProgram({name_}));  // returns while the child still waits for "go"
  ASSERT_TRUE(WaitFor([&] { return fs::exists(scratch_ / "pid"); }));
  fs::path proc = "/proc/" + std::to_string(std::stoi(ReadFile(scratch_ / "pid")));
  EXPECT_TRUE(fs::exists(proc));
  std::ofstream(go).put('1');
  // A zombie keeps its /proc entry until it is waited for.
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(proc); }));
}

TEST_F(LauncherTest, ReportsAProgramThatCannotStart) {
  EXPECT_FALSE(StartProgram({name_ + "_missing"}));
  EXPECT_FALSE(StartProgram({}));
  std::ofstream(scratch_ / "bin" / name_) << "not executable";
  EXPECT_FALSE(StartProgram({name_}));
}

}  // namespace
