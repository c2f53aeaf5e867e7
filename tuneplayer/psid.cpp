// PSID tune loading: checks the header, copies the texts and header values the
// player needs, and places the C64 data in memory. Header words are big-endian;
// a load address inside the data is little-endian.
//
//   0x00 "PSID"   0x07 data offset (low byte)   0x08 load   0x0A init
//   0x0C play     0x0F songs (low byte)         0x11 start song (low byte)
//   0x15 speed (lowest byte)   0x16 name   0x36 author   0x56 released
#include <algorithm>
#include <cstring>

#include "tuneplayer/sid_machine.h"

namespace {

constexpr int32_t kHeaderBytesRead = 0x76;
constexpr int32_t kMaxFileLength = 0xFFFF;

uint16_t BigEndianWord(const uint8_t* data, int offset) {
  return static_cast<uint16_t>(data[offset] << 8 | data[offset + 1]);
}

// Up to the first zero byte, the rest zero; 32 non-zero bytes stay unterminated.
void CopyText(const uint8_t* field, char (&text)[32]) {
  const uint8_t* end = std::find(field, field + 32, 0);
  std::fill(std::copy(field, end, text), text + 32, '\0');
}

// Every byte the loader reads must lie inside the file: the header, and the
// load address when it comes from the data.
bool HeaderAndDataFit(const uint8_t* data, int32_t length) {
  if (length < kHeaderBytesRead || length > kMaxFileLength) return false;
  const int32_t dataOffset = data[0x07];
  const bool addressInData = BigEndianWord(data, 0x08) == 0;
  return length >= dataOffset + (addressInData ? 2 : 0);
}

}  // namespace

uint16_t SidMachine::LoadPsid(const uint8_t* data, int32_t length, uint16_t& initAddress, uint16_t& playAddress,
                              uint8_t& currentSong, uint8_t& lastSong, uint8_t& speedFlags, char (&name)[32],
                              char (&author)[32], char (&released)[32]) {
  if (length <= 100) return 0;
  if (std::memcmp(data, "PSID", 4) != 0) return 0;
  if (!HeaderAndDataFit(data, length)) return 0;
  CopyText(data + 0x16, name);
  CopyText(data + 0x36, author);
  CopyText(data + 0x56, released);
  return LoadMemoryImage(data, static_cast<uint16_t>(length), initAddress, playAddress, currentSong, lastSong,
                         speedFlags);
}

// Expects a file that LoadPsid has accepted.
uint16_t SidMachine::LoadMemoryImage(const uint8_t* data, uint16_t size, uint16_t& initAddress,
                                     uint16_t& playAddress, uint8_t& currentSong, uint8_t& lastSong,
                                     uint8_t& speedFlags) {
  int32_t dataStart = data[0x07];
  uint16_t loadAddress = BigEndianWord(data, 0x08);
  initAddress = BigEndianWord(data, 0x0A);
  playAddress = BigEndianWord(data, 0x0C);
  lastSong = static_cast<uint8_t>(data[0x0F] - 1);
  currentSong = static_cast<uint8_t>(data[0x11] - 1);
  if (loadAddress == 0) {
    loadAddress = static_cast<uint16_t>(data[dataStart] | data[dataStart + 1] << 8);
    dataStart += 2;
  }
  speedFlags = data[0x15];

  std::memset(memory, 0, sizeof memory);
  // Data that would run past $FFFF are cut there.
  const int32_t count = std::min<int32_t>(size - dataStart, 0x10000 - loadAddress);
  std::memcpy(memory + loadAddress, data + dataStart, count);

  if (playAddress == 0) {
    // The init routine installs its play routine as the interrupt vector.
    CallRoutine(initAddress, 0);
    playAddress = static_cast<uint16_t>(memory[0x0314] | memory[0x0315] << 8);
  }
  // A load address of $0000 doubles as the refusal, even after the load.
  return loadAddress;
}
