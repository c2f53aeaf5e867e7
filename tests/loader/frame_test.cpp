// The frame loop driven through fakes of the window, clock and player.
#include "loader/frame.h"

#include <gtest/gtest.h>

#include "loader_fakes.h"

namespace {

using Calls = std::vector<std::string>;

// Fixture for RunFrame: fakes_ owns the window, clock and tune fakes, and SetUp builds platform_
// from them. state_ starts from its defaults, which the tests below show to be computer picture 1,
// music on and fade 0.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { platform_ = fakes_.Platform(); }
  // Advances the fake clock by 17 before each frame; RunFrame returns false when the loop should
  // end.
  bool Frame() {
    fakes_.clock.now += 17;
    return RunFrame(state_, platform_);
  }
  // Sets the pointer and queues one hit of the button, which the next frame consumes.
  void Click(int button, int x, int y) {
    fakes_.window.x = x;
    fakes_.window.y = y;
    fakes_.window.buttonHits.insert(button);
  }

  LoaderFakes fakes_;
  LoaderPlatform platform_;
  LoaderState state_;
};

// The rectangle runs from 32,640 to 132,740. Its left and top edges are inside and its right and
// bottom edges outside, so 131,739 hits while 132,700 and 100,740 miss.
TEST(PointInRectTest, HalfOpenOnBothAxes) {
  struct Case {
    int32_t x, y, expected;
  };
  const Case cases[] = {{32, 640, 1}, {131, 739, 1}, {132, 700, 0}, {100, 639, 0},
                        {31, 700, 0}, {100, 740, 0}, {-5, -5, 0}};
  for (const Case& c : cases) EXPECT_EQ(PointInRect(c.x, c.y, 32, 640, 132, 740), c.expected) << c.x << "," << c.y;
  EXPECT_EQ(PointInRect(-3, -3, -5, -5, 0, 0), 1);  // signed comparisons
}

// F1 steps the picture up by one modulo 3: from the default 1 to 2, then 0, then back to 1.
TEST_F(FrameTest, F1CyclesTheComputerPicture) {
  for (int32_t expected : {2, 0, 1}) {
    fakes_.window.keyHits.insert(kKeyF1);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(state_.computerModel, expected);
  }
  ASSERT_TRUE(Frame());  // no new hit, no change
  EXPECT_EQ(state_.computerModel, 1);
}

// F2 and F3 each flip their own picture between 0 and 1, so a second frame with F2 alone flips
// only the floppy back.
TEST_F(FrameTest, F2AndF3SwitchTheButtonPictures) {
  fakes_.window.keyHits = {kKeyF2, kKeyF3};
  ASSERT_TRUE(Frame());
  EXPECT_EQ(state_.floppyModel, 1);
  EXPECT_EQ(state_.joystickModel, 1);
  fakes_.window.keyHits = {kKeyF2};
  ASSERT_TRUE(Frame());
  EXPECT_EQ(state_.floppyModel, 0);
  EXPECT_EQ(state_.joystickModel, 1);
}

// The first F4 turns music off and stops the player; the second turns it on and plays tuneSong,
// here 3.
TEST_F(FrameTest, F4StopsAndThenRestartsTheCurrentSong) {
  state_.sidTune = fakes_.tune;
  state_.tuneSong = 3;
  fakes_.window.keyHits = {kKeyF4};
  ASSERT_TRUE(Frame());
  EXPECT_EQ(state_.musicOn, 0);
  fakes_.window.keyHits = {kKeyF4};
  ASSERT_TRUE(Frame());
  EXPECT_EQ(state_.musicOn, 1);
  EXPECT_EQ(fakes_.tuneCalls, (Calls{"Stop", "Play 3"}));  // no volume set here
}

TEST_F(FrameTest, F4WithoutAPlayerOnlySwitchesTheFlag) {
  fakes_.window.keyHits = {kKeyF4};
  ASSERT_TRUE(Frame());
  EXPECT_EQ(state_.musicOn, 0);
  EXPECT_TRUE(fakes_.tuneCalls.empty());
}

