// An archive from CreateGameArchive read back the way the loader reads it.
#include <gtest/gtest.h>

#include "packer/archive_writer.h"
#include "platform/zip_reader.h"
#include "zip_test_support.h"

namespace fs = std::filesystem;

namespace {

struct IgnoredMessages : MessageSink {
  void ShowMessage(const std::string&) override {}
};

TEST(ArchiveRoundTrip, TheLoaderFindsTheSettingsAndExtractsTheImages) {
  ScratchDirectory scratch;
  fs::create_directory("attach");
  const std::string disk1(174848, '\x11'), disk2(174848, '\x22'), snapshot(100000, 'v');
  WriteFileBytes("attach/side1.D64", disk1);
  WriteFileBytes("attach/side2.d64", disk2);
  WriteFileBytes("attach/game.vsf", snapshot);
  WriteFileBytes("attach/cover.png", "png");
  WriteFileBytes("attach/tune.psid", "PSID");
  SetLocalModificationTime("attach/game.vsf", {2010, 10, 10, 10, 10, 10});

  GameEntry entry;
  entry.title = "Caf\xC3\xA9";  // the loader takes the name from the UTF-8 file name
  entry.category = "Arcade";
  entry.subcategory = "Racing";
  entry.trainer = "3";
  entry.disks = "2";
  entry.songNumber = 2;
  entry.diskPaths = {(scratch.path() / "attach/side1.D64").string(),
                     (scratch.path() / "attach/side2.d64").string()};
  entry.snapshotPath = (scratch.path() / "attach/game.vsf").string();
  entry.coverPath = (scratch.path() / "attach/cover.png").string();
  entry.sidPath = (scratch.path() / "attach/tune.psid").string();
  IgnoredMessages messages;
  CreateGameArchive(entry, messages);

  ZipReader reader;
  ASSERT_TRUE(reader.OpenZip("games/Arcade/Racing/Caf\xC3\xA9.zip"));
  const std::string name = "Caf\xC3\xA9";

  // Settings, cover and tune are looked up without regard to case.
  const ZipEntryData settings = reader.ExtractFile("CAF\xC3\xA9.INI", false, 1 << 20);
  ASSERT_EQ(settings.status, ZipStatus::Ok);
  EXPECT_EQ(std::string(settings.bytes.begin(), settings.bytes.end()),
            "Title=Caf\xE9\r\nYear=\r\nCompany=\r\nCategory=Arcade\r\nSubCategory=Racing\r\n"
            "Trainer=3\r\nDisks=2\r\nSID=2\r\nLoad=VSF\r\n");
  const ZipEntryData cover = reader.ExtractFile(name + ".PNG", false, 1 << 20);
  const ZipEntryData tune = reader.ExtractFile(name + ".sid", false, 1 << 20);
  EXPECT_EQ(std::string(cover.bytes.begin(), cover.bytes.end()), "png");
  EXPECT_EQ(std::string(tune.bytes.begin(), tune.bytes.end()), "PSID");

  // Disks=2 and Load=VSF: both numbered disks by exact name, then the snapshot.
  for (const auto& [entryName, bytes] : {std::pair{name + " [1].d64", disk1},
                                         std::pair{name + " [2].d64", disk2},
                                         std::pair{name + ".vsf", snapshot}}) {
    ASSERT_EQ(reader.ExtractFileToDisk(entryName, "./temp/" + entryName), ZipStatus::Ok) << entryName;
    EXPECT_EQ(ReadFileBytes("temp/" + entryName), bytes) << entryName;
  }
  EXPECT_EQ(LocalModificationTime("temp/" + name + ".vsf"),
            (std::array<int, 6>{2010, 10, 10, 10, 10, 10}));
}

}  // namespace
