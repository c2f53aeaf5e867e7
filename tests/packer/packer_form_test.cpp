/*
 * Tests the packer form against FakeForm, FakeDraw and the scripted tune player. The PackerTest
 * fixture clears the tune log, wires every PackerPlatform callback to scripted state (a queue of
 * dialog answers, a table of decodable covers, a list of created archives), then builds the form,
 * so each test starts from freshly created controls. Tests change controls with Type and Choose,
 * which only edit the records, and drive the packer with Press, Tick, Paint and the event loop,
 * then compare logs. A recurring rule is that handlers work on the entry copied at the last Tick,
 * not on the live controls.
 */
#include "packer/packer_form.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "tests/packer/fake_form.h"
#include "tests/packer/fake_tsid.h"

namespace {

using Calls = std::vector<std::string>;

class PackerTest : public testing::Test {
 protected:
  PackerTest() {
    // The tune log is a process-wide static shared by every test, so it is emptied before the
    // Packer is built and can log anything.
    Tunes() = {};
    PackerPlatform platform;
    platform.form = &form;
    platform.askOpenFile = [this](std::string_view filter) {
      filters.emplace_back(filter);
      // The hook runs before an answer is taken, so it sees and can change state as it stands
      // while the dialog is up.
      if (whileDialogOpen) whileDialogOpen();
      std::string answer = answers.empty() ? std::string() : answers.front();
      if (!answers.empty()) answers.pop_front();
      return answer;
    };
    platform.loadCover = [this](const std::string& path) -> std::shared_ptr<Image> {
      // Every requested path is recorded, decodable or not; paths missing from pictures decode to
      // nullptr.
      decoded.push_back(path);
      auto size = pictures.find(path);
      if (size == pictures.end()) return nullptr;
      auto image = std::make_shared<Image>();
      image->width = size->second.first;
      image->height = size->second.second;
      return image;
    };
    platform.canvasDraw = [this]() -> Draw2D& { return draw; };
    platform.createArchive = [this](const GameEntry& entry, MessageSink&) {
      // Only a copy of the entry is kept; the message sink is not used.
      archived.push_back(entry);
    };
    packer = std::make_unique<Packer>(std::move(platform));
    // Built here so the ids returned by c() are valid in every test.
    packer->BuildForm();
  }

  const PackerControls& c() { return packer->controls(); }
  GameEntry& entry() { return packer->entry(); }

  // Type and Choose edit the record directly, posting no event and logging nothing, so the packer
  // sees the change only when it next reads the control.
  void Type(ControlId field, const std::string& text) { form.Control(field).text = text; }
  void Choose(ControlId list, int index) { form.Control(list).selected = index; }
  // Dispatches straight to the packer instead of going through the event queue.
  void Press(ControlId control, int data = 0) { packer->DispatchAction({GadgetAction, control, data}); }
  // Attaches a tune file that the fake player reads as the given song count.
  void AttachTune(const std::string& path, int songs) {
    // The count is scripted before the press so the player's Load accepts the path the dialog
    // returns.
    Tunes().songsByPath[path] = songs;
    answers.push_back(path);
    Press(c().attachSidButton);
  }

