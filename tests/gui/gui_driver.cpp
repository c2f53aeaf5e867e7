/*
 * Drives a test's X session by running xdotool, ImageMagick's import, xwininfo and a Python helper
 * through Capture, and by opening short-lived Xlib connections for coordinates and close requests.
 * Windows pass between calls as the decimal id strings xdotool prints, which the Xlib calls parse
 * with stoul. Every wait is built on WaitUntil's polling, including the window, dialog and
 * child-process waits. ChildProgram spawns a program in its own process group with a merged
 * environment and one output file, and reaps it lazily through Running, which keeps the exit
 * status that WaitForExit then reports.
 */
#include "gui_driver.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

std::string Capture(const std::string& command) {
  std::string output;
  // Error output is discarded and the exit status is never looked at, so a failing command yields
  // only what it printed on standard output, often nothing.
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  pclose(pipe);
  return output;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Each embedded single quote becomes '\'' (close the quote, an escaped quote, reopen), so it's
  // becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    // The condition runs before the clock is read, so it is tried at least once even with a zero
    // deadline, and once more after the last sleep crosses the deadline.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
}

std::vector<std::string> FindWindows(const std::string& nameRegex) {
  // xdotool prints one decimal window id per line; blank lines are dropped.
  std::istringstream lines(Capture("xdotool search --onlyvisible --name " + Quoted(nameRegex)));
  std::vector<std::string> windows;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) windows.push_back(line);
  }
  return windows;
}

std::string WaitForWindow(const std::string& nameRegex, std::chrono::milliseconds deadline) {
  // Stays empty when the deadline passes, since it is set only on a match.
  std::string found;
  WaitUntil(
      [&] {
        auto windows = FindWindows(nameRegex);
        if (windows.empty()) return false;
        // Of several matches, the first line of xdotool's output is taken.
        found = windows.front();
        return true;
      },
      deadline);
  return found;
}

bool WaitForNoWindow(const std::string& nameRegex, std::chrono::milliseconds deadline) {
  return WaitUntil([&] { return FindWindows(nameRegex).empty(); }, deadline);
}

namespace {
// Two fields of xdotool's "--shell" output.
Point ShellPair(const std::string& output, const std::string& first, const std::string& second) {
  std::istringstream lines(output);
  Point pair;
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 tests that the line starts with the field name and '='; for the line
    // WIDTH=640 the field gets 640. A field that never appears keeps 0.
    if (line.rfind(first + "=", 0) == 0) pair.x = std::stoi(line.substr(first.size() + 1));
    if (line.rfind(second + "=", 0) == 0) pair.y = std::stoi(line.substr(second.size() + 1));
  }
  return pair;
}
}  // namespace

Point WindowOrigin(const std::string& window) {
  // xdotool's own answer counts a window manager's frame twice.
  Point origin;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return origin;
  Window child;
  // Maps the window's own (0,0) into root coordinates, giving the client area's top-left on
  // screen; without a display the result stays (0,0).
  XTranslateCoordinates(display, std::stoul(window), DefaultRootWindow(display), 0, 0, &origin.x,
                        &origin.y, &child);
  XCloseDisplay(display);
  return origin;
}

Point WindowSize(const std::string& window) {
  return ShellPair(Capture("xdotool getwindowgeometry --shell " + window), "WIDTH", "HEIGHT");
}

Point ScreenSize() {
  return ShellPair(Capture("xdotool getdisplaygeometry --shell"), "WIDTH", "HEIGHT");
}

// --sync makes xdotool wait until the focus change has taken effect.
void Focus(const std::string& window) { Capture("xdotool windowfocus --sync " + window); }

void ClickAt(Point screen) {
  // --sync waits for the pointer to arrive before button 1 is clicked there.
  Capture("xdotool mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y) +
          " click 1");
}

// Quoting keeps the whole text one argument; keystrokes are 20 ms apart.
void TypeText(const std::string& text) { Capture("xdotool type --delay 20 " + Quoted(text)); }

// Left unquoted so blank-separated key names reach xdotool as separate arguments.
void Keys(const std::string& keys) { Capture("xdotool key --delay 20 " + keys); }

void RequestClose(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XEvent event{};
  // A WM_PROTOCOLS client message whose first data word is WM_DELETE_WINDOW is the standard close
  // request; the program itself decides whether to close.
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  // Pushes the queued event out before the connection is closed.
  XFlush(display);
  XCloseDisplay(display);
}

