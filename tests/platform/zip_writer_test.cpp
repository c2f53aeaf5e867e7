// ZipWriter, checked with Python's zipfile and unzip -t.
#include "platform/zip_writer.h"

#include <gtest/gtest.h>

#include "zip_test_support.h"

namespace fs = std::filesystem;

namespace {

class ZipWriterTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch;
  ZipWriter writer;
};

TEST_F(ZipWriterTest, StoresDeflatedEntriesDatedWithTheSourcesLocalTime) {
  std::string snapshot;
  // 5000 bytes in an i*7 pattern give deflate binary data that it does not take for text.
  for (int i = 0; i < 5000; ++i) snapshot.push_back(static_cast<char>(i * 7));
  WriteFileBytes("a.vsf", snapshot);
  WriteFileBytes("empty.bin", "");
  WriteFileBytes("old.bin", "1975");
  WriteFileBytes("last.bin", "2107");
  WriteFileBytes("late.bin", "2150");
  // DOS dates have 2-second steps and span 1980 to 2107. The odd second tests rounding, and the
  // 1975 and 2150 files test clamping at both ends.
  SetLocalModificationTime("a.vsf", {2024, 7, 14, 23, 59, 57});  // summer time, odd second
  SetLocalModificationTime("empty.bin", {1999, 12, 31, 0, 0, 0});
  SetLocalModificationTime("old.bin", {1975, 5, 1, 12, 0, 0});   // before DOS dates begin
  SetLocalModificationTime("last.bin", {2107, 12, 31, 23, 59, 59});
  SetLocalModificationTime("late.bin", {2150, 3, 15, 8, 0, 0});  // after they end

  ASSERT_TRUE(writer.OpenZip("out.zip"));
  EXPECT_TRUE(writer.AddFileToDest("a.vsf", "Caf\xC3\xA9.vsf"));
  EXPECT_TRUE(writer.AddFileToDest("empty.bin", "empty"));
  EXPECT_TRUE(writer.AddFileToDest("old.bin", "old"));
  EXPECT_TRUE(writer.AddFileToDest("last.bin", "last"));
  EXPECT_TRUE(writer.AddFileToDest("late.bin", "late"));
  // An empty comment must be stored as comment length 0.
  ASSERT_TRUE(writer.CloseZip(""));

  const InspectedZip zip = InspectZip("out.zip");
  ASSERT_TRUE(zip.read);
  EXPECT_TRUE(zip.allCrcsGood);
  EXPECT_EQ(zip.commentLength, 0);
  EXPECT_TRUE(UnzipTestPasses("out.zip"));
  // The UTF-8 é must be stored as the single byte 0xE9. The flags check below confirms that no
  // UTF-8 name flag is set.
  ASSERT_EQ(zip.Names(), (std::vector<std::string>{"Caf\xE9.vsf", "empty", "old", "last", "late"}));
  // Traced expectations: 57 rounds down to 56; 1975 clamps to 1980-01-01 00:00:00; 59 becomes 58;
  // 2150 clamps to the last DOS time.
  const std::array<int, 6> dates[] = {{2024, 7, 14, 23, 59, 56}, {1999, 12, 31, 0, 0, 0}, {1980, 1, 1, 0, 0, 0},
                                      {2107, 12, 31, 23, 59, 58}, {2107, 12, 31, 23, 59, 58}};
  const std::string contents[] = {snapshot, "", "1975", "2107", "2150"};
  const int textFlags[] = {0, 0, 1, 1, 1};  // minizip marks what deflate took for text
  for (size_t i = 0; i < zip.entries.size(); ++i) {
    const InspectedEntry& e = zip.entries[i];
    SCOPED_TRACE(e.name);
    // Method 8 is deflate, used even for the empty entry.
    EXPECT_EQ(e.method, 8);
    EXPECT_EQ(e.flags, 0);  // no encryption, no UTF-8 name flag
    EXPECT_EQ(e.localExtraLength, 0);
    EXPECT_EQ(e.centralExtraLength, 0);
    EXPECT_EQ(e.commentLength, 0);
    EXPECT_EQ(e.internalAttributes, textFlags[i]);
    EXPECT_EQ(e.externalAttributes, 0u);
    EXPECT_EQ(e.date, dates[i]);
    EXPECT_EQ(e.bytes, contents[i]);
  }
}

TEST_F(ZipWriterTest, ASourceThatCannotBeReadAddsNothing) {
  WriteFileBytes("good.bin", "good");
  fs::create_directory("folder");
  // Adding a file before OpenZip must fail.
  EXPECT_FALSE(writer.AddFileToDest("good.bin", "before-open"));

  ASSERT_TRUE(writer.OpenZip("out.zip"));
  EXPECT_FALSE(writer.AddFileToDest("missing.bin", "missing"));
  // A missing file and a folder are both refused, so the archive holds only "good".
  EXPECT_FALSE(writer.AddFileToDest("folder", "folder"));
  EXPECT_TRUE(writer.AddFileToDest("good.bin", "good"));
  ASSERT_TRUE(writer.CloseZip(""));

  const InspectedZip zip = InspectZip("out.zip");
  EXPECT_TRUE(zip.allCrcsGood);
  EXPECT_EQ(zip.Names(), std::vector<std::string>{"good"});
  EXPECT_TRUE(UnzipTestPasses("out.zip"));
}

TEST_F(ZipWriterTest, OpenZipTruncatesAnExistingArchive) {
  WriteFileBytes("a.bin", "a");
  ASSERT_TRUE(writer.OpenZip("out.zip"));
  writer.AddFileToDest("a.bin", "first");
  ASSERT_TRUE(writer.CloseZip(""));
  // Reopening the same path starts a new archive, so only "second" remains.
  ASSERT_TRUE(writer.OpenZip("out.zip"));
  writer.AddFileToDest("a.bin", "second");
  ASSERT_TRUE(writer.CloseZip(""));
  EXPECT_EQ(InspectZip("out.zip").Names(), std::vector<std::string>{"second"});
}

TEST_F(ZipWriterTest, ReportsAnArchiveThatCannotBeWritten) {
  EXPECT_FALSE(writer.OpenZip("no/such/folder/out.zip"));
  // CloseZip must fail when no archive is open.
  EXPECT_FALSE(writer.CloseZip(""));

  // Every write to /dev/full fails: the archive must not pass as written.
  WriteFileBytes("a.bin", std::string(200000, 'a'));
  // /dev/full opens fine, but every write to it fails. CloseZip must therefore return false.
  ASSERT_TRUE(writer.OpenZip("/dev/full"));
  writer.AddFileToDest("a.bin", "a");
  EXPECT_FALSE(writer.CloseZip(""));
}

}  // namespace