  FakeForm form;
  FakeDraw draw;
  std::deque<std::string> answers;  // the dialog's results, in turn; empty: cancelled
  std::vector<std::string> filters;
  std::function<void()> whileDialogOpen;
  std::map<std::string, std::pair<int, int>> pictures;  // decodable covers by path
  std::vector<std::string> decoded;
  std::vector<GameEntry> archived;
  std::unique_ptr<Packer> packer;
};

// --- the form ---

TEST_F(PackerTest, CreatesEveryControlInOrderAtItsPlace) {
  struct Expected {
    const char* kind;
    int x, y, w, h;
    const char* text;
  };
  // Ids are positions in this list plus one, so the title field is 1 and the year field 3; the
  // SetText log checked below depends on that numbering.
  const std::vector<Expected> expected = {
      {"text", 80, 2, 220, 22, ""},          {"label", 5, 4, 320, 24, "Game Title"},
      {"text", 80, 32, 50, 22, ""},          {"label", 5, 34, 320, 24, "Year"},
      {"text", 80, 60, 220, 22, ""},         {"label", 5, 64, 320, 24, "Company"},
      {"list", 80, 92, 220, 22, ""},         {"label", 5, 94, 320, 24, "Category"},
      {"list", 80, 122, 220, 22, ""},        {"label", 5, 124, 320, 24, "Subcategory"},
      {"text", 80, 150, 50, 22, ""},         {"label", 5, 154, 320, 24, "Trainer"},
      {"text", 80, 180, 50, 22, ""},         {"label", 5, 184, 320, 24, "Disks"},
      {"text", 80, 210, 50, 22, ""},         {"label", 5, 214, 320, 24, "SID Song #"},
      {"canvas", 5, 240, 320, 200, ""},
      {"button", 5, 448, 100, 24, "Attach Cover"},       {"text", 110, 448, 215, 22, ""},
      {"button", 5, 478, 100, 24, "Attach SID Song"},    {"text", 110, 478, 215, 22, ""},
      {"button", 5, 508, 100, 24, "Play SID"},           {"button", 110, 508, 100, 24, "Stop SID"},
      {"button", 5, 538, 100, 24, "Attach Disk File 1"}, {"text", 110, 538, 215, 22, ""},
      {"button", 5, 568, 100, 24, "Attach Disk File 2"}, {"text", 110, 568, 215, 22, ""},
      {"button", 5, 598, 100, 24, "Attach Snapshot"},    {"text", 110, 598, 215, 22, ""},
      {"button", 5, 628, 195, 24, "Create Game Archive"},
      {"button", 210, 628, 115, 24, "Reset all"},
      {"timer", 0, 0, 0, 0, ""},
  };
  // ASSERT, not EXPECT, so the loop below never indexes past the controls that exist.
  ASSERT_EQ(form.controls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i + 1));
    const FakeControl& got = form.controls[i];
    EXPECT_EQ(got.kind, expected[i].kind);
    EXPECT_EQ(got.x, expected[i].x);
    EXPECT_EQ(got.y, expected[i].y);
    EXPECT_EQ(got.w, expected[i].w);
    EXPECT_EQ(got.h, expected[i].h);
    EXPECT_EQ(got.text, expected[i].text);
  }
  EXPECT_EQ(form.Control(c().refreshTimer).rate, 60);
  // The six typed fields are emptied right after their labels, in order.
  EXPECT_EQ(form.log, (Calls{"SetText 1 ", "SetText 3 ", "SetText 5 ", "SetText 11 ",
                             "SetText 13 ", "SetText 15 "}));
}

TEST_F(PackerTest, ListsHoldTheirItemsInOrderWithNoneSelected) {
  const Calls categories = {"Adventure",   "Arcade",     "Miscellaneous", "Platformer", "Racing",
                            "Shoot'em Up", "Simulation", "Sports",        "Strategy"};
  const Calls subcategories = {
      "3D",           "Arcade 2D",        "Arcade 3D",     "Basketball",      "Beat'em Up",
      "Billard",      "Boardgame",        "Boulder Dash",  "Bowling",         "Boxing",
      "Breakout",     "Cardgame",         "Cars",          "Cycle",           "D-Scrolling",
      "Educational",  "Fighting",         "Flight",        "Football",        "Formula One",
      "Gambling",     "Golf",             "Graphics+Text", "H-Scrolling",     "Ice Hockey",
      "Isometric",    "Marine",           "Miscellaneous", "Motorcycle",      "Multi Screen",
      "Multi-Event",  "Multi-Scrolling",  "Pacman",        "Pinball",         "Platformer",
      "Pornography",  "Puzzle",           "Quiz",          "RPG 2D",          "RPG 3D",
      "Scrolling Screen", "Single Screen", "Skiing",       "Space",           "Tank",
      "Tennis",       "Text only",        "Trade",         "Vertical",        "Volleyball",
      "V-Scrolling",  "War"};
  EXPECT_EQ(form.Control(c().categoryCombo).items, categories);
  EXPECT_EQ(form.Control(c().subcategoryCombo).items, subcategories);
  for (ControlId list : {c().categoryCombo, c().subcategoryCombo}) {
    EXPECT_EQ(form.Control(list).dropWidth, 220);
    EXPECT_EQ(form.Control(list).dropHeight, 500);
  }
  // With nothing selected a list reads as empty text, so one Tick leaves both categories empty.
  packer->Tick();
  EXPECT_EQ(entry().category, "");
  EXPECT_EQ(entry().subcategory, "");
}

// --- the tick ---

