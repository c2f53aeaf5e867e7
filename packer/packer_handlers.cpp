/*
 * Handles the packer's buttons. Each attach runs the open-file dialog with its own filter; on a
 * choice it stores the path in the record and shows the file name beside the button, while a
 * cancel leaves both unchanged. The tune handlers load the attached file into a player, check the
 * song number against its track count, and play or stop it. Reset all empties the record's paths,
 * picture, tune and fields.
 */
#include "packer/packer_form.h"

#include "tuneplayer/tsid.h"

namespace {
// Filter entries are separated by ";", and each entry's label by ":" from its comma-separated
// extensions.
constexpr std::string_view kDisk1Filter =
    "All (.d64 .prg .crt):d64,prg,crt;D64 Diskimage (.d64):d64;Executables (.prg):prg;"
    "Cartridges (.crt):crt";
constexpr std::string_view kDisk2Filter =
    "D64 Diskimage (.d64):d64;Executables (.prg):prg;Cartridges (.crt):crt";
constexpr std::string_view kSnapshotFilter = "VICE Snapshot Files (.vsf):vsf";
constexpr std::string_view kCoverFilter = "PNG Image Files (.png):png";
constexpr std::string_view kTuneFilter = "PSID Files (.sid .psid):sid,psid";
// Set before every Play.
constexpr float kTuneVolume = 0.4f;
}  // namespace

// Returns the whole path when it has no separator; for example, "C:\games\x.d64" gives "x.d64".
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns false on a cancel, with the path and field untouched.
bool Packer::AttachFile(std::string_view filter, std::string& path, ControlId nameField) {
  std::string chosen = platform_.askOpenFile(filter);
  if (chosen.empty()) return false;
  path = std::move(chosen);
  form_.SetText(nameField, FileNameOf(path));
  return true;
}

void Packer::AttachDisk(int index) {
  AttachFile(index == 0 ? kDisk1Filter : kDisk2Filter, entry_.diskPaths[index],
             controls_.diskNameFields[index]);
}

void Packer::AttachSnapshot() {
  AttachFile(kSnapshotFilter, entry_.snapshotPath, controls_.snapshotNameField);
}

void Packer::AttachCover() {
  std::string chosen = platform_.askOpenFile(kCoverFilter);
  if (chosen.empty()) return;
  entry_.coverPath = std::move(chosen);
  // A picture that fails to decode leaves coverImage null while the path stays attached and is
  // still packed.
  entry_.coverImage = platform_.loadCover(entry_.coverPath);
  form_.SetText(controls_.coverNameField, FileNameOf(entry_.coverPath));
}

void Packer::AttachAndPreviewTune() {
  // The song that plays goes on while the dialog is open.
  if (!AttachFile(kTuneFilter, entry_.sidPath, controls_.sidNameField)) return;
  // On a failed load, sidTune becomes null, so Play and Stop do nothing, yet sidPath stays set and
  // is packed.
  entry_.sidTune = TSID::Load(entry_.sidPath);
  if (!entry_.sidTune) return;
  const int32_t songs = entry_.sidTune->TrackCount();
  // For example, with a 3-song tune and song 5 typed, the song becomes 0 and the message reads
  // "There are only 3 Songs!".
  if (entry_.songNumber < 0 || entry_.songNumber >= songs) {
    entry_.songNumber = 0;
    form_.SetText(controls_.songField, "0");
    messages_.ShowMessage("There are only " + std::to_string(songs) + " Songs!");
  }
  entry_.sidTune->SetVolume(kTuneVolume);
  entry_.sidTune->Play(entry_.songNumber);
}

void Packer::PlaySong() {
  // Only attaching tests the song number against the tune.
  if (!entry_.sidTune) return;
  entry_.sidTune->SetVolume(kTuneVolume);
  entry_.sidTune->Play(entry_.songNumber);
}

void Packer::StopSong() {
  if (entry_.sidTune) entry_.sidTune->Stop();
}

void Packer::ResetAll() {
  const PackerControls& c = controls_;
  // Stopped before being dropped, so nothing keeps playing after the reset.
  if (entry_.sidTune) {
    entry_.sidTune->Stop();
    entry_.sidTune = nullptr;
  }
  entry_.coverImage = nullptr;
  // Both disk paths become empty.
  entry_.diskPaths = {};
  entry_.snapshotPath.clear();
  entry_.coverPath.clear();
  entry_.sidPath.clear();
  for (ControlId field : {c.titleField, c.yearField, c.companyField, c.trainerField, c.disksField,
                          c.songField, c.coverNameField, c.sidNameField, c.diskNameFields[0],
                          c.diskNameFields[1], c.snapshotNameField}) {
    form_.SetText(field, "");
  }
  // Clearing the selection raises no action of the lists.
  form_.ClearSelection(c.categoryCombo);
  // The record's category and subcategory become empty at the next tick, when Tick reads the
  // lists.
  form_.ClearSelection(c.subcategoryCombo);
}

// Tick overwrites this with the list's text at every tick.
void Packer::TakeChosenCategory(int index) {
  entry_.category = form_.ItemText(controls_.categoryCombo, index);
}
