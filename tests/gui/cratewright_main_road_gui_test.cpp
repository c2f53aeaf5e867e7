// The real Cratewright used with the mouse alone, as a person would: each of
// the five attach buttons clicked, the file picked by double-clicking it in
// the real file dialog, the confirmation closed by clicking OK. Every dialog
// and box must name the form as its owner, be modal and stay above the form
// when the form is clicked, and that click must not act.
#include <gtest/gtest.h>

#include "cratewright_form_places.h"
#include "gui_driver.h"
#include "zip_test_support.h"

namespace fs = std::filesystem;

namespace {

std::string ClickArguments(Point screen) {
  return std::to_string(screen.x) + " " + std::to_string(screen.y);
}

class CratewrightMainRoad : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("cratewright-main-road-" + std::to_string(getpid()));
    fs::remove_all(root);
    app = root / "app";
    fs::create_directories(app);
    ASSERT_TRUE(Hand("prepare-home " + Quoted((root / "home").string())));
    fs::copy_file(CRATEWRIGHT_PATH, app / "Cratewright");
    // The dialog opens in the program's folder, which holds every file to
    // attach, a note that sorts before them all and that no attach dialog
    // lists, and no subfolder. Each file sorts first among those its dialog
    // lists, with either letter case in its extension.
    WriteFileBytes(app / "0-notes.txt", "not a game file");
    WriteFileBytes(app / "disk1.prg", "program one");
    WriteFileBytes(app / "disk2.D64", "DISK TWO");
    WriteFileBytes(app / "game.VSF", "VICE snapshot");
    Capture("convert -size 16x10 xc:'#00FF00' PNG24:" + Quoted((app / "cover.png").string()));
    fs::copy_file(fs::path(CORVINEL_TESTDATA) / "psid" / "Young_Ones.sid", app / "tune.Sid");
  }

  void TearDown() override {
    program.reset();
    fs::remove_all(root);
  }

  Point At(Point client) const {
    const Point origin = WindowOrigin(form);
    return {origin.x + client.x, origin.y + client.y};
  }

  // Clicks the button and waits for the dialog or box it opens.
  std::string ClickFor(Point button, const char* windowName) {
    EXPECT_TRUE(Hand("click " + ClickArguments(At(button))));
    return WaitForWindow(windowName);
  }

  // With a dialog open: it names the form, is modal, and stays above the form
  // when the form's "Reset all" is clicked, which the form does not take.
  // What the form keeps afterwards, and that it still runs, shows it.
  void CheckOwnedAndClickTheForm(const std::string& dialog, bool alwaysOnTop) {
    ASSERT_TRUE(Hand("check-owned " + dialog + " " + form + (alwaysOnTop ? " always-on-top" : "")));
    const Point reset = At(kResetAll);
    const Point dialogAt = WindowOrigin(dialog);
    const Point dialogSize = WindowSize(dialog);
    ASSERT_FALSE(reset.x >= dialogAt.x && reset.x < dialogAt.x + dialogSize.x &&
                 reset.y >= dialogAt.y && reset.y < dialogAt.y + dialogSize.y)
        << "the dialog covers the button";
    ASSERT_TRUE(Hand("click-owner " + dialog + " " + form + " " + std::to_string(kResetAll.x) + " " +
                     std::to_string(kResetAll.y)));
    // Nor does the form take its close box meanwhile.
    RequestClose(form);
  }

  void Attach(Point button, bool checkOwner = false) {
    const std::string dialog = ClickFor(button, kDialogName);
    ASSERT_FALSE(dialog.empty());
    if (checkOwner) {
      ASSERT_NO_FATAL_FAILURE(CheckOwnedAndClickTheForm(dialog, false));
    }
    ASSERT_TRUE(Hand("pick-first-file " + dialog));
    ASSERT_TRUE(WaitForNoWindow(kDialogName));
  }

  fs::path root, app;
  std::unique_ptr<ChildProgram> program;
  std::string form;
};

TEST_F(CratewrightMainRoad, AttachesEveryFileWithTheMouseAndPacksThem) {
  program = std::make_unique<ChildProgram>(
      app / "Cratewright",
      std::vector<std::string>{"HOME=" + (root / "home").string(),
                               "XDG_DATA_HOME=" + (root / "home").string(),
                               "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (root / "audio.raw").string()},
      root / "output.txt");
  form = WaitForWindow(kFormName);
  ASSERT_FALSE(form.empty()) << FileBytes(root / "output.txt");

  ASSERT_TRUE(Hand("click " + ClickArguments(At(kTitleField))));
  TypeText("R@ID Demo");
  ASSERT_TRUE(Hand("click " + ClickArguments(At(kDisksField))));
  TypeText("2");

  ASSERT_NO_FATAL_FAILURE(Attach(kAttachDisk1));
  ASSERT_NO_FATAL_FAILURE(Attach(kAttachDisk2, true));
  ASSERT_NO_FATAL_FAILURE(Attach(kAttachSnapshot));
  ASSERT_NO_FATAL_FAILURE(Attach(kAttachCover));
  ASSERT_NO_FATAL_FAILURE(Attach(kAttachSid));

  // Empty category and subcategory: the archive goes straight into ./games/.
  fs::create_directories(app / "games");
  const std::string box = ClickFor(kCreateArchive, kMessageName);
  ASSERT_FALSE(box.empty()) << FileBytes(root / "output.txt");
  ASSERT_NO_FATAL_FAILURE(CheckOwnedAndClickTheForm(box, true));
  ASSERT_TRUE(Hand("click-ok " + box));
  ASSERT_TRUE(WaitForNoWindow(kMessageName));

  const fs::path archive = app / "games" / "R@ID Demo.zip";
  ASSERT_TRUE(fs::exists(archive));
  const InspectedZip zip = InspectZip(archive);
  ASSERT_TRUE(zip.read);
  EXPECT_EQ(zip.Names(), (std::vector<std::string>{"R@ID Demo.ini", "R@ID Demo [1].prg",
                                                   "R@ID Demo [2].d64", "R@ID Demo.vsf",
                                                   "R@ID Demo.png", "R@ID Demo.sid"}));
  ASSERT_EQ(zip.entries.size(), 6u);
  EXPECT_EQ(zip.entries[1].bytes, "program one");
  EXPECT_EQ(zip.entries[2].bytes, "DISK TWO");
  EXPECT_EQ(zip.entries[3].bytes, "VICE snapshot");
  EXPECT_EQ(zip.entries[4].bytes, FileBytes(app / "cover.png"));
  EXPECT_EQ(zip.entries[5].bytes, FileBytes(app / "tune.Sid"));

  RequestClose(form);
  EXPECT_EQ(program->WaitForExit(), 0) << FileBytes(root / "output.txt");
}

}  // namespace