TEST_F(PackerTest, TickRequestsARepaintFirstThenCopiesTheFormUnchanged) {
  // Spaces, a leading plus and trailing letters must reach the entry as typed; only the song field
  // is parsed.
  Type(c().titleField, " Café ");
  Type(c().yearField, "1984");
  Type(c().companyField, "Ocean");
  Choose(c().categoryCombo, 1);
  // Index 1 of the category list is "Arcade" and index 34 of the subcategory list is "Platformer".
  Choose(c().subcategoryCombo, 34);
  Type(c().trainerField, "+3");
  Type(c().disksField, "2x");
  Type(c().songField, "  7 songs");
  // Cleared so the only form call left to check is the Tick's single repaint of the cover canvas.
  form.log.clear();
  packer->Tick();
  EXPECT_EQ(form.log, Calls{"Repaint " + std::to_string(c().coverCanvas)});
  EXPECT_EQ(entry().title, " Café ");
  EXPECT_EQ(entry().year, "1984");
  EXPECT_EQ(entry().company, "Ocean");
  EXPECT_EQ(entry().category, "Arcade");
  EXPECT_EQ(entry().subcategory, "Platformer");
  EXPECT_EQ(entry().trainer, "+3");
  EXPECT_EQ(entry().disks, "2x");
  EXPECT_EQ(entry().songNumber, 7);
}

TEST_F(PackerTest, TickTakesTheSongNumberAsTheTextsIntegerValue) {
  // Leading spaces are skipped and digits are read up to the first non-digit ("1e3" gives 1); "$"
  // starts hexadecimal in either case ("$1F" is 31), "%" starts binary ("%101" is 5), "0x10" stops
  // after its 0, and a bare sign gives 0.
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"", 0},      {"abc", 0}, {"+", 0},     {"-", 0},     {"  7", 7}, {"7 songs", 7},
      {"1e3", 1},   {"-2", -2}, {"$1F", 31},  {"$1f", 31},  {"%101", 5}, {"0x10", 0},
  };
  for (const auto& [text, number] : cases) {
    Type(c().songField, text);
    packer->Tick();
    EXPECT_EQ(entry().songNumber, number) << '"' << text << '"';
  }
}

TEST_F(PackerTest, HandlersSeeTheLastTickNotTheControls) {
  Type(c().titleField, "Old");
  packer->Tick();
  Type(c().titleField, "New");
  // No Tick runs between the typing and the press, so the archive carries the title from the
  // earlier Tick.
  Press(c().createArchiveButton);
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_EQ(archived[0].title, "Old");
}

// --- the paint ---

TEST_F(PackerTest, PaintClearsDrawsTheCoverAtItsOwnSizeWithMaskAndPresents) {
  pictures["/covers/big.png"] = {640, 400};
  pictures["/covers/small.png"] = {160, 100};
  const std::string canvas = std::to_string(c().coverCanvas);
  struct Case {
    const char* path;
    Calls drawn;
  };
  // A decoded cover is drawn at its own size at 0,0 in mask blend; a path that did not decode
  // leaves only the clear.
  for (const Case& test : {Case{"/covers/big.png", {"Cls", "Blend mask", "Image 640x400 at 0,0"}},
                           Case{"/covers/small.png", {"Cls", "Blend mask", "Image 160x100 at 0,0"}},
                           Case{"/covers/not-a-picture.png", {"Cls"}}}) {
    SCOPED_TRACE(test.path);
    // Each pass attaches a new cover, so the undecodable third one replaces the image left by the
    // second.
    answers.push_back(test.path);
    Press(c().attachCoverButton);
    form.log.clear();
    draw.log.clear();
    packer->Paint();
    EXPECT_EQ(draw.log, test.drawn);
    EXPECT_EQ(form.log, (Calls{"Begin " + canvas, "Present " + canvas}));
  }
}

// --- the loop and the dispatch ---

TEST_F(PackerTest, LoopHandlesEventsInOrderUntilTheWindowIsClosed) {
  Type(c().titleField, "Typed");
  // The TimerTick copies "Typed" into the entry before the archive action, and the paint with no
  // cover attached draws only the clear.
  form.queue.Post({TimerTick, c().refreshTimer, 1});
  form.queue.Post({GadgetPaint, c().coverCanvas, 0});
  form.queue.Post({0x1234, 0, 0});  // a kind the loop does not know
  form.queue.Post({GadgetAction, c().createArchiveButton, 0});
  form.queue.Post({WindowClose, 0, 0});
  form.queue.Post({GadgetPaint, c().coverCanvas, 0});
  packer->RunEventLoop();
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_EQ(archived[0].title, "Typed");
  EXPECT_EQ(draw.log, Calls{"Cls"});
  EXPECT_EQ(form.queue.Size(), 1u);  // nothing after the close is taken
}

