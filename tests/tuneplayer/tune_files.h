#pragma once
// The real PSID tunes of the shared test data.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string TunePath(const std::string& file) { return std::string(CORVINEL_TESTDATA) + "/psid/" + file; }

inline std::vector<uint8_t> ReadTune(const std::string& file) {
  std::ifstream in(TunePath(file), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