Rgb PixelAt(Point screen) {
  // Crops one pixel of a root-window screenshot at 8 bits per channel and prints it in
  // ImageMagick's text format on standard output.
  const std::string text = Capture("import -window root -crop 1x1+" + std::to_string(screen.x) +
                                   "+" + std::to_string(screen.y) + " -depth 8 txt:-");
  // Past the "# ImageMagick" header: the pixel's line reads "0,0: (r,g,b)  #RRGGBB".
  const size_t hash = text.find('#', text.find("0,0:"));
  Rgb pixel;
  // Without six characters after the '#' every channel stays -1; with #FF8000 the pixel becomes r
  // 255, g 128, b 0.
  if (hash == std::string::npos || hash + 7 > text.size()) return pixel;
  const unsigned long value = std::stoul(text.substr(hash + 1, 6), nullptr, 16);
  pixel.r = static_cast<int>(value >> 16 & 0xFF);
  pixel.g = static_cast<int>(value >> 8 & 0xFF);
  pixel.b = static_cast<int>(value & 0xFF);
  return pixel;
}

namespace {
int GreyLevelIn(Point screen, int width, int height, const char* statistic) {
  // The fx expression scales the grey image's minima or maxima (0..1) to 0..255, rounding to
  // nearest: 0.5 gives int(127.5+0.5) = 128. Empty output gives -1.
  const std::string text = Capture(
      "import -window root -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" +
      std::to_string(screen.x) + "+" + std::to_string(screen.y) +
      " -colorspace Gray -format '%[fx:int(255*" + statistic + "+0.5)]' info:");
  return text.empty() ? -1 : std::stoi(text);
}
}  // namespace

int DarkestIn(Point screen, int width, int height) {
  return GreyLevelIn(screen, width, height, "minima");
}

int BrightestIn(Point screen, int width, int height) {
  return GreyLevelIn(screen, width, height, "maxima");
}

bool ChooseInFileDialog(const std::string& dialogName, const std::filesystem::path& file) {
  // Waits up to WaitForWindow's default 60 s; an empty id means the dialog never appeared.
  const std::string dialog = WaitForWindow(dialogName);
  return !dialog.empty() && TypePathIntoFileDialog(dialog, file);
}

bool TypePathIntoFileDialog(const std::string& dialog, const std::filesystem::path& file) {
  // Focus comes first so the shortcut and typing reach the dialog.
  Focus(dialog);
  // GTK puts the name of the file chosen in the list into the field.
  Keys("ctrl+l ctrl+a");
  TypeText(file.string());
  // The dialog counts as gone once xwininfo no longer reports IsViewable, which also holds when
  // the window no longer exists and xwininfo prints only to the discarded error output.
  const auto gone = [&] { return Capture("xwininfo -id " + dialog).find("IsViewable") == std::string::npos; };
  // Each outer round presses Return and allows 3 s for the dialog to vanish; the outer wait keeps
  // its 60 s default, so Return is repeated until the dialog goes or the minute runs out.
  return WaitUntil([&] {
    Keys("Return");
    return WaitUntil(gone, 3s);
  });
}

bool Hand(const std::string& arguments) {
  // True only when the helper exits with 0; arguments reach the shell as written, so blanks split
  // them into separate script arguments.
  return std::system(("/usr/bin/python3 " + Quoted(DESKTOP_PY) + " " + arguments).c_str()) == 0;
}

ChildProgram::ChildProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& environment,
                           const std::filesystem::path& output) {
  // An addition replaces the inherited entry of its name: the child would
  // read the first of two.
  std::vector<std::string> entries = environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view inherited(*entry);
    const std::string_view name = inherited.substr(0, inherited.find('='));
    const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string& added) {
      // An addition matches only as NAME= at its start: with PATH inherited, PATHX=1 leaves it in
      // place while PATH=/bin replaces it.
      return added.size() > name.size() && added.compare(0, name.size(), name) == 0 && added[name.size()] == '=';
    });
    if (!replaced) entries.emplace_back(inherited);
  }
  // envp points into entries and argv into path, so both must outlive the posix_spawn call below.
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output opens the file, created or truncated; standard error is then made
  // a copy of it, so both streams land in one file.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // A group of its own, so whatever it starts goes down with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's pid its group id, which is what the destructor's kill(-pid_)
  // targets.
  posix_spawnattr_setpgroup(&attributes, 0);
  // On failure pid_ becomes -1, so Running is false and WaitForExit returns -1000.
  if (posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv, envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
  if (pid_ <= 0 || !Running()) return;
  // A negative pid signals the whole group; waitpid then reaps the child itself.
  kill(-pid_, SIGKILL);
  waitpid(pid_, &status_, 0);
}

bool ChildProgram::Running() {
  if (pid_ <= 0 || ended_) return false;
  // WNOHANG returns at once; after a successful reap the status stays in status_ and ended_ stops
  // further waitpid calls on that pid.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return !ended_;
}

void ChildProgram::Signal(int signal) {
  // Goes to the child alone, not to its process group.
  if (Running()) kill(pid_, signal);
}

int ChildProgram::WaitForExit(std::chrono::milliseconds deadline) {
  if (pid_ <= 0) return -1000;
  if (!WaitUntil([&] { return !Running(); }, deadline)) return -1000;
  // A child ended by a signal is not WIFEXITED and so gives -1000, the same as a missed deadline.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1000;
}
