// ZipReader on archives written by Python's zipfile.
#include "platform/zip_reader.h"

#include <gtest/gtest.h>

#include "zip_test_support.h"

namespace fs = std::filesystem;

namespace {

// 64 MB is above every fixture entry's size, so it acts as no limit.
constexpr size_t kNoLimit = 64 * 1024 * 1024;

class ZipReaderTest : public ::testing::Test {
 protected:
  fs::path Fixture(const std::string& kind) {
    // zip_tool.py writes the named kind of archive into the scratch folder, and the path to it is
    // returned.
    const fs::path path = scratch.path() / (kind + ".zip");
    MakeFixtureZip(kind, path);
    return path;
  }
  ScratchDirectory scratch;
  ZipReader reader;
};

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// 40 rounds of byte values 0 to 255, 10240 bytes in all: the content of sub/dir/Game.vsf in the
// basic fixture.
std::string Pattern() {
  std::string bytes;
  for (int i = 0; i < 40; ++i)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST_F(ZipReaderTest, ListsEntriesInStoredOrderAsUtf8) {
  ASSERT_TRUE(reader.OpenZip(Fixture("basic")));
  // Names come back in stored order. The last one, whose content says its name was stored in
  // Latin-1, must come back as UTF-8 é.
  EXPECT_EQ(reader.EntryNames(),
            (std::vector<std::string>{"Game.ini", "Game.PNG", "sub/dir/Game.vsf", "Caf\xC3\xA9.ini"}));
}

TEST_F(ZipReaderTest, ExtractFileFindsEntriesByName) {
  struct Case {
    const char* name;
    bool caseSensitive;
    ZipStatus status;
    std::string bytes;
  };
  // Every failing case must also return empty bytes.
  const Case cases[] = {
      {"Game.ini", true, ZipStatus::Ok, "Title=Game\r\nDisks=2\r\n"},
      {"GAME.INI", false, ZipStatus::Ok, "Title=Game\r\nDisks=2\r\n"},
      {"GAME.INI", true, ZipStatus::Missing, ""},
      {"game.png", false, ZipStatus::Ok, "stored bytes"},  // a stored entry
      {"sub/dir/Game.vsf", true, ZipStatus::Ok, Pattern()},
      {"Game.vsf", false, ZipStatus::Missing, ""},           // folders are part of the name
      {"Caf\xC3\xA9.ini", true, ZipStatus::Ok, "latin-1 name"},
      {"Cafe.ini", false, ZipStatus::Missing, ""},
      {"", false, ZipStatus::Missing, ""},
  };
  ASSERT_TRUE(reader.OpenZip(Fixture("basic")));
  for (const Case& c : cases) {
    const ZipEntryData entry = reader.ExtractFile(c.name, c.caseSensitive, kNoLimit);
    EXPECT_EQ(entry.status, c.status) << c.name;
    EXPECT_EQ(Text(entry.bytes), c.bytes) << c.name;
  }
}

TEST_F(ZipReaderTest, ExtractFileRefusesEntriesAboveTheLimit) {
  ASSERT_TRUE(reader.OpenZip(Fixture("basic")));
  // "Title=Game\r\nDisks=2\r\n" is 21 bytes. A limit equal to the size passes, and one byte less
  // gives TooLarge with no bytes.
  EXPECT_EQ(reader.ExtractFile("Game.ini", true, 21).status, ZipStatus::Ok);  // exactly 21 bytes
  const ZipEntryData over = reader.ExtractFile("Game.ini", true, 20);
  EXPECT_EQ(over.status, ZipStatus::TooLarge);
  EXPECT_TRUE(over.bytes.empty());

  // 8 MB of zeros in 8 KB of deflate data.
  ASSERT_TRUE(reader.OpenZip(Fixture("bomb")));
  // The limit applies to the inflated size, so a small compressed entry can still be refused.
  EXPECT_EQ(reader.ExtractFile("Game.ini", true, 1024 * 1024).status, ZipStatus::TooLarge);
}

TEST_F(ZipReaderTest, AnEntryThatInflatesPastItsStoredSizeIsNotTakenAsGood) {
  // The headers claim 100 bytes; the data inflates to 8 MB.
  ASSERT_TRUE(reader.OpenZip(Fixture("lying")));
  // The limit of 1000 is above the claimed 100 bytes, so it is the overrun, not the limit, that
  // must mark the entry as bad.
  const ZipEntryData entry = reader.ExtractFile("Game.ini", true, 1000);
  EXPECT_EQ(entry.status, ZipStatus::BadCrc);
  EXPECT_TRUE(entry.bytes.empty());
}

TEST_F(ZipReaderTest, ReportsACrcFailureAndAnUnreadableEntryApart) {
  ASSERT_TRUE(reader.OpenZip(Fixture("badcrc")));
  EXPECT_EQ(reader.ExtractFile("Game.vsf", false, kNoLimit).status, ZipStatus::BadCrc);
  // Extracting to disk must report the same status as extracting to memory.
  EXPECT_EQ(reader.ExtractFileToDisk("Game.vsf", "temp/Game.vsf"), ZipStatus::BadCrc);

  ASSERT_TRUE(reader.OpenZip(Fixture("encrypted")));
  // An encrypted entry is Unreadable, a status kept apart from BadCrc.
  EXPECT_EQ(reader.ExtractFile("Game.vsf", false, kNoLimit).status, ZipStatus::Unreadable);
  EXPECT_EQ(reader.ExtractFileToDisk("Game.vsf", "temp/Game.vsf"), ZipStatus::Unreadable);
}

TEST_F(ZipReaderTest, ExtractFileToDiskCreatesFoldersAndDatesTheFile) {
  ASSERT_TRUE(reader.OpenZip(Fixture("basic")));
  // The missing folders temp/a/b are created. The file's time is the entry's stored date read as
  // local time in the scratch folder's zone.
  ASSERT_EQ(reader.ExtractFileToDisk("sub/dir/Game.vsf", "temp/a/b/Game.vsf"), ZipStatus::Ok);
  EXPECT_EQ(ReadFileBytes("temp/a/b/Game.vsf"), Pattern());
  EXPECT_EQ(LocalModificationTime("temp/a/b/Game.vsf"), (std::array<int, 6>{2001, 2, 3, 4, 5, 6}));

  // A longer file of that name is truncated.
  WriteFileBytes("temp/Game.ini", std::string(1000, 'x'));
  ASSERT_EQ(reader.ExtractFileToDisk("Game.ini", "temp/Game.ini"), ZipStatus::Ok);
  EXPECT_EQ(ReadFileBytes("temp/Game.ini"), "Title=Game\r\nDisks=2\r\n");
}

TEST_F(ZipReaderTest, ExtractFileToDiskLooksUpTheExactNameUnlessToldOtherwise) {
  ASSERT_TRUE(reader.OpenZip(Fixture("basic")));
  // The default lookup is exact, and a miss must not create the output file.
  EXPECT_EQ(reader.ExtractFileToDisk("game.ini", "temp/game.ini"), ZipStatus::Missing);
  EXPECT_FALSE(fs::exists("temp/game.ini"));
  // Found in any letter case, it goes to the path asked for.
  ASSERT_EQ(reader.ExtractFileToDisk("game.ini", "temp/game.ini", false), ZipStatus::Ok);
  EXPECT_EQ(ReadFileBytes("temp/game.ini"), "Title=Game\r\nDisks=2\r\n");
}

TEST_F(ZipReaderTest, ExtractFileToDiskReportsAnOutputThatCannotBeCreated) {
  ASSERT_TRUE(reader.OpenZip(Fixture("basic")));
  // The first case puts a folder at the output path. The second puts a file where the parent
  // folder should be.
  fs::create_directories("temp/Game.ini");  // a folder where the file should go
  EXPECT_EQ(reader.ExtractFileToDisk("Game.ini", "temp/Game.ini"), ZipStatus::OutputFailed);
  WriteFileBytes("blocker", "");  // a file where a folder should go
  EXPECT_EQ(reader.ExtractFileToDisk("Game.ini", "blocker/Game.ini"), ZipStatus::OutputFailed);
}

TEST_F(ZipReaderTest, OpenZipRefusesWhatIsNoArchive) {
  WriteFileBytes("text.zip", "Title=Game\r\n");
  WriteFileBytes("empty.zip", "");
  // Plain text, an empty file, a missing file and a truncated archive must all be refused, leaving
  // the reader closed with no names.
  for (const fs::path& path : {fs::path("text.zip"), fs::path("empty.zip"), fs::path("missing.zip"),
                               Fixture("truncated")}) {
    EXPECT_FALSE(reader.OpenZip(path)) << path;
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.EntryNames().empty());
  }
}

TEST_F(ZipReaderTest, NothingIsReadWithoutAnOpenArchive) {
  EXPECT_EQ(reader.ExtractFile("Game.ini", false, kNoLimit).status, ZipStatus::NotOpen);
  EXPECT_EQ(reader.ExtractFileToDisk("Game.ini", "temp/Game.ini"), ZipStatus::NotOpen);

  // A failed open also lets go of the archive held before.
  ASSERT_TRUE(reader.OpenZip(Fixture("basic")));
  // A failed open closes the archive that was open before it.
  EXPECT_FALSE(reader.OpenZip("missing.zip"));
  EXPECT_EQ(reader.ExtractFile("Game.ini", false, kNoLimit).status, ZipStatus::NotOpen);
}

TEST_F(ZipReaderTest, OpeningAnotherArchiveReplacesTheFirst) {
  ASSERT_TRUE(reader.OpenZip(Fixture("basic")));
  ASSERT_TRUE(reader.OpenZip(Fixture("badcrc")));
  // Only the second archive's entries remain visible.
  EXPECT_EQ(reader.EntryNames(), std::vector<std::string>{"Game.vsf"});
  EXPECT_EQ(reader.ExtractFile("Game.ini", false, kNoLimit).status, ZipStatus::Missing);
}

}  // namespace
