/*
 * Checks SidMachine::LoadPsid against hand-built PSID images and real tune files. MakePsid writes
 * a big-endian header from a Header and appends the data bytes. Load runs LoadPsid on a machine
 * fresh from ResetMachine and gathers the outputs into a Tune that starts with sentinels, so any
 * output left unwritten keeps its sentinel. A returned load address of 0 marks a refused file.
 * Accepted files must place their data and derive song numbers and speed flags from the header,
 * and real tunes' routines must end by themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tuneplayer/sid_machine.h"

namespace {

namespace fs = std::filesystem;

// What LoadPsid hands back, pre-set to sentinels so untouched fields show.
struct Tune {
  uint16_t load = 0xBEEF;
  uint16_t init = 0xBEEF;
  uint16_t play = 0xBEEF;
  uint8_t currentSong = 0xEE;
  uint8_t lastSong = 0xEE;
  uint8_t speedFlags = 0xEE;
  // These arrays are filled with '#' and have no terminator, so name[0] still being '#' shows that
  // no text was copied.
  char name[32];
  char author[32];
  char released[32];
  Tune() {
    std::memset(name, '#', 32);
    std::memset(author, '#', 32);
    std::memset(released, '#', 32);
  }
};

// LoadPsid returns the load address, or 0 for a refused file, and writes every other value through
// its reference arguments.
Tune Load(SidMachine& m, const std::vector<uint8_t>& file) {
  Tune t;
  t.load = m.LoadPsid(file.data(), static_cast<int32_t>(file.size()), t.init, t.play, t.currentSong, t.lastSong,
                      t.speedFlags, t.name, t.author, t.released);
  return t;
}

// This builds a machine as ResetMachine leaves it, not with the shared helper's rate and volume
// setup. WorkedExample expects S to be 0xFF on such a machine when no init call has run.
std::unique_ptr<SidMachine> FreshMachine() {
  auto m = std::make_unique<SidMachine>();
  m->ResetMachine();
  return m;
}

// PSID header words are big-endian, so 0x1003 becomes the bytes 0x10, 0x03.
void PutWord(std::vector<uint8_t>& file, size_t offset, uint16_t value) {
  file[offset] = static_cast<uint8_t>(value >> 8);
  file[offset + 1] = static_cast<uint8_t>(value);
}

// A version-2 header (data at 0x7C) followed by the given data bytes.
struct Header {
  // By default the data goes to $1000, init is its first byte and play is three bytes on, with one
  // song starting at 1. A dataOffset of 0x76 gives the version-1 header length.
  uint16_t load = 0x1000, init = 0x1000, play = 0x1003, songs = 1, startSong = 1;
  uint32_t speed = 0;
  uint8_t dataOffset = 0x7C;
};

// The header starts as zeros, so the text fields from 0x16 on stay empty. The version word is
// always 2. The 32-bit speed is written high word first: 0xFFFF0081 puts 0xFFFF at 0x12 and 0x0081
// at 0x14.
std::vector<uint8_t> MakePsid(const Header& h, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> file(h.dataOffset, 0);
  std::memcpy(file.data(), "PSID", 4);
  PutWord(file, 0x04, 2);
  PutWord(file, 0x06, h.dataOffset);
  PutWord(file, 0x08, h.load);
  PutWord(file, 0x0A, h.init);
  PutWord(file, 0x0C, h.play);
  PutWord(file, 0x0E, h.songs);
  PutWord(file, 0x10, h.startSong);
  PutWord(file, 0x12, static_cast<uint16_t>(h.speed >> 16));
  PutWord(file, 0x14, static_cast<uint16_t>(h.speed));
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// A header load address of 0 makes the first two data bytes the address, low byte first: 0x00,
// 0xE0 gives $E000. The four 0x60 bytes then fill $E000 to $E003, and $E004 stays 0.
TEST(Psid, WorkedExample) {
  const std::vector<uint8_t> data = {0x00, 0xE0, 0x60, 0x60, 0x60, 0x60};
  const auto file = MakePsid({.load = 0, .init = 0xE000, .play = 0xE003}, data);
  auto m = FreshMachine();
  const Tune t = Load(*m, file);
  EXPECT_EQ(t.load, 0xE000);
  EXPECT_EQ(t.init, 0xE000);
  EXPECT_EQ(t.play, 0xE003);
  EXPECT_EQ(t.lastSong, 0);
  EXPECT_EQ(t.currentSong, 0);
  EXPECT_EQ(t.speedFlags, 0);
  EXPECT_EQ(m->memory[0xE000], file[0x7E]);
  EXPECT_EQ(m->memory[0xE003], 0x60);
  EXPECT_EQ(m->memory[0xE004], 0x00);
  EXPECT_EQ(m->S, 0xFF);  // no init call was made
}

TEST(Psid, RefusedFilesWriteNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  auto withMagic = [](std::vector<uint8_t> file, const char* magic) {
    std::memcpy(file.data(), magic, 4);
    return file;
  };
  auto cut = [](std::vector<uint8_t> file, size_t length) {
    file.resize(length);
    return file;
  };
  const auto plain = MakePsid({}, {0x60});
  const auto addressInData = MakePsid({.load = 0}, {0x00, 0x10, 0x60});
  // plain is 0x7D bytes long. Cut to 117 bytes, it ends before 0x76, and cut to 0x7B it ends
  // before the data offset. Cut to 0x7D, addressInData keeps only one of its two address bytes.
  const Case cases[] = {
      {"100 bytes beginning with PSID", cut(plain, 100)},
      {"RSID", withMagic(plain, "RSID")},
      {"no magic", withMagic(plain, "psid")},
      {"shorter than the header bytes read", cut(plain, 117)},
      {"shorter than the data offset", cut(plain, 0x7B)},
      {"load address in the data, cut inside it", cut(addressInData, 0x7D)},
      {"longer than 65,535 bytes", MakePsid({}, std::vector<uint8_t>(65536 - 0x7C, 0xEA))},
  };
  // $1000 is where the default header would place data, so it must still be zero after a refusal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = FreshMachine();
    const Tune t = Load(*m, c.file);
    EXPECT_EQ(t.load, 0);
    EXPECT_EQ(t.init, 0xBEEF);
    EXPECT_EQ(t.play, 0xBEEF);
    EXPECT_EQ(t.lastSong, 0xEE);
    EXPECT_EQ(t.name[0], '#');
    EXPECT_EQ(m->memory[0x1000], 0);
  }
}

// A file of exactly 65,535 bytes is accepted, one byte below the refused 65,536. An embedded
// address of 0x00, 0x20 with nothing after it still loads at $2000.
TEST(Psid, ShortestAcceptedFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    uint16_t load;
  } cases[] = {
      {"version 1 header, no data", MakePsid({.dataOffset = 0x76}, {}), 0x1000},
      {"data offset at the end of the file", MakePsid({}, {}), 0x1000},
      {"only the load address in the data", MakePsid({.load = 0}, {0x00, 0x20}), 0x2000},
      {"65,535 bytes", MakePsid({}, std::vector<uint8_t>(65535 - 0x7C, 0xEA)), 0x1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = FreshMachine();
    EXPECT_EQ(Load(*m, c.file).load, c.load);
  }
}

// lastSong is songs minus one and currentSong is startSong minus one, both kept to 8 bits. So
// songs 0 gives 255, startSong 0 gives 255, and songs 0x0103 gives 2. speedFlags is the lowest
// byte of the 32-bit speed, so 0x100 gives 0.
TEST(Psid, HeaderValues) {
  struct Case {
    const char* what;
    Header header;
    uint8_t lastSong, currentSong, speedFlags;
  } cases[] = {
      {"one song", {.songs = 1, .startSong = 1}, 0, 0, 0},
      {"no songs declared", {.songs = 0, .startSong = 1}, 255, 0, 0},
      {"start song 0", {.songs = 3, .startSong = 0}, 2, 255, 0},
      {"only the low bytes count", {.songs = 0x0103, .startSong = 0x0102}, 2, 1, 0},
      {"speed bit 8 only", {.speed = 0x100}, 0, 0, 0},
      {"speed 2", {.speed = 2}, 0, 0, 2},
      {"speed with high bits", {.speed = 0xFFFF0081}, 0, 0, 0x81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = FreshMachine();
    const Tune t = Load(*m, MakePsid(c.header, {0x60}));
    EXPECT_EQ(t.lastSong, c.lastSong);
    EXPECT_EQ(t.currentSong, c.currentSong);
    EXPECT_EQ(t.speedFlags, c.speedFlags);
  }
}

TEST(Psid, LoadAddressPlacesTheData) {
  {
    auto m = FreshMachine();
    const auto file = MakePsid({.load = 0x1000}, {0xA1, 0xA2, 0xA3});
    EXPECT_EQ(Load(*m, file).load, 0x1000);
    EXPECT_EQ(m->memory[0x1000], 0xA1);
    EXPECT_EQ(m->memory[0x1002], 0xA3);
  }
  {
    auto m = FreshMachine();
    const auto file = MakePsid({.load = 0}, {0x00, 0x10, 0xA1, 0xA2});
    EXPECT_EQ(Load(*m, file).load, 0x1000);
    EXPECT_EQ(m->memory[0x1000], 0xA1);
    EXPECT_EQ(m->memory[0x1001], 0xA2);
  }
}

// Memory is first filled with 0xAA, so every other byte reading 0 shows that LoadPsid clears the
// whole address space.
TEST(Psid, MemoryOutsideTheDataIsZero) {
  auto m = FreshMachine();
  std::memset(m->memory, 0xAA, sizeof m->memory);
  const auto file = MakePsid({.load = 0x1000}, {0xA1, 0xA2});
  Load(*m, file);
  for (uint32_t a = 0; a < 65536; ++a) {
    if (a != 0x1000 && a != 0x1001) {
      ASSERT_EQ(m->memory[a], 0) << std::hex << a;
    }
  }
}

// From $FFF0 only 16 of the 40 bytes fit, the values 1 to 16. The other 24 are dropped.
TEST(Psid, DataPastTheTopOfMemoryAreCut) {
  auto m = FreshMachine();
  std::vector<uint8_t> data(40);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(Load(*m, MakePsid({.load = 0xFFF0}, data)).load, 0xFFF0);
  EXPECT_EQ(m->memory[0xFFF0], 1);
  EXPECT_EQ(m->memory[0xFFFF], 16);
  EXPECT_EQ(m->memory[0x0000], 0);  // nothing wrapped round
}

// The data starts 0x00, 0x00, so the embedded address is 0. The four bytes after it still land at
// $0000 to $0003.
TEST(Psid, LoadAddressZeroIsRefusedAfterLoading) {
  auto m = FreshMachine();
  const auto file = MakePsid({.load = 0, .init = 0x0010, .play = 0}, {0x00, 0x00, 0x00, 0x00, 0x00, 0xA9});
  const Tune t = Load(*m, file);
  EXPECT_EQ(t.load, 0);
  EXPECT_EQ(m->memory[0x0003], 0xA9);  // placed all the same
}

// With play 0 in the header, LoadPsid runs init once with A = 0. It then takes the play address
// from $0314 (low byte) and $0315 (high byte), which this code sets to $1234.
TEST(Psid, PlayAddressZeroRunsInitOnce) {
  // $1000: INC $0400; TAX; INX; STX $0401; LDA #$34; STA $0314; LDA #$12; STA $0315; RTS
  const std::vector<uint8_t> code = {0xEE, 0x00, 0x04, 0xAA, 0xE8, 0x8E, 0x01, 0x04, 0xA9, 0x34,
                                     0x8D, 0x14, 0x03, 0xA9, 0x12, 0x8D, 0x15, 0x03, 0x60};
  auto m = FreshMachine();
  const Tune t = Load(*m, MakePsid({.load = 0x1000, .init = 0x1000, .play = 0}, code));
  EXPECT_EQ(t.load, 0x1000);
  EXPECT_EQ(t.play, 0x1234);
  EXPECT_EQ(m->memory[0x0400], 1);  // ran once
  EXPECT_EQ(m->memory[0x0401], 1);  // with A = 0
}

// Bytes after a NUL come back as zeros, and 0xA9 stays a raw byte, with no change of encoding.
TEST(Psid, Texts) {
  auto file = MakePsid({}, {0x60});
  const char* longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 characters
  std::memcpy(&file[0x16], longName, 32);
  std::memcpy(&file[0x36], "Author\0garbage", 14);
  std::memcpy(&file[0x56], "1987 \xA9 Someone", 15);
  auto m = FreshMachine();
  const Tune t = Load(*m, file);
  EXPECT_EQ(std::string(t.name, 32), longName);
  auto padded = [](std::string text) { return text + std::string(32 - text.size(), '\0'); };
  EXPECT_EQ(std::string(t.author, 32), padded("Author"));
  EXPECT_EQ(std::string(t.released, 32), padded("1987 \xA9 Someone"));
}

// A missing file yields an empty vector, which the ASSERT_FALSE below catches.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real tunes: accepted or refused, their header values, and init and play
// routines that end by themselves for every song.
TEST(Psid, RealTunes) {
  struct Case {
    const char* file;
    uint16_t load, init, play;
    uint8_t lastSong, speedFlags;
    const char* name;
  } cases[] = {
      {"Calypso.sid", 0x0F00, 0x1000, 0x1003, 0, 0x00, "Calypso"},
      {"Commando.sid", 0x5000, 0x5FB2, 0x5012, 18, 0x00, "Commando"},
      {"Mission_X.sid", 0x9000, 0x9F00, 0xC01F, 6, 0x7F, "Mission X"},  // play 0 in the header
      {"Street_Hawk.sid", 0x7F00, 0x7F00, 0x7F1E, 25, 0xFF, "Street Hawk"},
      {"Young_Ones.sid", 0xE400, 0xFFF6, 0xFF34, 0, 0x01, "The Young Ones"},
      {"Tel_Afterburner.sid", 0, 0, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto file = ReadFile(fs::path(CORVINEL_TESTDATA) / "psid" / c.file);
    ASSERT_FALSE(file.empty());
    auto m = FreshMachine();
    const Tune t = Load(*m, file);
    EXPECT_EQ(t.load, c.load);
    // A null name marks a file that must be refused; for it only the zero load address is checked.
    if (!c.name) continue;
    EXPECT_EQ(t.init, c.init);
    EXPECT_EQ(t.play, c.play);
    EXPECT_EQ(t.lastSong, c.lastSong);
    EXPECT_EQ(t.currentSong, 0);
    EXPECT_EQ(t.speedFlags, c.speedFlags);
    EXPECT_STREQ(t.name, c.name);
    // The Young Ones data ends exactly at $FFFB, so the last byte of the file lands there.
    if (c.load == 0xE400) {
      EXPECT_EQ(m->memory[0xFFFB], file.back());  // the data run up to $FFFB
    }
    // Each song gets an init call with its number in A, then 100 play calls under kPlayStepBound,
    // and every call must report that it ended. The machine is not reset between songs.
    for (int song = 0; song <= c.lastSong; ++song) {
      SCOPED_TRACE(song);
      ASSERT_TRUE(m->CallRoutine(t.init, static_cast<uint8_t>(song)));
      for (int frame = 0; frame < 100; ++frame) {
        ASSERT_TRUE(m->CallRoutine(t.play, 0, SidMachine::kPlayStepBound));
      }
      if (song == 0) {  // later songs are often short jingles that have ended by now
        EXPECT_NE(m->voiceRegs[0].control | m->voiceRegs[1].control | m->voiceRegs[2].control, 0)
            << "the play routine never reached the SID";
      }
    }
  }
}

}  // namespace