TEST_F(PackerTest, AppTerminateEndsTheLoopToo) {
  // Both closing kinds return false, ending the loop.
  EXPECT_FALSE(packer->HandleEvent({AppTerminate, 0, 0}));
  EXPECT_FALSE(packer->HandleEvent({WindowClose, 0, 0}));
  // A kind other than the two closing ones returns true, keeping the loop going.
  EXPECT_TRUE(packer->HandleEvent({0x200, 0, 0}));
}

TEST_F(PackerTest, EachActionSourceReachesItsHandler) {
  struct Case {
    const char* name;
    // A pointer to member lets one table reach each control through c().
    ControlId PackerControls::*control;
    Calls filters;
  };
  const std::vector<Case> cases = {
      {"Attach Cover", &PackerControls::attachCoverButton, {"PNG Image Files (.png):png"}},
      {"Attach SID Song", &PackerControls::attachSidButton, {"PSID Files (.sid .psid):sid,psid"}},
      {"Attach Snapshot", &PackerControls::attachSnapshotButton,
       {"VICE Snapshot Files (.vsf):vsf"}},
      {"Play SID", &PackerControls::playSidButton, {}},
      {"Stop SID", &PackerControls::stopSidButton, {}},
      {"Reset all", &PackerControls::resetAllButton, {}},
      {"Title field", &PackerControls::titleField, {}},
      {"Subcategory list", &PackerControls::subcategoryCombo, {}},
      {"Cover name field", &PackerControls::coverNameField, {}},
  };
  // Controls that open no dialog, including a text field and a list, are pressed too and must
  // leave filters empty.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    filters.clear();
    Press(c().*test.control);
    EXPECT_EQ(filters, test.filters);
  }
  // Filters read "description:ext,ext" groups joined by ";"; disk 1 puts an extra "All" group
  // first, disk 2 does not.
  Press(c().attachDiskButtons[0]);
  Press(c().attachDiskButtons[1]);
  EXPECT_EQ(filters,
            (Calls{"All (.d64 .prg .crt):d64,prg,crt;D64 Diskimage (.d64):d64;"
                   "Executables (.prg):prg;Cartridges (.crt):crt",
                   "D64 Diskimage (.d64):d64;Executables (.prg):prg;Cartridges (.crt):crt"}));
  // None of the presses above may create an archive.
  EXPECT_TRUE(archived.empty());
  Press(c().createArchiveButton);
  EXPECT_EQ(archived.size(), 1u);
}

TEST_F(PackerTest, ChoosingACategoryMakesItCurrentBeforeTheNextTick) {
  // Press's data carries the chosen index: index 5 of the categories is "Shoot'em Up", taken at
  // once, while the subcategory press leaves its value empty until a Tick.
  Press(c().categoryCombo, 5);
  EXPECT_EQ(entry().category, "Shoot'em Up");
  Press(c().subcategoryCombo, 3);
  EXPECT_EQ(entry().subcategory, "");
}

TEST_F(PackerTest, TicksWaitingBehindADialogAreOneTickAfterIt) {
  whileDialogOpen = [this] {
    // Forty ticks and two Play presses pile up while the disk dialog is open.
    for (int32_t tick = 1; tick <= 40; ++tick) form.queue.Post({TimerTick, c().refreshTimer, tick});
    form.queue.Post({GadgetAction, c().playSidButton, 0});
    form.queue.Post({GadgetAction, c().playSidButton, 0});
  };
  answers.push_back("/games/disk.d64");
  form.queue.Post({GadgetAction, c().attachDiskButtons[0], 0});
  // WaitEvent returns the attach press the test posted, and handling it opens the dialog that
  // fills the queue.
  EXPECT_TRUE(packer->HandleEvent(form.WaitEvent()));
  // Of the 42 events posted during the dialog, only the tick numbered 40 and one Play press remain
  // queued, in that order.
  ASSERT_EQ(form.queue.Size(), 2u);
  EXPECT_EQ(*form.queue.Take(), (GuiEvent{TimerTick, c().refreshTimer, 40}));
  EXPECT_EQ(*form.queue.Take(), (GuiEvent{GadgetAction, c().playSidButton, 0}));
}

