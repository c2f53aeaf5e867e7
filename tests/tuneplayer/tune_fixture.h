#pragma once
// A tiny PSID tune for the player's tests. Its init routine counts its calls
// at $2000 and keeps the accumulator at $2001; its play routine counts its
// calls at $2002/$2003 (low, high) and copies $2010/$2011 to the CIA 1 timer A
// bytes, so a test sets the next frame length by writing those two bytes; a
// nonzero $2012 makes it loop for ever instead of returning, and a nonzero
// $2014 makes it wait before it returns (PlayDelay below).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct TuneHeader {
  uint8_t songs = 1;
  uint8_t startSong = 1;
  uint8_t speed = 0;  // lowest byte of the speed field
  std::string name = "Test Tune";
  std::string author = "Test Author";
  std::string released = "2026 Test";
};

inline constexpr uint16_t kInitCount = 0x2000;
inline constexpr uint16_t kInitAccumulator = 0x2001;
inline constexpr uint16_t kPlayCount = 0x2002;
inline constexpr uint16_t kTimerSource = 0x2010;
inline constexpr uint16_t kPlayNeverReturns = 0x2012;
inline constexpr uint16_t kPlayDelay = 0x2013;  // first pass, passes

// The wait loop's two bytes for a play call of an exact length: with passes
// p from 1 to 255 and a first pass f from 1 to 256 (256 written as 0), the
// call runs 15 + 4 f + 1026 (p - 1) steps, one more when its count's low
// byte wraps to 0. 12 steps without the wait.
struct PlayDelay {
  uint8_t firstPass;
  uint8_t passes;
};
inline constexpr PlayDelay kPlay199999Steps = {235, 195};

inline void SetPlayDelay(uint8_t* memory, PlayDelay delay) {
  memory[kPlayDelay] = delay.firstPass;
  memory[kPlayDelay + 1] = delay.passes;
}

inline std::vector<uint8_t> MakeTune(const TuneHeader& header = {}) {
  const uint8_t code[] = {
      0x00, 0x10,                    // load address $1000
      0xEE, 0x00, 0x20,              // $1000 INC $2000
      0x8D, 0x01, 0x20,              //       STA $2001
      0x60,                          //       RTS
      0, 0, 0, 0, 0, 0, 0, 0, 0,     //       (to $1010)
      0xEE, 0x02, 0x20,              // $1010 INC $2002
      0xD0, 0x03,                    //       BNE $1018
      0xEE, 0x03, 0x20,              //       INC $2003
      0xAD, 0x10, 0x20,              // $1018 LDA $2010
      0x8D, 0x04, 0xDC,              //       STA $DC04
      0xAD, 0x11, 0x20,              //       LDA $2011
      0x8D, 0x05, 0xDC,              //       STA $DC05
      0xAD, 0x12, 0x20,              //       LDA $2012
      0xF0, 0x03,                    //       BEQ $102C
      0x4C, 0x29, 0x10,              // $1029 JMP $1029
      0xAC, 0x14, 0x20,              // $102C LDY $2014
      0xF0, 0x0B,                    //       BEQ $103C
      0xAE, 0x13, 0x20,              //       LDX $2013
      0xCA,                          // $1034 DEX
      0xEA, 0xEA,                    //       NOP; NOP
      0xD0, 0xFB,                    //       BNE $1034
      0x88,                          //       DEY
      0xD0, 0xF8,                    //       BNE $1034
      0x60,                          // $103C RTS
  };
  std::vector<uint8_t> file(0x7C + sizeof code, 0);
  std::memcpy(file.data(), "PSID", 4);
  file[0x05] = 2;     // version
  file[0x07] = 0x7C;  // data offset; load address 0: taken from the data
  file[0x0A] = 0x10;  // init $1000
  file[0x0C] = 0x10;  // play $1010
  file[0x0D] = 0x10;
  file[0x0F] = header.songs;
  file[0x11] = header.startSong;
  file[0x15] = header.speed;
  std::memcpy(&file[0x16], header.name.data(), std::min<size_t>(header.name.size(), 32));
  std::memcpy(&file[0x36], header.author.data(), std::min<size_t>(header.author.size(), 32));
  std::memcpy(&file[0x56], header.released.data(), std::min<size_t>(header.released.size(), 32));
  std::memcpy(&file[0x7C], code, sizeof code);
  return file;
}
