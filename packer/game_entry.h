#pragma once
// The packer's record of the game being packed, one for the whole run. The
// form copies its texts in at every tick; the attach buttons and "Reset all"
// set the paths, the cover picture and the tune.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Image;
class TSID;

struct GameEntry {
  std::string title;        // base name of the archive, the settings file and every entry
  std::string year;
  std::string company;
  std::string category;     // selected item, empty while none is selected
  std::string subcategory;  // selected item, empty while none is selected
  std::string trainer;
  std::string disks;        // its integer value chooses the disk naming
  std::string coverPath;    // empty: nothing attached
  std::shared_ptr<Image> coverImage;  // what the cover canvas shows
  std::string sidPath;
  int32_t songNumber = 0;   // 0-based song of the tune
  std::shared_ptr<TSID> sidTune;      // the player holding the attached tune
  std::array<std::string, 2> diskPaths;
  std::string snapshotPath;
};
