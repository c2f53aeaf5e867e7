// CreateGameArchive, with every archive read back by Python's zipfile and
// tested with unzip -t.
#include "packer/archive_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "zip_test_support.h"

namespace fs = std::filesystem;

namespace {

// Keeps every message CreateGameArchive shows, in order, so a test can compare the whole sequence.
struct RecordedMessages : MessageSink {
  void ShowMessage(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// Runs in a scratch folder: archives go below games/ and the temporary settings file goes in the
// working folder, and both are checked by relative path.
class CreateGameArchiveTest : public ::testing::Test {
 protected:
  // An attached file below attach/, with its own bytes and date.
  std::string Attach(const std::string& relative, const std::string& bytes,
                     std::array<int, 6> date = {2020, 1, 2, 3, 4, 6}) {
    const fs::path path = scratch.path() / "attach" / relative;
    fs::create_directories(path.parent_path());
    WriteFileBytes(path, bytes);
    // The date is set after writing, so the file keeps the given local date, which the archive
    // entry should copy.
    SetLocalModificationTime(path, date);
    return path.string();
  }

  // The names in the working folder, but for the archives below games/.
  static std::vector<std::string> WorkingFolderFiles() {
    std::vector<std::string> names;
    for (const fs::directory_entry& file : fs::directory_iterator(".")) {
      // games/ is left out because the archive itself is written there; any other new name is a
      // temporary settings file left over.
      if (file.path().filename() != "games") names.push_back(file.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Presses the button and reads back the archive it should have written.
  InspectedZip Press(const std::string& archive) {
    const std::vector<std::string> before = WorkingFolderFiles();
    // The folder listing before and after is expected to match, and the archive to pass unzip -t
    // and read back with good CRCs; the entries are returned either way.
    CreateGameArchive(entry, messages);
    EXPECT_EQ(WorkingFolderFiles(), before) << "temporary settings file left behind";
    EXPECT_TRUE(UnzipTestPasses(archive)) << archive;
    const InspectedZip zip = InspectZip(archive);
    EXPECT_TRUE(zip.read && zip.allCrcsGood) << archive;
    return zip;
  }

  ScratchDirectory scratch;
  GameEntry entry;
  RecordedMessages messages;
};

TEST_F(CreateGameArchiveTest, WritesTheExampleArchive) {
  entry.title = "Foo";
  entry.year = "1987";
  entry.company = "Bar Soft";
  entry.category = "Arcade";
  entry.subcategory = "Platformer";
  entry.trainer = "2";
  entry.disks = "2";
  entry.songNumber = 1;
  entry.diskPaths = {Attach("Foo side A.D64", "\x01" "disk one", {2019, 6, 1, 10, 20, 30}),
                     Attach("Foo side B.d64", "\x01" "disk two", {2019, 6, 1, 10, 20, 31})};
  entry.snapshotPath = Attach("foo.vsf", "\x01" "snapshot", {2021, 12, 24, 18, 0, 2});
  entry.coverPath = Attach("cover.png", "\x01" "cover", {2022, 3, 27, 12, 30, 0});
  entry.sidPath = Attach("tune.sid", "\x01" "tune", {2023, 8, 9, 7, 6, 4});
  const GameEntry before = entry;
  ASSERT_FALSE(fs::exists("games"));  // a fresh machine: every level is created

  // Taken before the press, to bound the settings entry's date from below.
  const std::time_t pressed = std::time(nullptr);
  const InspectedZip zip = Press("games/Arcade/Platformer/Foo.zip");

  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"Package games/Arcade/Platformer/Foo.zip has been created."});
  EXPECT_EQ(zip.commentLength, 0);
  // The entries are ordered settings, disks, snapshot, cover, tune, and each is named by the
  // title; with Disks=2 the disks get [1] and [2] and lower-case extensions.
  ASSERT_EQ(zip.Names(), (std::vector<std::string>{"Foo.ini", "Foo [1].d64", "Foo [2].d64",
                                                    "Foo.vsf", "Foo.png", "Foo.sid"}));
  const std::string contents[] = {
      "Title=Foo\r\nYear=1987\r\nCompany=Bar Soft\r\nCategory=Arcade\r\nSubCategory=Platformer\r\n"
      "Trainer=2\r\nDisks=2\r\nSID=1\r\nLoad=VSF\r\n",
      "\x01" "disk one", "\x01" "disk two", "\x01" "snapshot", "\x01" "cover", "\x01" "tune"};
  // The settings date is checked separately, hence the empty first date. The second disk was dated
  // at second 31 but reads back as 30, because zip entry times keep only even seconds.
  const std::array<int, 6> dates[] = {
      {}, {2019, 6, 1, 10, 20, 30}, {2019, 6, 1, 10, 20, 30}, {2021, 12, 24, 18, 0, 2},
      {2022, 3, 27, 12, 30, 0}, {2023, 8, 9, 7, 6, 4}};
  for (size_t i = 0; i < zip.entries.size(); ++i) {
    const InspectedEntry& e = zip.entries[i];
    SCOPED_TRACE(e.name);
    // Method 8 is deflate; the writer sets no flags and writes no extra fields, comments or
    // external attributes.
    EXPECT_EQ(e.method, 8);
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(e.localExtraLength + e.centralExtraLength + e.commentLength, 0);
    EXPECT_EQ(e.internalAttributes, i == 0 ? 1 : 0);  // minizip marks the settings as text
    EXPECT_EQ(e.externalAttributes, 0u);
    EXPECT_EQ(e.bytes, contents[i]);
    if (i > 0) {
      EXPECT_EQ(e.date, dates[i]);
    }
  }
  // The settings entry is dated when the temporary file was written.
  const std::time_t written = LocalTime(zip.entries[0].date);
  // Two seconds of slack cover the rounding down to even seconds.
  EXPECT_GE(written, pressed - 2);
  EXPECT_LE(written, std::time(nullptr));

  // The press leaves the entry unchanged.
  EXPECT_EQ(entry.title, before.title);
  EXPECT_EQ(entry.diskPaths, before.diskPaths);
}

TEST_F(CreateGameArchiveTest, NamesDiskEntriesByTheDiskRule) {
  struct Case {
    const char* disks;
    bool attachSecond;
    std::vector<std::string> names;
  };
  // Disks counts as more than one for "2", "3", " 2x" and "$2", but not for "", "0", "1", "two" or
  // "-2". When it counts, each attached disk is named [n] with a lower-case extension. Otherwise
  // only the first disk is packed, under the title with its extension as given. A second disk that
  // is not attached is simply absent.
  const Case cases[] = {
      {"2", false, {"Foo.ini", "Foo [1].d64"}},
      {"3", true, {"Foo.ini", "Foo [1].d64", "Foo [2].prg"}},
      {"", true, {"Foo.ini", "Foo.D64"}},
      {"0", true, {"Foo.ini", "Foo.D64"}},
      {"1", true, {"Foo.ini", "Foo.D64"}},
      {"two", true, {"Foo.ini", "Foo.D64"}},
      {"-2", true, {"Foo.ini", "Foo.D64"}},
      {" 2x", true, {"Foo.ini", "Foo [1].d64", "Foo [2].prg"}},
      {"$2", true, {"Foo.ini", "Foo [1].d64", "Foo [2].prg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("disks \"") + c.disks + "\"");
    entry = GameEntry{};
    entry.title = "Foo";
    entry.category = "A";
    entry.subcategory = "B";
    entry.disks = c.disks;
    entry.diskPaths[0] = Attach("one.D64", "1");
    if (c.attachSecond) entry.diskPaths[1] = Attach("two.PRG", "2");
    const InspectedZip zip = Press("games/A/B/Foo.zip");
    EXPECT_EQ(zip.Names(), c.names);
    if (zip.entries.size() > 1) {
      // Entry 1 holds the first attached disk in every case.
      EXPECT_EQ(zip.entries[1].bytes, "1");
    }
    // The Disks line keeps the text as typed, whatever the disk rule made of it.
    EXPECT_NE(zip.entries[0].bytes.find(std::string("\r\nDisks=") + c.disks + "\r\n"),
              std::string::npos);
  }
}

TEST_F(CreateGameArchiveTest, TakesTheExtensionAfterTheLastDotOfTheFileName) {
  struct Case {
    const char* path;  // below attach/
    const char* twoDisks;
    const char* oneDisk;
  };
  // The extension is what follows the last dot of the file name, never a dot in a folder name.
  // With no dot the extension is empty, but the entry name still ends in a dot. Only the two-disk
  // names lower-case it.
  const Case cases[] = {
      {"game.D64", "Foo [1].d64", "Foo.D64"},
      {"game.tar.Crt", "Foo [1].crt", "Foo.Crt"},
      {"game", "Foo [1].", "Foo."},
      {"my.folder/game", "Foo [1].", "Foo."},
      {"game.", "Foo [1].", "Foo."},
      // Latin-1 letters lower-case too; the multiplication sign is none. Names are stored 8-bit.
      {"game.D\xC3\x96", "Foo [1].d\xF6", "Foo.D\xD6"},
      {"game.\xC3\x80\xC3\x97\xC3\x9E\xC3\x9F", "Foo [1].\xE0\xD7\xFE\xDF", "Foo.\xC0\xD7\xDE\xDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (const char* disks : {"2", "1"}) {
      entry = GameEntry{};
      entry.title = "Foo";
      entry.disks = disks;
      entry.diskPaths[0] = Attach(c.path, "disk");
      const InspectedZip zip = Press("games/Foo.zip");
      EXPECT_EQ(zip.Names(), (std::vector<std::string>{
                                 "Foo.ini", std::string(disks) == "2" ? c.twoDisks : c.oneDisk}));
    }
  }
  // A backslash also ends a folder name, so the dot in my.folder is not taken.
  EXPECT_EQ(FileExtension("C:\\games\\my.folder\\game"), "");  // a dialog path with "\"
}

// A .psid tune is stored under the .sid ending.
TEST_F(CreateGameArchiveTest, StoresAPsidTuneAsSid) {
  entry.title = "Foo";
  entry.sidPath = Attach("tune.psid", "psid");
  const InspectedZip zip = Press("games/Foo.zip");
  EXPECT_EQ(zip.Names(), (std::vector<std::string>{"Foo.ini", "Foo.sid"}));
}

// Empty fields are written as empty values and songNumber -1 as SID=-1, and the settings say
// Load=VSF with no snapshot attached. The message names the archive in UTF-8, while the entry name
// is one byte per character.
TEST_F(CreateGameArchiveTest, WritesTheSettingsEntryAloneWhenNothingIsAttached) {
  entry.title = "Caf\xC3\xA9";
  entry.category = "Arcade";
  entry.subcategory = "Racing";
  entry.songNumber = -1;
  const InspectedZip zip = Press("games/Arcade/Racing/Caf\xC3\xA9.zip");
  ASSERT_EQ(zip.Names(), std::vector<std::string>{"Caf\xE9.ini"});
  EXPECT_EQ(zip.entries[0].bytes,
            "Title=Caf\xE9\r\nYear=\r\nCompany=\r\nCategory=Arcade\r\nSubCategory=Racing\r\n"
            "Trainer=\r\nDisks=\r\nSID=-1\r\nLoad=VSF\r\n");
  EXPECT_EQ(messages.texts, std::vector<std::string>{
                                "Package games/Arcade/Racing/Caf\xC3\xA9.zip has been created."});
}

// With an empty title the entry names are just their endings, and the archive is games/A/B/.zip.
TEST_F(CreateGameArchiveTest, AnEmptyTitleNamesEntriesByTheirEndings) {
  entry.category = "A";
  entry.subcategory = "B";
  entry.disks = "2";
  entry.diskPaths[0] = Attach("x.d64", "disk");
  entry.snapshotPath = Attach("x.vsf", "snapshot");
  const InspectedZip zip = Press("games/A/B/.zip");
  EXPECT_EQ(zip.Names(), (std::vector<std::string>{".ini", " [1].d64", ".vsf"}));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Package games/A/B/.zip has been created."});
}

// Empty folder levels are skipped in the archive's path, while the message still joins games,
// category, subcategory and title with one slash each.
TEST_F(CreateGameArchiveTest, EmptyListChoicesLeaveADoubledSlashInTheMessage) {
  struct Case {
    const char* category;
    const char* subcategory;
    const char* archive;
    const char* message;
  };
  const Case cases[] = {
      {"", "Sub", "games/Sub/Foo.zip", "Package games//Sub/Foo.zip has been created."},
      {"Cat", "", "games/Cat/Foo.zip", "Package games/Cat//Foo.zip has been created."},
      {"", "", "games/Foo.zip", "Package games///Foo.zip has been created."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    messages.texts.clear();
    entry.title = "Foo";
    entry.category = c.category;
    entry.subcategory = c.subcategory;
    const InspectedZip zip = Press(c.archive);
    EXPECT_EQ(zip.Names(), std::vector<std::string>{"Foo.ini"});
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
  }
}

// A second press rewrites the archive with the same entries rather than adding to it; the disk
// keeps its file date, and the settings date is not earlier.
TEST_F(CreateGameArchiveTest, PressingTwiceWritesTheSameEntriesAnew) {
  entry.title = "Foo";
  entry.disks = "1";
  entry.diskPaths[0] = Attach("game.d64", "disk");
  const InspectedZip first = Press("games/Foo.zip");
  const InspectedZip second = Press("games/Foo.zip");
  EXPECT_EQ(second.Names(), (std::vector<std::string>{"Foo.ini", "Foo.d64"}));
  EXPECT_EQ(second.Names(), first.Names());
  EXPECT_EQ(second.entries[1].date, first.entries[1].date);
  EXPECT_GE(second.entries[0].date, first.entries[0].date);
  EXPECT_EQ(messages.texts.size(), 2u);
}

// The settings entry carries the name Foo.ini, yet the user's Foo.ini in the working folder keeps
// its bytes and date, and is packed as the snapshot from those bytes.
TEST_F(CreateGameArchiveTest, LeavesTheUsersFileOfTheSettingsNameAlone) {
  // The user's own Foo.ini in the program's folder, attached as the snapshot.
  WriteFileBytes("Foo.ini", "the user's own");
  SetLocalModificationTime("Foo.ini", {2018, 4, 5, 6, 7, 8});
  entry.title = "Foo";
  entry.snapshotPath = fs::absolute("Foo.ini").string();
  const InspectedZip zip = Press("games/Foo.zip");
  ASSERT_EQ(zip.Names(), (std::vector<std::string>{"Foo.ini", "Foo.vsf"}));
  EXPECT_EQ(zip.entries[0].bytes.substr(0, 11), "Title=Foo\r\n");
  EXPECT_EQ(zip.entries[1].bytes, "the user's own");
  EXPECT_EQ(zip.entries[1].date, (std::array<int, 6>{2018, 4, 5, 6, 7, 8}));
  EXPECT_EQ(ReadFileBytes("Foo.ini"), "the user's own");
  EXPECT_EQ(LocalModificationTime("Foo.ini"), (std::array<int, 6>{2018, 4, 5, 6, 7, 8}));
}

// Unreadable attachments, here a missing disk and a folder given as the cover, are listed in one
// message in attachment order before the success message, and the archive is written without them.
TEST_F(CreateGameArchiveTest, NamesAttachedFilesThatCouldNotBeReadBeforeConfirming) {
  entry.title = "Foo";
  entry.disks = "2";
  entry.diskPaths = {Attach("one.d64", "one"), (scratch.path() / "attach/gone.d64").string()};
  entry.snapshotPath = Attach("game.vsf", "snapshot");
  entry.coverPath = (scratch.path() / "attach").string();  // a folder is no file to pack
  const InspectedZip zip = Press("games/Foo.zip");
  EXPECT_EQ(zip.Names(), (std::vector<std::string>{"Foo.ini", "Foo [1].d64", "Foo.vsf"}));
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{
                "These attached files could not be read and were left out of the package:\n" +
                    entry.diskPaths[1] + "\n" + entry.coverPath,
                "Package games///Foo.zip has been created."}));
}

TEST_F(CreateGameArchiveTest, SaysSoWhenTheArchiveCannotBeCreated) {
  struct Case {
    const char* what;
    std::string title;
    void (*prepare)(const fs::path& archive);
    std::vector<std::string> left;  // in the subcategory folder afterwards
  };
  // In each case the failure message names the archive's path, and the working folder is left as
  // it was. A folder at the archive's name stays, while the disk-full case leaves nothing behind,
  // not even the link.
  const Case cases[] = {
      {"a folder holds the archive's name", "Foo", [](const fs::path& archive) { fs::create_directories(archive); },
       {"Foo.zip"}},
      {"a title longer than a file name may be", std::string(300, 'x'), [](const fs::path&) {}, {}},
      // The archive opens, but every write fails as on a full disk: no part of it is left.
      {"the disk is full", "Foo",
       [](const fs::path& archive) { fs::create_symlink("/dev/full", archive); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh games/A/B.
    fs::remove_all("games");
    fs::create_directories("games/A/B");
    messages.texts.clear();
    entry.title = c.title;
    entry.category = "A";
    entry.subcategory = "B";
    entry.snapshotPath = Attach("game.vsf", "snapshot");
    c.prepare("games/A/B/" + c.title + ".zip");
    const std::vector<std::string> before = WorkingFolderFiles();
    CreateGameArchive(entry, messages);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Package games/A/B/" + c.title + ".zip could not be created."});
    EXPECT_EQ(WorkingFolderFiles(), before) << "temporary settings file left behind";
    std::vector<std::string> left;
    for (const fs::directory_entry& file : fs::directory_iterator("games/A/B")) {
      left.push_back(file.path().filename().string());
    }
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(CreateGameArchiveTest, StopsWhenTheSettingsFileCannotBeCreated) {
  // A working folder that is gone takes no new file.
  fs::create_directory("gone");
  // Deleting the folder after entering it leaves the process in a working folder where no file can
  // be created.
  fs::current_path("gone");
  fs::remove(scratch.path() / "gone");
  entry.title = "Foo";
  CreateGameArchive(entry, messages);
  fs::current_path(scratch.path());
  EXPECT_EQ(messages.texts, std::vector<std::string>{"The temporary settings file could not be created in "
                                                     "the program's folder, so no package was written."});
  EXPECT_EQ(WorkingFolderFiles(), std::vector<std::string>{});
  // Nothing is written at all, not even games/.
  EXPECT_FALSE(fs::exists("games"));
}

TEST_F(CreateGameArchiveTest, RefusesATitleWithAFolderSeparator) {
  // Both separators are refused, and the message quotes the title as given. The scratch folder
  // stays empty, so the check comes before any file or folder is made.
  const char* titles[] = {"a/b", "..\\x", "../x", "/tmp/x"};
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    messages.texts.clear();
    entry.title = title;
    CreateGameArchive(entry, messages);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"The title \"" + std::string(title) +
                                       "\" cannot be used as a file name: it must not contain "
                                       "\"/\" or \"\\\"."});
    EXPECT_EQ(fs::directory_iterator(scratch.path()), fs::directory_iterator());  // nothing written
  }
}

// Every text that the settings or an entry name hold is stored one byte per
// character: a character beyond Latin-1 would come out as another one.
TEST_F(CreateGameArchiveTest, RefusesATextBeyondLatin1AndWritesNothing) {
  using Text = std::pair<std::string GameEntry::*, const char*>;
  // Member pointers let each case set any text field by name.
  const auto title = &GameEntry::title, year = &GameEntry::year, company = &GameEntry::company,
             category = &GameEntry::category, subcategory = &GameEntry::subcategory,
             trainer = &GameEntry::trainer, disks = &GameEntry::disks;
  struct Case {
    std::vector<Text> texts;             // set on a record titled "Foo"
    std::array<const char*, 2> diskFiles;  // attached below attach/, or none
    std::string message;
  };
  const std::string cannot = ", which a game archive cannot store.";
  // The message names the field, its whole text and the first character beyond Latin-1; a text
  // that mixes Latin-1 letters with one beyond, as in the company case, names only the latter.
  // Disk extensions are checked after every settings field, and only for disks the disk rule
  // packs.
  const Case cases[] = {
      {{{title, "Łódź"}}, {}, "The title \"Łódź\" holds \"Ł\"" + cannot},
      {{{title, "Ādam"}}, {}, "The title \"Ādam\" holds \"Ā\"" + cannot},  // its low byte is NUL
      {{{title, "Bįrd"}}, {}, "The title \"Bįrd\" holds \"į\"" + cannot},  // its low byte is "/"
      {{{title, "Foo 😀"}}, {}, "The title \"Foo 😀\" holds \"😀\"" + cannot},
      {{{title, "a/Ł"}}, {}, "The title \"a/Ł\" holds \"Ł\"" + cannot},
      {{{year, "’84"}}, {}, "The year \"’84\" holds \"’\"" + cannot},
      {{{company, "Ørsted Ōkami"}}, {}, "The company \"Ørsted Ōkami\" holds \"Ō\"" + cannot},
      {{{category, "Ćwiczenia"}}, {}, "The category \"Ćwiczenia\" holds \"Ć\"" + cannot},
      {{{subcategory, "Άλμα"}}, {}, "The subcategory \"Άλμα\" holds \"Ά\"" + cannot},
      {{{trainer, "€5"}}, {}, "The trainer \"€5\" holds \"€\"" + cannot},
      {{{disks, "２"}}, {}, "The number of disks \"２\" holds \"２\"" + cannot},
      {{}, {"game.dł"}, "The extension of disk file 1 \"dł\" holds \"ł\"" + cannot},
      {{{disks, "2"}}, {"one.d64", "two.Dł"}, "The extension of disk file 2 \"Dł\" holds \"ł\"" + cannot},
      // The first text in the order of the settings lines, then the disks.
      {{{trainer, "€5"}, {company, "Ōkami"}}, {}, "The company \"Ōkami\" holds \"Ō\"" + cannot},
      {{{disks, "２"}}, {"game.dł"}, "The number of disks \"２\" holds \"２\"" + cannot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages.texts.clear();
    entry = GameEntry{};
    entry.title = "Foo";
    // Fields a case does not name keep the defaults of a fresh GameEntry.
    for (const auto& [field, text] : c.texts) entry.*field = text;
    entry.snapshotPath = Attach("game.vsf", "snapshot");
    for (size_t i = 0; i < c.diskFiles.size(); ++i) {
      if (c.diskFiles[i]) entry.diskPaths[i] = Attach(c.diskFiles[i], "disk");
    }
    const std::vector<std::string> before = WorkingFolderFiles();
    CreateGameArchive(entry, messages);
    // Only the first offending text is reported, and neither a settings file nor games/ is left.
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
    EXPECT_EQ(WorkingFolderFiles(), before) << "temporary settings file left behind";
    EXPECT_FALSE(fs::exists("games"));
  }
}

// Only what the archive stores is checked: a folder's name and a disk the
// disk rule leaves out are not.
TEST_F(CreateGameArchiveTest, PacksAFileWhoseOtherNamesAreBeyondLatin1) {
  // Disks=1 leaves the second disk out, so its extension is not checked, and the folder and
  // snapshot file names are not stored, only their endings.
  entry.title = "Foo";
  entry.disks = "1";
  entry.diskPaths = {Attach("Łódź/game.d64", "disk one"), Attach("two.dł", "disk two")};
  entry.snapshotPath = Attach("Łódź.vsf", "snapshot");
  const InspectedZip zip = Press("games/Foo.zip");
  EXPECT_EQ(zip.Names(), (std::vector<std::string>{"Foo.ini", "Foo.d64", "Foo.vsf"}));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Package games///Foo.zip has been created."});
}

// Latin-1 letters are stored as their own bytes, in the settings and in the names.
TEST_F(CreateGameArchiveTest, StoresLatin1TextsAsTheirBytes) {
  // The Latin-1 texts are given in UTF-8 here and come out one byte each in the settings and the
  // entry names, while the folders on disk and the message keep UTF-8.
  entry.title = "Café Olé";
  entry.year = "1984±1";
  entry.company = "Société Générale";
  entry.category = "Ärcade";
  entry.subcategory = "Plätformer";
  entry.trainer = "½";
  entry.disks = "1";
  entry.diskPaths[0] = Attach("jeu.dö", "disk");
  const InspectedZip zip = Press("games/Ärcade/Plätformer/Café Olé.zip");
  ASSERT_EQ(zip.Names(), (std::vector<std::string>{"Caf\xE9 Ol\xE9.ini", "Caf\xE9 Ol\xE9.d\xF6"}));
  // Load takes the single disk's extension with only a-z upper-cased, so the Latin-1 letter stays
  // lower-case; SID=0 comes from the songNumber of a fresh entry.
  EXPECT_EQ(zip.entries[0].bytes,
            "Title=Caf\xE9 Ol\xE9\r\nYear=1984\xB1" "1\r\nCompany=Soci\xE9t\xE9 G\xE9n\xE9rale\r\n"
            "Category=\xC4rcade\r\nSubCategory=Pl\xE4tformer\r\nTrainer=\xBD\r\nDisks=1\r\nSID=0\r\n"
            "Load=D\xF6\r\n");
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"Package games/Ärcade/Plätformer/Café Olé.zip has been created."});
}

}  // namespace