// Escape ends the frame before the pending F1 is handled and before anything is presented; a close
// request does the same.
TEST_F(FrameTest, EscapeAndTheCloseBoxEndTheLoopBeforeAnythingElse) {
  fakes_.window.keyHits = {kKeyEscape, kKeyF1};
  EXPECT_FALSE(Frame());
  EXPECT_EQ(state_.computerModel, 1);
  EXPECT_EQ(fakes_.window.presents, 0);

  fakes_.window.keyHits = {kKeyF1};
  fakes_.window.closeRequested = true;
  EXPECT_FALSE(Frame());
  EXPECT_EQ(state_.computerModel, 1);
}

// The load area is 32,640 to 132,740 and the start area 825,640 to 928,740, both half-open. The
// pointer alone sets the hover flags each frame, with no click needed.
TEST_F(FrameTest, HotAreasFollowThePointer) {
  struct Case {
    int x, y;
    int32_t overLoad, overStart;
  };
  const Case cases[] = {{131, 739, 1, 0}, {32, 640, 1, 0}, {132, 700, 0, 0}, {100, 639, 0, 0},
                        {824, 700, 0, 0}, {825, 700, 0, 1}, {927, 739, 0, 1}, {928, 700, 0, 0},
                        {900, 740, 0, 0}, {820, 635, 0, 0}};
  for (const Case& c : cases) {
    fakes_.window.x = c.x;
    fakes_.window.y = c.y;
    ASSERT_TRUE(Frame());
    EXPECT_EQ(state_.overLoad, c.overLoad) << c.x << "," << c.y;
    EXPECT_EQ(state_.overStart, c.overStart) << c.x << "," << c.y;
  }
}

// The load click sets fade to 0 before the file dialog opens; an empty answer from the dialog
// counts as cancelled.
TEST_F(FrameTest, ALoadClickResetsTheFadeAndTheMouse) {
  state_.fade = 1;
  float fadeAtDialog = -1;
  platform_.askOpenFile = [&](const std::string&, std::string_view, const std::string&) {
    fadeAtDialog = state_.fade;
    return std::string();  // cancelled
  };
  Click(kMouseLeft, 131, 739);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(fakes_.window.flushes, 2);  // ResetMouseState, then the end of the frame
  EXPECT_EQ(fadeAtDialog, 0.0f);
}

// Without a gameFile, each start click shows the same message. Fade only climbs by 0.01 per frame,
// from 0 to 0.02, so the message leaves it alone.
TEST_F(FrameTest, StartClickWithoutAGameAsksForOneEveryTime) {
  for (int i = 0; i < 2; ++i) {
    Click(kMouseLeft, 825, 640);
    ASSERT_TRUE(Frame());
  }
  EXPECT_EQ(fakes_.messages, (Calls{"Corvinel: Please load a game first!", "Corvinel: Please load a game first!"}));
  EXPECT_EQ(state_.fade, 0.02f);  // only the frames' own fade steps
}

TEST_F(FrameTest, StartClickWithAGameShowsNoMessage) {
  state_.gameFile = "/games/Elite.zip";
  Click(kMouseLeft, 900, 700);
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(fakes_.messages.empty());
}

// A hit counts only in the frame it arrives and only where the pointer is at that moment. Moving
// onto an area later triggers nothing, and fade stays at 1.
TEST_F(FrameTest, AClickActsOnlyInItsOwnFrameAndPlace) {
  state_.fade = 1;
  Click(kMouseLeft, 132, 700);  // just outside the load area
  ASSERT_TRUE(Frame());
  fakes_.window.x = 100;  // onto the load area, no new click
  fakes_.window.y = 700;
  ASSERT_TRUE(Frame());
  fakes_.window.x = 900;  // and onto the start area
  ASSERT_TRUE(Frame());
  EXPECT_EQ(state_.fade, 1.0f);
  EXPECT_TRUE(fakes_.messages.empty());
}

