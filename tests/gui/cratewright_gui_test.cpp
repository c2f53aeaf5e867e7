// The real Cratewright on the test's own X server, used as a person would:
// typing, choosing from the lists, attaching files through the real file
// dialog, listening through SDL's disk audio driver, packing and resetting.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "cratewright_form_places.h"
#include "gui_driver.h"
#include "zip_test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};

// True when some 16-bit sample from `from` on is not silence.
bool SoundAfter(const fs::path& audio, size_t from) {
  const std::string bytes = FileBytes(audio);
  for (size_t at = from & ~size_t{1}; at + 1 < bytes.size(); at += 2) {
    if (bytes[at] != 0 || bytes[at + 1] != 0) return true;
  }
  return false;
}

// True when the last second of audio written is silence.
bool SilentTail(const fs::path& audio, size_t notBefore) {
  const std::string bytes = FileBytes(audio);
  constexpr size_t kSecond = 44100 * 2 * 2;
  if (bytes.size() < notBefore + kSecond) return false;
  return !SoundAfter(audio, bytes.size() - kSecond);
}

class CratewrightGui : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("cratewright-gui-" + std::to_string(getpid()));
    fs::remove_all(root);
    app = root / "app";
    files = root / "files";
    fs::create_directories(app / "games" / "Arcade");
    fs::create_directories(files);
    fs::create_directories(root / "home" / ".local" / "share");
    fs::copy_file(CRATEWRIGHT_PATH, app / "Cratewright");
    WriteFileBytes(files / "one.d64", "disk one");
    WriteFileBytes(files / "two.D64", "DISK TWO");
    WriteFileBytes(files / "game.vsf", "VICE snapshot");
    fs::copy_file(fs::path(CORVINEL_TESTDATA) / "psid" / "Young_Ones.sid", files / "tune.sid");
    // A 160 x 100 red cover: it sits in the canvas's top-left corner.
    Capture("convert -size 160x100 xc:'#FF0000' PNG24:" + Quoted((files / "cover.png").string()));
    audio = root / "audio.raw";
    archive = app / "games" / "Arcade" / "Platformer" / "Foo Bar.zip";
  }

  void TearDown() override {
    program.reset();
    fs::remove_all(root);
  }

  void Start() {
    program = std::make_unique<ChildProgram>(
        app / "Cratewright",
        std::vector<std::string>{"HOME=" + (root / "home").string(),
                                 "XDG_DATA_HOME=" + (root / "home" / ".local" / "share").string(),
                                 "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string()},
        root / "output.txt");
    form = WaitForWindow(kFormName);
    ASSERT_FALSE(form.empty()) << FileBytes(root / "output.txt");
    origin = WindowOrigin(form);
    Focus(form);
  }

  Point At(Point client) const { return {origin.x + client.x, origin.y + client.y}; }

  void TypeInto(Point field, const std::string& text) {
    ClickAt(At(field));
    TypeText(text);
  }

  // Opens a list, waits for its opened part to show at `probe`, walks down to
  // the item and takes it.
  void ChooseFromList(Point list, Point probe, int downs) {
    ClickAt(At(list));
    ASSERT_TRUE(WaitUntil([&] { return PixelAt(At(probe)) == kWhite; }));
    std::string keys;
    for (int i = 0; i < downs; ++i) keys += "Down ";
    Keys(keys + "Return");
    ASSERT_TRUE(WaitUntil([&] { return PixelAt(At(probe)) != kWhite; }));
    Focus(form);
  }

  void Attach(Point button, const fs::path& file) {
    ClickAt(At(button));
    ASSERT_TRUE(ChooseInFileDialog(kDialogName, file)) << file;
    Focus(form);
  }

  void DismissMessage() {
    const std::string box = WaitForWindow(kMessageName);
    ASSERT_FALSE(box.empty());
    Focus(box);
    Keys("Return");
    ASSERT_TRUE(WaitForNoWindow(kMessageName));
    Focus(form);
  }

  // Types the texts, picks the lists and attaches both disks and the snapshot.
  void FillForm() {
    TypeInto(kTitleField, "Foo Bar");
    TypeInto(kYearField, "1987");
    TypeInto(kCompanyField, "Elite");
    TypeInto(kTrainerField, "+2");
    TypeInto(kDisksField, "2");
    TypeInto(kSongField, "1");
    // "Arcade" is the second category, "Platformer" the 35th subcategory.
    ASSERT_NO_FATAL_FAILURE(ChooseFromList(kCategoryList, {150, 200}, 2));
    ASSERT_NO_FATAL_FAILURE(ChooseFromList(kSubcategoryList, {150, 300}, 35));
    ASSERT_NO_FATAL_FAILURE(Attach(kAttachDisk1, files / "one.d64"));
    ASSERT_NO_FATAL_FAILURE(Attach(kAttachDisk2, files / "two.D64"));
    ASSERT_NO_FATAL_FAILURE(Attach(kAttachSnapshot, files / "game.vsf"));
  }

  // The tune has one song, so song number 1 is out of range: the message
  // comes first, then song 0 plays.
  void AttachTuneAndDismissTheMessage() {
    ClickAt(At(kAttachSid));
    ASSERT_TRUE(ChooseInFileDialog(kDialogName, files / "tune.sid"));
    ASSERT_NO_FATAL_FAILURE(DismissMessage());
  }

  void CreateArchive() {
    ClickAt(At(kCreateArchive));
    ASSERT_NO_FATAL_FAILURE(DismissMessage());
    ASSERT_TRUE(fs::exists(archive));
  }

  fs::path root, app, files, audio, archive;
  std::unique_ptr<ChildProgram> program;
  std::string form;
  Point origin;
};

