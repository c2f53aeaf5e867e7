#pragma once
// Drives real programs on the test's own X server as a user would: xdotool
// for the pointer and keys, screenshots for pixels, polling with deadlines.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// Runs a shell command of the test's own making; its standard output.
std::string Capture(const std::string& command);
// Single-quoted for the shell.
std::string Quoted(const std::string& text);

// Polls every 50 ms until the condition holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 60s);

// Visible windows whose name matches the regular expression, oldest first.
std::vector<std::string> FindWindows(const std::string& nameRegex);
// The first such window, waited for; empty when none shows up in time.
std::string WaitForWindow(const std::string& nameRegex, std::chrono::milliseconds deadline = 60s);
bool WaitForNoWindow(const std::string& nameRegex, std::chrono::milliseconds deadline = 60s);

struct Point {
  int x = 0;
  int y = 0;
};
// Where the window's client area lies on the screen, and its size.
Point WindowOrigin(const std::string& window);
Point WindowSize(const std::string& window);
Point ScreenSize();

void Focus(const std::string& window);
void ClickAt(Point screen);
void TypeText(const std::string& text);
void Keys(const std::string& keys);  // xdotool key names, blank-separated
// Asks the window to close as the close box does (WM_DELETE_WINDOW).
void RequestClose(const std::string& window);

struct Rgb {
  int r = -1, g = -1, b = -1;
  bool operator==(const Rgb&) const = default;
};
// One screen pixel, from a screenshot of the root window.
Rgb PixelAt(Point screen);
// The darkest and the brightest grey level (0..255) inside a screen rectangle.
int DarkestIn(Point screen, int width, int height);
int BrightestIn(Point screen, int width, int height);

// Chooses a file in the open-file dialog that has just been asked for.
bool ChooseInFileDialog(const std::string& dialogName, const std::filesystem::path& file);
// Gives the open dialog the keyboard, types the file's full path into its
// location field and presses Return until the dialog is gone: GTK's field may
// take a Return for its name completion, and a person presses again.
bool TypePathIntoFileDialog(const std::string& dialog, const std::filesystem::path& file);

// A person's hand (desktop.py, shared with the Python tests): "click X Y"
// comes in from outside and presses 80 ms, "pick-first-file DIALOG",
// "click-ok BOX", "check-owned DIALOG OWNER [always-on-top]",
// "click-owner DIALOG OWNER X Y" (the dialog stays on top), "prepare-home
// HOME" (the person's desktop settings). True on success.
bool Hand(const std::string& arguments);

// A child process with its own environment additions and output file.
class ChildProgram {
 public:
  ChildProgram(const std::filesystem::path& program, const std::vector<std::string>& environment,
               const std::filesystem::path& output);
  ~ChildProgram();  // a child still running goes down with its process group (SIGKILL)
  // Waits for the child to end; its exit code, or -1000 on a deadline or signal.
  int WaitForExit(std::chrono::milliseconds deadline = 60s);
  bool Running();
  void Signal(int signal);

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};