// --- attaching files ---

TEST_F(PackerTest, AttachingStoresThePathAndShowsItsFileNameUnchanged) {
  struct Case {
    const char* name;
    ControlId PackerControls::*button;
    std::string GameEntry::*path;
    ControlId PackerControls::*nameField;
  };
  const std::vector<Case> cases = {
      {"snapshot", &PackerControls::attachSnapshotButton, &GameEntry::snapshotPath,
       &PackerControls::snapshotNameField},
      {"cover", &PackerControls::attachCoverButton, &GameEntry::coverPath,
       &PackerControls::coverNameField},
      {"tune", &PackerControls::attachSidButton, &GameEntry::sidPath, &PackerControls::sidNameField},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The upper-case extension checks that the shown name keeps the path's spelling.
    answers.push_back("/home/me/Games/Foo/Bar.D64");
    Press(c().*test.button);
    EXPECT_EQ(entry().*test.path, "/home/me/Games/Foo/Bar.D64");
    EXPECT_EQ(form.Control(c().*test.nameField).text, "Bar.D64");
    // A cancelled dialog leaves the attachment as it was.
    Press(c().*test.button);
    EXPECT_EQ(entry().*test.path, "/home/me/Games/Foo/Bar.D64");
    EXPECT_EQ(form.Control(c().*test.nameField).text, "Bar.D64");
  }
  for (int disk : {0, 1}) {
    // The first press takes the queued answer and the second finds the queue empty, so it acts as
    // a cancel and must change nothing.
    answers.push_back("/d/Disk " + std::to_string(disk + 1) + ".Prg");
    Press(c().attachDiskButtons[disk]);
    Press(c().attachDiskButtons[disk]);
    EXPECT_EQ(entry().diskPaths[disk], "/d/Disk " + std::to_string(disk + 1) + ".Prg");
    EXPECT_EQ(form.Control(c().diskNameFields[disk]).text,
              "Disk " + std::to_string(disk + 1) + ".Prg");
  }
}

TEST(FileNameOf, TakesTheTextAfterTheLastSeparatorOfEitherKind) {
  // Either separator counts, mixed in one path; a trailing separator leaves an empty name.
  EXPECT_EQ(FileNameOf("C:\\Games\\Foo.d64"), "Foo.d64");
  EXPECT_EQ(FileNameOf("\\Games\\Foo\\Bar.D64"), "Bar.D64");
  EXPECT_EQ(FileNameOf("/home/a\\b/c.vsf"), "c.vsf");
  EXPECT_EQ(FileNameOf("plain.png"), "plain.png");
  EXPECT_EQ(FileNameOf("/folder/"), "");
}

TEST_F(PackerTest, CoverIsDecodedAnewEachTimeAndANonPictureLeavesNone) {
  pictures["/c/cover.png"] = {160, 100};
  // The fourth answer is an explicit empty string, so that press is cancelled even though an
  // answer was queued.
  answers = {"/c/cover.png", "/c/cover.png", "/c/notes.txt", ""};
  Press(c().attachCoverButton);
  Press(c().attachCoverButton);
  // The same path picked twice is decoded twice; nothing is cached.
  EXPECT_EQ(decoded, (Calls{"/c/cover.png", "/c/cover.png"}));
  ASSERT_TRUE(entry().coverImage);
  Press(c().attachCoverButton);
  EXPECT_FALSE(entry().coverImage);
  EXPECT_EQ(entry().coverPath, "/c/notes.txt");
  EXPECT_EQ(form.Control(c().coverNameField).text, "notes.txt");
  EXPECT_TRUE(form.messages.empty());
  Press(c().attachCoverButton);  // cancelled
  // The cancelled press decodes nothing, so the count stays at the three real choices.
  EXPECT_EQ(decoded.size(), 3u);
}

// --- the tune preview ---