TEST_F(CratewrightGui, PacksAGameFromTheFormThenResetsItAndClosesWithCodeZero) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // A fixed 330 x 660 client area, centred, with a close box only.
  const Point size = WindowSize(form);
  const Point screen = ScreenSize();
  EXPECT_EQ(size.x, 330);
  EXPECT_EQ(size.y, 660);
  EXPECT_EQ(origin.x, (screen.x - 330) / 2);
  EXPECT_EQ(origin.y, (screen.y - 660) / 2);
  const std::string hints = Capture("xprop -id " + form + " WM_NORMAL_HINTS _MOTIF_WM_HINTS");
  EXPECT_NE(hints.find("minimum size: 330 by 660"), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: 330 by 660"), std::string::npos) << hints;
  // Title bar, border and window menu; move and close.
  EXPECT_NE(hints.find("= 0x3, 0x24, 0x1a"), std::string::npos) << hints;
  // The window carries the program's own icon.
  const std::string iconSize = Capture("identify -format '%w x %h' " + Quoted(CRATEWRIGHT_ICON));
  EXPECT_NE(Capture("xprop -id " + form + " _NET_WM_ICON").find("Icon (" + iconSize + ")"),
            std::string::npos);

  ASSERT_NO_FATAL_FAILURE(FillForm());

  // Black once the canvas has had its first paint, which a loaded machine may delay.
  EXPECT_TRUE(WaitUntil([&] { return PixelAt(At({kCanvas.x + 10, kCanvas.y + 10})) == kBlack; }));
  ASSERT_NO_FATAL_FAILURE(Attach(kAttachCover, files / "cover.png"));
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(At({kCanvas.x + 10, kCanvas.y + 10})) == kRed; }));
  EXPECT_EQ(PixelAt(At({kCanvas.x + 159, kCanvas.y + 99})), kRed);
  EXPECT_EQ(PixelAt(At({kCanvas.x + 160, kCanvas.y + 99})), kBlack);
  EXPECT_EQ(PixelAt(At({kCanvas.x + 159, kCanvas.y + 100})), kBlack);
  EXPECT_EQ(PixelAt(At({kCanvas.x + 319, kCanvas.y + 199})), kBlack);

  const size_t silentSoFar = fs::exists(audio) ? fs::file_size(audio) : 0;
  EXPECT_FALSE(fs::exists(audio) && SoundAfter(audio, 0));
  ASSERT_NO_FATAL_FAILURE(AttachTuneAndDismissTheMessage());
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(audio) && SoundAfter(audio, silentSoFar); }));

  ASSERT_NO_FATAL_FAILURE(CreateArchive());
  // The button keeps the keyboard focus across the message: space presses it again.
  fs::remove(archive);
  Keys("space");
  ASSERT_NO_FATAL_FAILURE(DismissMessage());
  ASSERT_TRUE(fs::exists(archive));
  EXPECT_FALSE(fs::exists(app / "Foo Bar.ini"));
  const InspectedZip zip = InspectZip(archive);
  ASSERT_TRUE(zip.read);
  EXPECT_TRUE(zip.allCrcsGood);
  EXPECT_TRUE(UnzipTestPasses(archive));
  EXPECT_EQ(zip.Names(), (std::vector<std::string>{"Foo Bar.ini", "Foo Bar [1].d64",
                                                   "Foo Bar [2].d64", "Foo Bar.vsf",
                                                   "Foo Bar.png", "Foo Bar.sid"}));
  ASSERT_EQ(zip.entries.size(), 6u);
  EXPECT_EQ(zip.entries[0].bytes,
            "Title=Foo Bar\r\nYear=1987\r\nCompany=Elite\r\nCategory=Arcade\r\n"
            "SubCategory=Platformer\r\nTrainer=+2\r\nDisks=2\r\nSID=0\r\nLoad=VSF\r\n");
  EXPECT_EQ(zip.entries[1].bytes, "disk one");
  EXPECT_EQ(zip.entries[2].bytes, "DISK TWO");
  EXPECT_EQ(zip.entries[3].bytes, "VICE snapshot");
  EXPECT_EQ(zip.entries[4].bytes, FileBytes(files / "cover.png"));
  EXPECT_EQ(zip.entries[5].bytes, FileBytes(files / "tune.sid"));

  ClickAt(At(kResetAll));
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(At({kCanvas.x + 10, kCanvas.y + 10})) == kBlack; }));
  const size_t resetAt = fs::file_size(audio);
  EXPECT_TRUE(WaitUntil([&] { return SilentTail(audio, resetAt); }));
  // Every field and list is empty again: nothing darker than the white inside.
  struct Box {
    int x, y, w, h;
  };
  for (Box box : {Box{80, 2, 220, 22}, Box{80, 32, 50, 22}, Box{80, 60, 220, 22},
                  Box{80, 92, 200, 22}, Box{80, 122, 200, 22}, Box{80, 150, 50, 22},
                  Box{80, 180, 50, 22}, Box{80, 210, 50, 22}, Box{110, 448, 215, 22},
                  Box{110, 478, 215, 22}, Box{110, 538, 215, 22}, Box{110, 568, 215, 22},
                  Box{110, 598, 215, 22}}) {
    SCOPED_TRACE("field at " + std::to_string(box.x) + "," + std::to_string(box.y));
    EXPECT_EQ(DarkestIn(At({box.x + 4, box.y + 4}), box.w - 8, box.h - 8), 255);
  }

  RequestClose(form);
  EXPECT_EQ(program->WaitForExit(), 0) << FileBytes(root / "output.txt");
}

