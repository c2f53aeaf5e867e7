#pragma once
// Cratewright's form: its controls, the timer that copies them into the game
// record, the paint of the cover canvas and the loop that hands each button
// or list action to its handler.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packer/game_entry.h"
#include "packer/message_sink.h"
#include "platform/draw2d.h"
#include "platform/form.h"
#include "platform/image.h"

inline constexpr std::string_view kPackerTitle = "Cratewright 0.1";
inline constexpr int kPackerClientWidth = 330;
inline constexpr int kPackerClientHeight = 660;
// The packer sets no application title of its own.
inline constexpr std::string_view kMessageCaption = "Tarnwick Application";

extern const std::array<std::string_view, 9> kCategoryItems;
extern const std::array<std::string_view, 52> kSubcategoryItems;

struct PackerControls {
  ControlId titleField = 0;
  ControlId yearField = 0;
  ControlId companyField = 0;
  ControlId categoryCombo = 0;
  ControlId subcategoryCombo = 0;
  ControlId trainerField = 0;
  ControlId disksField = 0;
  ControlId songField = 0;
  ControlId coverCanvas = 0;
  ControlId attachCoverButton = 0;
  ControlId coverNameField = 0;
  ControlId attachSidButton = 0;
  ControlId sidNameField = 0;
  ControlId playSidButton = 0;
  ControlId stopSidButton = 0;
  std::array<ControlId, 2> attachDiskButtons{};
  std::array<ControlId, 2> diskNameFields{};
  ControlId attachSnapshotButton = 0;
  ControlId snapshotNameField = 0;
  ControlId createArchiveButton = 0;
  ControlId resetAllButton = 0;
  ControlId refreshTimer = 0;
};

// What the packer's logic calls beyond its form.
struct PackerPlatform {
  Form* form = nullptr;
  // The open-file dialog: empty title, the filter, opened in the working folder.
  // The chosen file's full path, or empty when cancelled.
  std::function<std::string(std::string_view filter)> askOpenFile;
  // A cover picture decoded masked and filtered, or null.
  std::function<std::shared_ptr<Image>(const std::string& path)> loadCover;
  // The drawing layer over the canvas's GL context, which is current when called.
  std::function<Draw2D&()> canvasDraw;
  // CreateGameArchive in the program; tests record the calls.
  std::function<void(const GameEntry&, MessageSink&)> createArchive;
};

class Packer {
 public:
  explicit Packer(PackerPlatform platform);

  // The controls in their order, then the timer. The window already exists.
  void BuildForm();
  // Takes events until the window is closed or the application asked to end.
  void RunEventLoop();
  // One event of the loop; false once the program is to end.
  bool HandleEvent(const GuiEvent& event);

  void Tick();
  void Paint();
  void DispatchAction(const GuiEvent& event);

  void AttachDisk(int index);
  void AttachSnapshot();
  void AttachCover();
  void AttachAndPreviewTune();
  void PlaySong();
  void StopSong();
  void ResetAll();
  void TakeChosenCategory(int index);

  GameEntry& entry() { return entry_; }
  const PackerControls& controls() const { return controls_; }

 private:
  class FormMessages : public MessageSink {
   public:
    explicit FormMessages(Form& form) : form_(form) {}
    void ShowMessage(const std::string& text) override;

   private:
    Form& form_;
  };

  // A text field at x 80 with its label; the field starts empty.
  ControlId TextField(int y, int w, int labelY, const std::string& label);
  ControlId DropList(int y, int labelY, const std::string& label,
                     std::span<const std::string_view> items);
  // Runs the dialog; on a choice stores the path and shows its file name.
  bool AttachFile(std::string_view filter, std::string& path, ControlId nameField);

  PackerPlatform platform_;
  Form& form_;
  FormMessages messages_;
  PackerControls controls_;
  GameEntry entry_;
};

// The text after a path's last "\" or "/".
std::string FileNameOf(const std::string& path);
