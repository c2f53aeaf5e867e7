#pragma once
// A stand-in for the tune player, linked into the packer's tests in place of
// the real one: loads are scripted by path, every call is logged.
#include <map>
#include <string>
#include <vector>

#include "tuneplayer/tsid.h"

struct FakeTunes {
  // Song count of each readable path; any other path cannot be read.
  std::map<std::string, int> songsByPath;
  std::vector<std::string> calls;  // "Load p", "TrackCount", "SetVolume 0.4", "Play n", "Stop"
  std::string currentPath;
  bool playing = false;
};

// The one fake player's script and log; reset by each test's fixture.
FakeTunes& Tunes();