TEST_F(CratewrightGui, EndsWithCodeZeroWhenAskedToTerminate) {
  ASSERT_NO_FATAL_FAILURE(Start());
  program->Signal(SIGTERM);
  EXPECT_EQ(program->WaitForExit(), 0) << FileBytes(root / "output.txt");
}

#ifdef CORVINEL_PATH
// The archive just made, opened in the real Corvinel beside Cratewright, as
// the build puts them, and a stand-in emulator that writes down its folder
// and arguments.
TEST_F(CratewrightGui, ArchiveLoadsInCorvinelAndStartsTheEmulatorOnItsSnapshot) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(FillForm());
  ASSERT_NO_FATAL_FAILURE(Attach(kAttachCover, files / "cover.png"));
  ASSERT_NO_FATAL_FAILURE(AttachTuneAndDismissTheMessage());
  ASSERT_NO_FATAL_FAILURE(CreateArchive());
  RequestClose(form);
  ASSERT_EQ(program->WaitForExit(), 0);

  const fs::path loader = app;
  const fs::path record = root / "x64-record.txt";
  fs::copy_file(CORVINEL_PATH, loader / "Corvinel");
  WriteFileBytes(loader / "x64.exe",
                 "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > " +
                     Quoted(record.string() + ".part") + " && mv " + Quoted(record.string() + ".part") +
                     " " + Quoted(record.string()) + "\n");
  fs::permissions(loader / "x64.exe", fs::perms::owner_all);
  ChildProgram corvinel(loader / "Corvinel",
                        {"HOME=" + (root / "home").string(),
                         "XDG_DATA_HOME=" + (root / "home" / ".local" / "share").string(),
                         "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (root / "loader.raw").string()},
                        root / "loader-output.txt");
  // Its start-up decodes every picture, which a sanitizer build makes slow.
  const std::string window = WaitForWindow("^Corvinel$", 90s);
  ASSERT_FALSE(window.empty()) << FileBytes(root / "loader-output.txt");
  origin = WindowOrigin(window);
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(At({5, 605})) != kBlack; }));

  // A click between a frame's input and its end is not taken; click until
  // the dialog, named like the window, comes.
  std::string dialog;
  ASSERT_TRUE(WaitUntil([&] {
    ClickAt(At({80, 690}));
    return WaitUntil(
        [&] {
          for (const std::string& found : FindWindows("^Corvinel$")) {
            if (found != window) dialog = found;
          }
          return !dialog.empty();
        },
        5s);
  }));
  Focus(dialog);
  Keys("ctrl+l");
  TypeText(archive.string());
  Keys("Return");

  // The cover at three times its size about the scene's centre.
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(At({480, 300})) == kRed; }))
      << FileBytes(root / "loader-output.txt");
  EXPECT_EQ(PixelAt(At({240, 150})), kRed);
  EXPECT_EQ(PixelAt(At({719, 449})), kRed);
  EXPECT_NE(PixelAt(At({239, 300})), kRed);
  EXPECT_NE(PixelAt(At({720, 300})), kRed);
  // Three information lines, not only the middle one: white above and below it.
  EXPECT_EQ(BrightestIn(At({140, 612}), 680, 66), 255);
  EXPECT_EQ(BrightestIn(At({140, 696}), 680, 62), 255);

  const fs::path temp = loader / "temp";
  EXPECT_EQ(FileBytes(temp / "Foo Bar [1].d64"), "disk one");
  EXPECT_EQ(FileBytes(temp / "Foo Bar [2].d64"), "DISK TWO");
  EXPECT_EQ(FileBytes(temp / "Foo Bar.vsf"), "VICE snapshot");

  // The joystick starts the emulator on the extracted snapshot.
  ASSERT_TRUE(WaitUntil([&] {
    ClickAt(At({870, 690}));
    return WaitUntil([&] { return fs::exists(record); }, 5s);
  }));
  EXPECT_EQ(FileBytes(record), loader.string() + "\n-autostart\ntemp/Foo Bar.vsf\n");

  Keys("Escape");
  EXPECT_EQ(corvinel.WaitForExit(), 0) << FileBytes(root / "loader-output.txt");
}
#endif

}  // namespace