TEST_F(PackerTest, AttachingATuneTestsTheSongNumberAgainstItsSongCount) {
  struct Case {
    int songs;
    std::string songText;
    Calls played;
    std::string message;  // empty: none
  };
  // Song numbers from 0 to count-1 play as given; any other number plays song 0, shows one
  // message, and resets both the field and the entry to 0, as with 3 and -1 against 3 songs.
  const std::vector<Case> cases = {
      {3, "2", {"SetVolume 0.4", "Play 2"}, ""},
      {3, "0", {"SetVolume 0.4", "Play 0"}, ""},
      {3, "3", {"SetVolume 0.4", "Play 0"}, "There are only 3 Songs!"},
      {3, "-1", {"SetVolume 0.4", "Play 0"}, "There are only 3 Songs!"},
      {1, "1", {"SetVolume 0.4", "Play 0"}, "There are only 1 Songs!"},
      {1, "", {"SetVolume 0.4", "Play 0"}, ""},
      {256, "255", {"SetVolume 0.4", "Play 255"}, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.songs) + " songs, song " + test.songText);
    Type(c().songField, test.songText);
    // The Tick puts the typed song number into the entry before the tune is attached.
    packer->Tick();
    form.messages.clear();
    form.log.clear();
    Tunes().calls.clear();
    // While the message is open the tune has not started yet.
    Calls callsWhileMessageOpen;
    // The snapshot holds the calls made while the message was open; it must stop at TrackCount, so
    // volume and play come only after the box closes.
    form.whileMessageOpen = [&] { callsWhileMessageOpen = Tunes().calls; };
    AttachTune("/t/tune.sid", test.songs);
    Calls expected = {"Load /t/tune.sid", "TrackCount"};
    expected.insert(expected.end(), test.played.begin(), test.played.end());
    EXPECT_EQ(Tunes().calls, expected);
    if (test.message.empty()) {
      EXPECT_TRUE(form.messages.empty());
      EXPECT_EQ(form.Control(c().songField).text, test.songText);
    } else {
      ASSERT_EQ(form.messages.size(), 1u);
      EXPECT_EQ(form.messages[0].caption, "Tarnwick Application");
      EXPECT_EQ(form.messages[0].text, test.message);
      EXPECT_EQ(callsWhileMessageOpen, (Calls{"Load /t/tune.sid", "TrackCount"}));
      EXPECT_EQ(form.Control(c().songField).text, "0");
      EXPECT_EQ(entry().songNumber, 0);
    }
  }
}

TEST_F(PackerTest, AnUnreadableTuneLeavesNoTuneButKeepsItsName) {
  AttachTune("/t/first.sid", 2);
  answers.push_back("/t/gone.sid");
  Tunes().calls.clear();
  Press(c().attachSidButton);
  // The unreadable load logs no TrackCount, and the name still changes to the new file.
  EXPECT_EQ(Tunes().calls, Calls{"Load /t/gone.sid"});
  EXPECT_FALSE(entry().sidTune);
  EXPECT_EQ(entry().sidPath, "/t/gone.sid");
  EXPECT_EQ(form.Control(c().sidNameField).text, "gone.sid");
  EXPECT_TRUE(form.messages.empty());
  // With no tune held, Play and Stop reach the player not at all.
  Press(c().playSidButton);
  Press(c().stopSidButton);
  EXPECT_EQ(Tunes().calls, Calls{"Load /t/gone.sid"});
}

TEST_F(PackerTest, PlayHandsTheSongNumberOnUntestedAndStopStops) {
  AttachTune("/t/three.sid", 3);
  Type(c().songField, "7");
  // Play uses the entry's song 7 against a three-song tune; only attaching checks the range.
  packer->Tick();
  Tunes().calls.clear();
  Press(c().playSidButton);
  Press(c().playSidButton);
  Press(c().stopSidButton);
  // Each Play sets the volume again before starting the song.
  EXPECT_EQ(Tunes().calls,
            (Calls{"SetVolume 0.4", "Play 7", "SetVolume 0.4", "Play 7", "Stop"}));
  EXPECT_TRUE(form.messages.empty());
}

TEST_F(PackerTest, PlayAndStopDoNothingBeforeATuneAndAfterResetAll) {
  Press(c().playSidButton);
  Press(c().stopSidButton);
  EXPECT_TRUE(Tunes().calls.empty());
  AttachTune("/t/tune.sid", 1);
  // Reset drops the tune, so the later presses must log nothing.
  Press(c().resetAllButton);
  Tunes().calls.clear();
  Press(c().playSidButton);
  Press(c().stopSidButton);
  EXPECT_TRUE(Tunes().calls.empty());
}

