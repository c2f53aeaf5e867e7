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

}  // namespace
