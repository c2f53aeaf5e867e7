/*
 * Builds Cratewright's controls at fixed positions, then runs a loop that turns each form event
 * into a handler call. BuildForm starts the refresh timer last. From then on, Tick copies every
 * text and list into entry_, so the record handed to the archive writer is at most one tick old.
 * Paint draws the cover picture through the platform's drawing layer. Actions are matched against
 * the ids kept in controls_, so BuildForm must run before any event is handled.
 */
#include "packer/packer_form.h"

#include "platform/text_value.h"

// The item texts are also the folder names the archive is filed under.
const std::array<std::string_view, 9> kCategoryItems = {
    "Adventure", "Arcade",     "Miscellaneous", "Platformer", "Racing",
    "Shoot'em Up", "Simulation", "Sports",      "Strategy"};

// As with the categories, the chosen text becomes the folder below the category in the archive
// path.
const std::array<std::string_view, 52> kSubcategoryItems = {
    "3D",           "Arcade 2D",       "Arcade 3D",        "Basketball",   "Beat'em Up",
    "Billard",      "Boardgame",       "Boulder Dash",     "Bowling",      "Boxing",
    "Breakout",     "Cardgame",        "Cars",             "Cycle",        "D-Scrolling",
    "Educational",  "Fighting",        "Flight",           "Football",     "Formula One",
    "Gambling",     "Golf",            "Graphics+Text",    "H-Scrolling",  "Ice Hockey",
    "Isometric",    "Marine",          "Miscellaneous",    "Motorcycle",   "Multi Screen",
    "Multi-Event",  "Multi-Scrolling", "Pacman",           "Pinball",      "Platformer",
    "Pornography",  "Puzzle",          "Quiz",             "RPG 2D",       "RPG 3D",
    "Scrolling Screen", "Single Screen", "Skiing",         "Space",        "Tank",
    "Tennis",       "Text only",       "Trade",            "Vertical",     "Volleyball",
    "V-Scrolling",  "War"};

namespace {
// Size of each drop list's opened list, passed to SetComboDropHeight.
constexpr int kDropWidth = 220;
constexpr int kDropHeight = 500;
// Rate handed to StartTimer for the refresh timer whose ticks run Tick.
constexpr int kTicksPerSecond = 60;
}  // namespace

// Every archive writer message appears in an information box under kMessageCaption.
void Packer::FormMessages::ShowMessage(const std::string& text) {
  form_.ShowInformation(std::string(kMessageCaption), text);
}

// Members initialise in declaration order: platform_ is moved in first, form_ then binds to
// *platform_.form, which must not be null, and messages_ is built over form_.
Packer::Packer(PackerPlatform platform)
    : platform_(std::move(platform)), form_(*platform_.form), messages_(form_) {}

// The field is 22 high at x 80; the label starts at x 5 and spans the client width less 10.
ControlId Packer::TextField(int y, int w, int labelY, const std::string& label) {
  const ControlId field = form_.AddTextField(80, y, w, 22);
  // Each label spans its row, overlapping the input made just before it.
  form_.AddLabel(5, labelY, form_.ClientWidth() - 10, 24, label);
  form_.SetText(field, "");
  return field;
}

// The list is 220 wide at x 80, with its label laid out as in TextField.
ControlId Packer::DropList(int y, int labelY, const std::string& label,
                           std::span<const std::string_view> items) {
  const ControlId list = form_.AddDropList(80, y, 220, 22);
  form_.SetComboDropHeight(list, kDropWidth, kDropHeight);
  form_.AddLabel(5, labelY, form_.ClientWidth() - 10, 24, label);
  // Items are appended in array order, so a list index equals the item's position in the array.
  for (std::string_view item : items) form_.AppendItem(list, std::string(item));
  return list;
}

