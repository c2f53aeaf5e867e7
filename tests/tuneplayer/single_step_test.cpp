// Every documented opcode against recorded single-instruction cases of a real
// NMOS 6502, compared only where this processor means to behave the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tuneplayer/sid_machine.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(CORVINEL_TESTDATA) / "6502-single-step";

struct State {
  uint16_t pc = 0;
  uint8_t s = 0, a = 0, x = 0, y = 0, p = 0;
  std::vector<std::pair<uint16_t, uint8_t>> memory;
};

// "PC S A X Y P addr=val ...", all hexadecimal.
State ParseState(const std::string& text) {
  std::istringstream in(text);
  State st;
  unsigned pc, s, a, x, y, p;
  in >> std::hex >> pc >> s >> a >> x >> y >> p;
  st = {static_cast<uint16_t>(pc), static_cast<uint8_t>(s), static_cast<uint8_t>(a),
        static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(p), {}};
  std::string pair;
  while (in >> pair) {
    const size_t eq = pair.find('=');
    st.memory.emplace_back(static_cast<uint16_t>(std::stoul(pair.substr(0, eq), nullptr, 16)),
                           static_cast<uint8_t>(std::stoul(pair.substr(eq + 1), nullptr, 16)));
  }
  return st;
}

bool Lists(const State& st, uint16_t address) {
  return std::any_of(st.memory.begin(), st.memory.end(), [&](const auto& m) { return m.first == address; });
}

bool IsAddOrSubtract(uint8_t op) {
  static const std::set<uint8_t> ops = {0x61, 0x65, 0x69, 0x6d, 0x71, 0x75, 0x79, 0x7d,
                                        0xe1, 0xe5, 0xe9, 0xed, 0xf1, 0xf5, 0xf9, 0xfd};
  return ops.count(op) != 0;
}

// The cases where this processor deliberately parts from the real chip.
bool Comparable(uint8_t op, const State& before, const State& after) {
  if (op == 0x00 || op == 0x40) return false;  // BRK ends a routine, RTI is RTS
  if (Lists(before, 0xDD0D) || Lists(after, 0xDD0D)) return false;  // reads as 0 here
  if (IsAddOrSubtract(op) && (before.p & 0x08)) return false;  // no decimal mode
  if ((op == 0x48 || op == 0x08) && before.s == 0x00) return false;  // stack saturates
  if ((op == 0x68 || op == 0x28) && before.s == 0xFF) return false;
  if (op == 0x60 && before.s > 0xFD) return false;
  if (op == 0x20) {
    if (before.s < 0x02) return false;
    // Pushes come before the operand fetch here.
    for (int push : {0x100 + before.s, 0x100 + before.s - 1}) {
      if (push == ((before.pc + 1) & 0xFFFF) || push == ((before.pc + 2) & 0xFFFF)) return false;
    }
  }
  if (op == 0x6c) {
    const auto lo = std::find_if(before.memory.begin(), before.memory.end(),
                                 [&](const auto& m) { return m.first == ((before.pc + 1) & 0xFFFF); });
    if (lo != before.memory.end() && lo->second == 0xFF) return false;  // the pointer's carry reaches its high byte here
  }
  return true;
}

struct FileResult {
  int compared = 0;
  int skipped = 0;
};

FileResult RunFile(SidMachine& m, const fs::path& file, uint8_t op) {
  FileResult result;
  std::ifstream in(file);
  std::string line;
  static uint8_t expected[65536];
  while (std::getline(in, line)) {
    const size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    const State before = ParseState(line.substr(0, semicolon));
    const State after = ParseState(line.substr(semicolon + 1));
    if (!Comparable(op, before, after)) {
      ++result.skipped;
      continue;
    }
    ++result.compared;
    std::memset(m.memory, 0, sizeof m.memory);
    for (auto [address, value] : before.memory) m.memory[address] = value;
    std::memcpy(expected, m.memory, sizeof expected);
    for (auto [address, value] : after.memory) expected[address] = value;
    m.PC = before.pc;
    m.S = before.s;
    m.A = before.a;
    m.X = before.x;
    m.Y = before.y;
    m.P = before.p;
    m.Step();

    // V after ADC/SBC is N xor C here; PHP/PLP keep bits 4 and 5 as they are.
    uint8_t flagMask = 0xFF;
    if (IsAddOrSubtract(op)) flagMask = 0xBF;
    if (op == 0x28) flagMask = 0xCF;
    if (op == 0x08) {
      const uint16_t pushed = 0x100 + before.s;
      expected[pushed] &= 0xCF;
      m.memory[pushed] &= 0xCF;
    }
    SCOPED_TRACE(line);
    EXPECT_EQ(m.PC, after.pc);
    EXPECT_EQ(m.S, after.s);
    EXPECT_EQ(m.A, after.a);
    EXPECT_EQ(m.X, after.x);
    EXPECT_EQ(m.Y, after.y);
    EXPECT_EQ(m.P & flagMask, after.p & flagMask);
    if (std::memcmp(m.memory, expected, sizeof expected) != 0) {
      for (uint32_t address = 0; address < 65536; ++address) {
        if (m.memory[address] != expected[address]) {
          ADD_FAILURE() << "memory $" << std::hex << address << " is " << int{m.memory[address]} << ", expected "
                        << int{expected[address]};
          break;
        }
      }
    }
    if (::testing::Test::HasFailure()) break;  // one failing case per file is enough to read
  }
  return result;
}

TEST(SingleStep, DocumentedOpcodesAgreeWithTheRecordedCases) {
  ASSERT_TRUE(fs::is_directory(kCases)) << kCases;
  auto m = std::make_unique<SidMachine>();
  m->ResetMachine();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kCases)) {
    if (entry.path().extension() != ".txt") continue;
    ++files;
    const uint8_t op = static_cast<uint8_t>(std::stoul(entry.path().stem().string(), nullptr, 16));
    SCOPED_TRACE(entry.path().filename().string());
    const FileResult r = RunFile(*m, entry.path(), op);
    if (op != 0x00 && op != 0x40) {
      EXPECT_GT(r.compared, 0) << "no case was compared";
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(files, 0);
}

// The recorded cases cover the documented opcodes and six one-byte no-ops;
// every other opcode must be a one-byte no-op too.
TEST(SingleStep, OpcodesWithoutCasesAreOneByteNoOps) {
  auto m = std::make_unique<SidMachine>();
  m->ResetMachine();
  for (int op = 0; op < 256; ++op) {
    char name[8];
    std::snprintf(name, sizeof name, "%02x.txt", op);
    if (fs::exists(kCases / name)) continue;
    SCOPED_TRACE(name);
    std::memset(m->memory, 0x11, sizeof m->memory);  // ORA ($11,X) if it were decoded
    m->memory[0x4000] = static_cast<uint8_t>(op);
    m->PC = 0x4000;
    m->A = 0x12;
    m->X = 0x34;
    m->Y = 0x56;
    m->S = 0x78;
    m->P = 0x9A;
    m->Step();
    EXPECT_EQ(m->PC, 0x4001);
    EXPECT_EQ(m->A, 0x12);
    EXPECT_EQ(m->X, 0x34);
    EXPECT_EQ(m->Y, 0x56);
    EXPECT_EQ(m->S, 0x78);
    EXPECT_EQ(m->P, 0x9A);
    for (uint32_t address = 0; address < 65536; ++address) {
      if (address != 0x4000) {
        ASSERT_EQ(m->memory[address], 0x11) << std::hex << address;
      }
    }
  }
}

}  // namespace