TEST_F(PackerTest, ASecondTuneReplacesTheFirstOnlyOnceItsDialogCloses) {
  AttachTune("/t/first.sid", 1);
  bool playingWhileOpen = false;
  // The flag captures whether the first tune was still playing while the dialog stood open.
  whileDialogOpen = [&] { playingWhileOpen = Tunes().playing; };
  Tunes().calls.clear();
  Press(c().attachSidButton);  // cancelled
  EXPECT_TRUE(playingWhileOpen);
  EXPECT_TRUE(Tunes().calls.empty());
  EXPECT_TRUE(Tunes().playing);
  EXPECT_EQ(entry().sidPath, "/t/first.sid");

  // The flag is true again: the first tune played on during the second dialog and stopped only
  // with the new Load.
  AttachTune("/t/second.sid", 2);
  EXPECT_TRUE(playingWhileOpen);
  EXPECT_EQ(Tunes().calls,
            (Calls{"Load /t/second.sid", "TrackCount", "SetVolume 0.4", "Play 0"}));
  EXPECT_EQ(Tunes().currentPath, "/t/second.sid");
  EXPECT_EQ(form.Control(c().sidNameField).text, "second.sid");

  Tunes().calls.clear();
  AttachTune("/t/second.sid", 2);  // the same file again reloads and restarts it
  EXPECT_EQ(Tunes().calls,
            (Calls{"Load /t/second.sid", "TrackCount", "SetVolume 0.4", "Play 0"}));
}

// --- Reset all ---

TEST_F(PackerTest, ResetAllStopsTheSongAndEmptiesTheFormInOrder) {
  pictures["/c/cover.png"] = {320, 200};
  // Four answers feed the four presses below, in order; the tune takes its answer through
  // AttachTune.
  answers = {"/d/one.d64", "/d/two.d64", "/d/snap.vsf", "/c/cover.png"};
  Press(c().attachDiskButtons[0]);
  Press(c().attachDiskButtons[1]);
  Press(c().attachSnapshotButton);
  Press(c().attachCoverButton);
  AttachTune("/t/tune.sid", 1);
  for (ControlId field : {c().titleField, c().yearField, c().companyField, c().trainerField,
                          c().disksField, c().songField}) {
    Type(field, "x");
  }
  Choose(c().categoryCombo, 2);
  Choose(c().subcategoryCombo, 7);
  packer->Tick();
  form.log.clear();
  Tunes().calls.clear();

  Press(c().resetAllButton);

  // Reset reaches the player with a single Stop and drops tune, cover and every attached path.
  EXPECT_EQ(Tunes().calls, Calls{"Stop"});
  EXPECT_FALSE(Tunes().playing);
  EXPECT_FALSE(entry().sidTune);
  EXPECT_FALSE(entry().coverImage);
  EXPECT_EQ(entry().diskPaths[0], "");
  EXPECT_EQ(entry().diskPaths[1], "");
  EXPECT_EQ(entry().snapshotPath, "");
  EXPECT_EQ(entry().coverPath, "");
  EXPECT_EQ(entry().sidPath, "");
  Calls expected;
  // Six typed fields are emptied first, then five file-name fields, then both lists are cleared.
  for (ControlId field : {c().titleField, c().yearField, c().companyField, c().trainerField,
                          c().disksField, c().songField, c().coverNameField, c().sidNameField,
                          c().diskNameFields[0], c().diskNameFields[1], c().snapshotNameField}) {
    expected.push_back("SetText " + std::to_string(field) + " ");
  }
  expected.push_back("Clear " + std::to_string(c().categoryCombo));
  expected.push_back("Clear " + std::to_string(c().subcategoryCombo));
  EXPECT_EQ(form.log, expected);
  // No action of the category list, and the texts wait for the next tick.
  EXPECT_TRUE(form.queue.Empty());
  // "Miscellaneous", index 2, stays from the Tick before the reset, because reset does not read
  // the controls back.
  EXPECT_EQ(entry().category, "Miscellaneous");

  // This Tick reads the emptied controls, so the archive shows every field blank and song 0.
  packer->Tick();
  Press(c().createArchiveButton);
  ASSERT_EQ(archived.size(), 1u);
  const GameEntry& packed = archived[0];
  EXPECT_EQ(packed.title, "");
  EXPECT_EQ(packed.category, "");
  EXPECT_EQ(packed.subcategory, "");
  EXPECT_EQ(packed.songNumber, 0);
  EXPECT_EQ(packed.diskPaths[0] + packed.diskPaths[1] + packed.snapshotPath + packed.coverPath +
                packed.sidPath,
            "");
}

}  // namespace
