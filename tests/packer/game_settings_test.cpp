#include "packer/game_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(GameSettingsText, WritesTheNineLinesWithCrLf) {
  GameEntry entry;
  entry.title = "Caf\xC3\xA9 Racer";
  entry.year = "1984";
  entry.company = " Ocean ";  // raw, no trimming
  entry.category = "Arcade";
  entry.subcategory = "Racing";
  entry.trainer = std::string("3");  // built, not assigned: GCC 12 at -O3 warns falsely on a one-character literal
  entry.disks = "$2";
  entry.songNumber = -1;
  EXPECT_EQ(GameSettingsText(entry),
            "Title=Caf\xE9 Racer\r\n"
            "Year=1984\r\n"
            "Company= Ocean \r\n"
            "Category=Arcade\r\n"
            "SubCategory=Racing\r\n"
            "Trainer=3\r\n"
            "Disks=$2\r\n"
            "SID=-1\r\n"
            "Load=VSF\r\n");
}

TEST(GameSettingsText, WritesEveryKeyOfAnEmptyRecord) {
  EXPECT_EQ(GameSettingsText(GameEntry{}),
            "Title=\r\nYear=\r\nCompany=\r\nCategory=\r\nSubCategory=\r\nTrainer=\r\n"
            "Disks=\r\nSID=0\r\nLoad=VSF\r\n");
}

TEST(GameSettingsText, WritesTheSongNumberInDecimal) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "SID=0\r\n"}, {12, "SID=12\r\n"}, {-1, "SID=-1\r\n"},
      {INT32_MIN, "SID=-2147483648\r\n"}, {INT32_MAX, "SID=2147483647\r\n"}};
  for (const auto& [song, line] : cases) {
    GameEntry entry;
    entry.songNumber = song;
    const std::string text = GameSettingsText(entry);
    EXPECT_NE(text.find(std::string("\r\n") + line + "Load=VSF\r\n"), std::string::npos) << song;
  }
}

// The last line names the extension of the file the emulator autostarts.
TEST(GameSettingsText, NamesTheSnapshotOrElseTheFirstDiskToLoad) {
  struct Case {
    const char* disks;
    const char* disk1;
    const char* disk2;
    const char* snapshot;
    const char* load;
  };
  const Case cases[] = {
      {"", "", "", "", "VSF"},                          // nothing attached
      {"", "", "", "/a/game.vsf", "VSF"},
      {"1", "/a/game.d64", "", "/a/game.vsf", "VSF"},   // the snapshot before the disk
      {"2", "/a/one.d64", "/a/two.d64", "/a/game.vsf", "VSF"},
      {"", "/a/game.d64", "", "", "D64"},
      {"1", "/a/GAME.D64", "", "", "D64"},
      {"0", "/a/game.g64", "/a/two.d64", "", "G64"},
      {"two", "/a/game.Prg", "", "", "PRG"},
      {"-2", "/a/game.tar.crt", "", "", "CRT"},
      {"", "/a/game.d\xC3\xB6", "", "", "D\xF6"},      // ASCII letters only, as the loader lower-cases
      {"", "/a/game", "", "", ""},                      // the entry "<title>." is the one started
      {"", "/a/my.folder/game", "", "", ""},
      {"2", "/a/one.g64", "/a/two.g64", "", "D64"},     // numbered disks start only as ".d64"
      {" 2x", "/a/one.prg", "", "", "D64"},
      {"$3", "/a/one.d64", "/a/two.d64", "", "D64"},
      {"2", "", "/a/two.d64", "", "VSF"},               // no disk 1: nothing to start from
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.disk1) + " disks \"" + c.disks + "\"");
    GameEntry entry;
    entry.title = "Foo";
    entry.disks = c.disks;
    entry.diskPaths = {c.disk1, c.disk2};
    entry.snapshotPath = c.snapshot;
    EXPECT_EQ(GameSettingsText(entry),
              std::string("Title=Foo\r\nYear=\r\nCompany=\r\nCategory=\r\nSubCategory=\r\nTrainer=\r\nDisks=") +
                  c.disks + "\r\nSID=0\r\nLoad=" + c.load + "\r\n");
  }
}

}  // namespace
