/*
 * Checks BuildEmulatorCommand and StaysInTemp against tables of expected results. Each Case row is
 * copied into a fresh LoaderState. The built command must match both its quoted, backslashed
 * display text and its argument list, where the same path uses forward slashes and no quotes. A
 * row with empty text expects no command at all. StaysInTemp is checked on bare file names, apart
 * from the command builder.
 */
#include "loader/emulator_command.h"

#include <gtest/gtest.h>

#include "loader/temp_folder.h"

namespace {

struct Case {
  std::string gameName;
  int32_t diskCount;
  std::string loadType, trueDrive, fullScreen;
  std::string text;  // empty: no command
  std::vector<std::string> args;
};

// With d64, a disk count of 0 or 1 names "Foo.d64" and 2 names the first disk "Foo [1].d64". Vsf
// keeps the plain name at any count. With 2 or more disks, prg or an empty load type gives no
// command, while -5 acts like a single disk and gives "temp/Foo.". Only the exact "yes" adds a
// flag, and -truedrive comes before -fullscreen in every row. Quotes and shell characters in the
// name pass unchanged into one argument.
const Case kCases[] = {
    {"Foo", 1, "d64", "", "", R"(x64.exe -autostart "temp\Foo.d64")",
     {"x64.exe", "-autostart", "temp/Foo.d64"}},
    {"Foo", 0, "d64", "yes", "", R"(x64.exe -truedrive -autostart "temp\Foo.d64")",
     {"x64.exe", "-truedrive", "-autostart", "temp/Foo.d64"}},
    {"Foo", 2, "d64", "", "", R"(x64.exe -autostart "temp\Foo [1].d64")",
     {"x64.exe", "-autostart", "temp/Foo [1].d64"}},
    {"Foo", 2, "vsf", "", "", R"(x64.exe -autostart "temp\Foo.vsf")",
     {"x64.exe", "-autostart", "temp/Foo.vsf"}},
    {"Foo", 2, "prg", "", "", "", {}},
    {"Foo", 3, "", "", "", "", {}},
    {"Foo", 1, "vsf", "yes", "yes", R"(x64.exe -truedrive -fullscreen -autostart "temp\Foo.vsf")",
     {"x64.exe", "-truedrive", "-fullscreen", "-autostart", "temp/Foo.vsf"}},
    {"Foo", 1, "prg", "", "yes", R"(x64.exe -fullscreen -autostart "temp\Foo.prg")",
     {"x64.exe", "-fullscreen", "-autostart", "temp/Foo.prg"}},
    {"Foo", 1, "d64", " yes", "no", R"(x64.exe -autostart "temp\Foo.d64")",
     {"x64.exe", "-autostart", "temp/Foo.d64"}},
    {"Foo", -5, "", "", "", R"(x64.exe -autostart "temp\Foo.")", {"x64.exe", "-autostart", "temp/Foo."}},
    {"Bubble Bobble", 1, "d64", "", "", R"(x64.exe -autostart "temp\Bubble Bobble.d64")",
     {"x64.exe", "-autostart", "temp/Bubble Bobble.d64"}},
    {"Say \"Hi\" $(id);x", 1, "prg", "", "", R"(x64.exe -autostart "temp\Say "Hi" $(id);x.prg")",
     {"x64.exe", "-autostart", "temp/Say \"Hi\" $(id);x.prg"}},
    {"Caf\xC3\xA9", 1, "d64", "", "", "x64.exe -autostart \"temp\\Caf\xC3\xA9.d64\"",
     {"x64.exe", "-autostart", "temp/Caf\xC3\xA9.d64"}},
    // A load type that would name a file outside "./temp/" gives no command.
    {"Foo", 1, "d64/../../../evil", "", "", "", {}},
    {"Foo", 1, "d64\\..\\evil", "", "", "", {}},
    {"Wait...", 2, "vsf", "", "", R"(x64.exe -autostart "temp\Wait....vsf")",
     {"x64.exe", "-autostart", "temp/Wait....vsf"}},
    {".", 1, "", "", "", "", {}},  // "." + "." names the parent folder
    {"", 1, "", "", "", "", {}},   // "." names the folder itself
    {"..", 1, "", "", "", R"(x64.exe -autostart "temp\...")", {"x64.exe", "-autostart", "temp/..."}},
};

TEST(BuildEmulatorCommand, JoinsThePiecesInOrder) {
  for (const Case& c : kCases) {
    LoaderState state;
    state.gameName = c.gameName;
    state.diskCount = c.diskCount;
    state.loadType = c.loadType;
    state.trueDrive = c.trueDrive;
    state.fullScreen = c.fullScreen;
    std::optional<EmulatorCommand> command = BuildEmulatorCommand(state);
    SCOPED_TRACE(c.gameName + " / " + c.loadType);
    if (c.text.empty()) {
      EXPECT_FALSE(command.has_value());
      continue;
    }
    // ASSERT rather than EXPECT, because the next two lines dereference the optional.
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->text, c.text);
    EXPECT_EQ(command->args, c.args);
  }
}

// A name stays in the folder unless it is exactly "." or "..", or holds a slash, a backslash or a
// NUL byte. Dots elsewhere are accepted, even "..." or a leading "..". The sv suffix keeps the
// bytes after the embedded NUL inside the view.
TEST(StaysInTemp, RefusesOnlyNamesThatLeaveTheFolder) {
  using namespace std::literals;
  const std::pair<std::string_view, bool> cases[] = {
      {"Foo [1].d64", true},   {"Foo.", true},           {"Foo..d64", true}, {"Wait....vsf", true},
      {"...", true},           {"..d64", true},          {".vsf", true},     {"Foo./evil", false},
      {"Foo.\\evil", false}, {"Foo.\0.d64"sv, false}, {"..", false},      {".", false},
  };
  for (auto [name, stays] : cases) EXPECT_EQ(StaysInTemp(name), stays) << name;
}

}  // namespace