// A right click anywhere unloads the game: the name fields and the cover are cleared, while
// folder, year, song, disk count, load type, flags and config stay. The built-in tune is loaded at
// volume 4/10 and played on song 0, not on tuneSong, and fade restarts from 0.
TEST_F(FrameTest, RightClickUnloadsAndBringsBackTheBuiltInTune) {
  state_.gameFile = "/games/Elite.zip";
  state_.gameDir = "/games/";
  state_.gameName = "Elite";
  state_.gameCompany = "Firebird";
  state_.gameCategory = "Space";
  state_.gameSubcategory = "Trading";
  state_.gameTrainer = "+5";
  state_.gameYear = 1985;
  state_.tuneSong = 2;
  state_.diskCount = 2;
  state_.loadType = "vsf";
  state_.trueDrive = "true";
  state_.fullScreen = "false";
  state_.configMap["disks"] = "2";
  state_.coverImage = std::make_shared<Image>();
  state_.fade = 1;
  Click(kMouseRight, 500, 100);
  ASSERT_TRUE(Frame());

  EXPECT_EQ(fakes_.tuneCalls, (Calls{"Load incbin::Remark_Music.sid", "SetVolume 4/10", "Play 0"}));
  EXPECT_EQ(state_.sidTune, fakes_.tune);
  EXPECT_EQ(state_.fade, 0.01f);  // reset, then this frame's step
  for (const std::string* cleared : {&state_.gameFile, &state_.gameName, &state_.gameCompany,
                                     &state_.gameCategory, &state_.gameSubcategory, &state_.gameTrainer})
    EXPECT_TRUE(cleared->empty());
  EXPECT_EQ(state_.coverImage, nullptr);
  EXPECT_EQ(state_.gameDir, "/games/");
  EXPECT_EQ(state_.gameYear, 1985);
  EXPECT_EQ(state_.tuneSong, 2);
  EXPECT_EQ(state_.diskCount, 2);
  EXPECT_EQ(state_.loadType, "vsf");
  EXPECT_EQ(state_.trueDrive, "true");
  EXPECT_EQ(state_.fullScreen, "false");
  EXPECT_EQ(state_.configMap.at("disks"), "2");

  // F4 off and on afterwards restarts the built-in tune on the game's song.
  fakes_.tuneCalls.clear();
  fakes_.window.keyHits = {kKeyF4};
  ASSERT_TRUE(Frame());
  fakes_.window.keyHits = {kKeyF4};
  ASSERT_TRUE(Frame());
  EXPECT_EQ(fakes_.tuneCalls, (Calls{"Stop", "Play 2"}));
}

// With music off, the built-in tune is loaded and its volume set but it is not played. When
// loading fails, nothing more is called and sidTune becomes null.
TEST_F(FrameTest, RightClickWithMusicOffOrAnUnreadableTuneStartsNothing) {
  state_.musicOn = 0;
  Click(kMouseRight, 10, 10);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(fakes_.tuneCalls, (Calls{"Load incbin::Remark_Music.sid", "SetVolume 4/10"}));

  fakes_.tuneCalls.clear();
  fakes_.tuneReadable = false;
  state_.musicOn = 1;
  Click(kMouseRight, 10, 10);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(fakes_.tuneCalls, (Calls{"Load incbin::Remark_Music.sid"}));
  EXPECT_EQ(state_.sidTune, nullptr);
}

// A left hit over no area is still consumed. The frame clears the screen, flushes the mouse and
// presents exactly once each.
TEST_F(FrameTest, EveryFrameDrawsFlushesTheMouseAndPresents) {
  fakes_.window.buttonHits = {kMouseLeft};  // over no area: never asked about
  ASSERT_TRUE(Frame());
  EXPECT_EQ(fakes_.draw.clears, 1);
  EXPECT_EQ(fakes_.window.flushes, 1);
  EXPECT_TRUE(fakes_.window.buttonHits.empty());
  EXPECT_EQ(fakes_.window.presents, 1);
}

}  // namespace