// Each id returned is stored in controls_ for DispatchAction to match.
void Packer::BuildForm() {
  PackerControls& c = controls_;
  c.titleField = TextField(2, 220, 4, "Game Title");
  c.yearField = TextField(32, 50, 34, "Year");
  c.companyField = TextField(60, 220, 64, "Company");
  c.categoryCombo = DropList(92, 94, "Category", kCategoryItems);
  c.subcategoryCombo = DropList(122, 124, "Subcategory", kSubcategoryItems);
  c.trainerField = TextField(150, 50, 154, "Trainer");
  c.disksField = TextField(180, 50, 184, "Disks");
  c.songField = TextField(210, 50, 214, "SID Song #");
  c.coverCanvas = form_.AddCanvas(5, 240, 320, 200);
  c.attachCoverButton = form_.AddButton(5, 448, 100, 24, "Attach Cover");
  c.coverNameField = form_.AddTextField(110, 448, 215, 22);
  c.attachSidButton = form_.AddButton(5, 478, 100, 24, "Attach SID Song");
  c.sidNameField = form_.AddTextField(110, 478, 215, 22);
  c.playSidButton = form_.AddButton(5, 508, 100, 24, "Play SID");
  c.stopSidButton = form_.AddButton(110, 508, 100, 24, "Stop SID");
  c.attachDiskButtons[0] = form_.AddButton(5, 538, 100, 24, "Attach Disk File 1");
  c.diskNameFields[0] = form_.AddTextField(110, 538, 215, 22);
  c.attachDiskButtons[1] = form_.AddButton(5, 568, 100, 24, "Attach Disk File 2");
  c.diskNameFields[1] = form_.AddTextField(110, 568, 215, 22);
  c.attachSnapshotButton = form_.AddButton(5, 598, 100, 24, "Attach Snapshot");
  c.snapshotNameField = form_.AddTextField(110, 598, 215, 22);
  c.createArchiveButton = form_.AddButton(5, 628, 195, 24, "Create Game Archive");
  c.resetAllButton = form_.AddButton(210, 628, 115, 24, "Reset all");
  // Started after every control exists, so Tick never reads a control that has not been made.
  c.refreshTimer = form_.StartTimer(kTicksPerSecond);
}

void Packer::RunEventLoop() {
  // All the work happens in HandleEvent; the loop ends on its first false.
  while (HandleEvent(form_.WaitEvent())) {
  }
}

// Only a window close or a terminate request returns false; unknown kinds are ignored.
bool Packer::HandleEvent(const GuiEvent& event) {
  switch (event.kind) {
    case TimerTick:
      Tick();
      return true;
    case GadgetPaint:
      Paint();
      return true;
    case GadgetAction:
      DispatchAction(event);
      return true;
    case WindowClose:
    case AppTerminate:
      return false;
    default:
      return true;
  }
}

void Packer::Tick() {
  const PackerControls& c = controls_;
  // The repaint request leads to a GadgetPaint event, and Paint redraws the cover.
  form_.Repaint(c.coverCanvas);
  entry_.title = form_.Text(c.titleField);
  entry_.year = form_.Text(c.yearField);
  entry_.company = form_.Text(c.companyField);
  // Empty while nothing is selected. The subcategory is only ever taken here, since DispatchAction
  // has no branch for its list.
  entry_.category = form_.Text(c.categoryCombo);
  entry_.subcategory = form_.Text(c.subcategoryCombo);
  entry_.trainer = form_.Text(c.trainerField);
  entry_.disks = form_.Text(c.disksField);
  // Any integer is accepted here, even one beyond the tune's songs; only attaching a tune checks
  // it.
  entry_.songNumber = IntegerValue(form_.Text(c.songField));
}

void Packer::Paint() {
  form_.BeginCanvasPaint(controls_.coverCanvas);
  // The first call creates the drawing layer, because the canvas's context is current only between
  // these two paint calls.
  Draw2D& draw = platform_.canvasDraw();
  // With no cover attached, the canvas is left cleared.
  draw.Cls();
  if (entry_.coverImage) {
    // Tint, alpha and scale stay as the layer starts; only the blend is set.
    draw.SetBlend(BlendMode::Mask);
    draw.DrawImage(*entry_.coverImage, 0, 0);
  }
  form_.PresentCanvas(controls_.coverCanvas);
}

// Compares the source with each stored id in turn, and the first match wins; actions from other
// controls do nothing.
void Packer::DispatchAction(const GuiEvent& event) {
  const PackerControls& c = controls_;
  const ControlId source = event.source;
  if (source == c.resetAllButton) {
    ResetAll();
  } else if (source == c.attachDiskButtons[0]) {
    AttachDisk(0);
  } else if (source == c.attachDiskButtons[1]) {
    AttachDisk(1);
  } else if (source == c.attachSnapshotButton) {
    AttachSnapshot();
  } else if (source == c.attachCoverButton) {
    AttachCover();
  } else if (source == c.createArchiveButton) {
    // Packs entry_ as the last tick copied it.
    platform_.createArchive(entry_, messages_);
  } else if (source == c.attachSidButton) {
    AttachAndPreviewTune();
  } else if (source == c.playSidButton) {
    PlaySong();
  } else if (source == c.stopSidButton) {
    StopSong();
  } else if (source == c.categoryCombo) {
    // The action's data is taken as the chosen item's index.
    TakeChosenCategory(event.data);
  }
}
