/*
 * Checks the 6502 processor inside SidMachine, first one instruction at a time and then whole
 * routines. Each table case puts its bytes at kCode in a freshly reset machine, sets the registers
 * and the listed memory, runs a single Step, then compares every register, PC and the listed
 * memory. The later tests drive CallRoutine, which sets up the stack and runs from an address
 * until PC reaches $0000 or a step bound runs out. It reports whether the routine ended and how
 * many steps it took. ResetMachine must run before either, as FreshMachine does.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "tuneplayer/sid_machine.h"

namespace {

// The code sits above the zero page and the stack page, so cases that write $00xx or $01xx never
// overwrite the instruction under test.
constexpr uint16_t kCode = 0x0300;  // where single instructions are placed

// Defaults match a reset machine: S at $FF and all else 0. Fields a case leaves out are expected
// afterwards too, so an ADC case naming only A and P also demands X=Y=0 and S=$FF.
struct Regs {
  uint8_t a = 0, x = 0, y = 0, s = 0xFF, p = 0;
};

using Bytes = std::vector<std::pair<uint16_t, uint8_t>>;

// One instruction at kCode: registers and memory before, what it must leave.
struct Case {
  const char* what;
  std::vector<uint8_t> code;
  Regs before;
  Bytes memory;
  Regs after;
  Bytes memoryAfter;
  int pcAfter = -1;  // -1: just behind the instruction
};

// ResetMachine clears memory and registers, giving every case the same start.
std::unique_ptr<SidMachine> FreshMachine() {
  auto m = std::make_unique<SidMachine>();
  m->ResetMachine();
  return m;
}

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = FreshMachine();
    // Code is written before the listed memory, so a memory entry inside the code's bytes would
    // replace them.
    std::memcpy(m->memory + kCode, c.code.data(), c.code.size());
    for (auto [address, value] : c.memory) m->memory[address] = value;
    m->A = c.before.a;
    m->X = c.before.x;
    m->Y = c.before.y;
    m->S = c.before.s;
    m->P = c.before.p;
    m->PC = kCode;
    m->Step();
    EXPECT_EQ(m->A, c.after.a);
    EXPECT_EQ(m->X, c.after.x);
    EXPECT_EQ(m->Y, c.after.y);
    EXPECT_EQ(m->S, c.after.s);
    EXPECT_EQ(m->P, c.after.p);
    EXPECT_EQ(m->PC, c.pcAfter < 0 ? kCode + c.code.size() : static_cast<size_t>(c.pcAfter));
    for (auto [address, value] : c.memoryAfter) EXPECT_EQ(m->memory[address], value) << std::hex << address;
  }
}

// Flags: N V - - D I Z C
constexpr uint8_t C = 0x01, Z = 0x02, D = 0x08, V = 0x40, N = 0x80;

TEST(Cpu6502, AddAndSubtract) {
  // V here is the exclusive or of the result's N and C: $FF + $01 leaves N clear and C set, so V
  // is set. SBC sets C when nothing is borrowed, so $05 - $03 gives C and V. D changes nothing;
  // $09 + $01 stays binary $0A.
  RunCases({
      {"ADC #$50 (A=$50)", {0x69, 0x50}, {.a = 0x50}, {}, {.a = 0xA0, .p = N | V}, {}},
      {"ADC #$01 (A=$FF)", {0x69, 0x01}, {.a = 0xFF}, {}, {.a = 0x00, .p = Z | C | V}, {}},
      {"ADC #$01 with carry in", {0x69, 0x01}, {.a = 0x01, .p = C}, {}, {.a = 0x03}, {}},
      {"ADC #$01 in decimal mode", {0x69, 0x01}, {.a = 0x09, .p = D}, {}, {.a = 0x0A, .p = D}, {}},
      {"ADC #$7F (A=$01): V is N xor C", {0x69, 0x7F}, {.a = 0x01}, {}, {.a = 0x80, .p = N | V}, {}},
      {"ADC keeps bits 4 and 5", {0x69, 0x01}, {.a = 0x01, .p = 0x30}, {}, {.a = 0x02, .p = 0x30}, {}},
      {"SBC #$03 (A=$05)", {0xE9, 0x03}, {.a = 0x05, .p = C}, {}, {.a = 0x02, .p = C | V}, {}},
      {"SBC #$01 (A=$00) borrows", {0xE9, 0x01}, {.a = 0x00, .p = C}, {}, {.a = 0xFF, .p = N | V}, {}},
      {"SBC #$05 (A=$05) without carry", {0xE9, 0x05}, {.a = 0x05}, {}, {.a = 0xFF, .p = N | V}, {}},
      {"SBC $10", {0xE5, 0x10}, {.a = 0x30, .p = C}, {{0x0010, 0x30}}, {.a = 0x00, .p = Z | C | V}, {}},
  });
}

TEST(Cpu6502, LogicAndLoads) {
  // Loads replace N and Z outright, so LDA #$00 clears a set N; EOR leaves C and V alone. BIT sets
  // Z from A AND operand ($0F AND $C0 = 0), N and V from the operand's bits 7 and 6, and never
  // changes A.
  RunCases({
      {"LDA #$00", {0xA9, 0x00}, {.a = 0x55, .p = N}, {}, {.a = 0x00, .p = Z}, {}},
      {"LDX #$80", {0xA2, 0x80}, {}, {}, {.x = 0x80, .p = N}, {}},
      {"LDY $20", {0xA4, 0x20}, {.p = Z}, {{0x0020, 0x01}}, {.y = 0x01}, {}},
      {"AND #$0F", {0x29, 0x0F}, {.a = 0xF0}, {}, {.a = 0x00, .p = Z}, {}},
      {"ORA #$80", {0x09, 0x80}, {.a = 0x01}, {}, {.a = 0x81, .p = N}, {}},
      {"EOR #$FF", {0x49, 0xFF}, {.a = 0x0F, .p = C | V}, {}, {.a = 0xF0, .p = N | C | V}, {}},
      {"BIT $10: A=$0F, operand $C0", {0x24, 0x10}, {.a = 0x0F}, {{0x0010, 0xC0}}, {.a = 0x0F, .p = Z | N | V}, {}},
      {"BIT clears N, V and Z", {0x2C, 0x00, 0x20}, {.a = 0x01, .p = N | V | Z}, {{0x2000, 0x01}}, {.a = 0x01}, {}},
  });
}

TEST(Cpu6502, CompareSetsCarryZeroNegative) {
  // C is set when the register is at least the operand as unsigned bytes, and N is bit 7 of the
  // 8-bit difference: X=$80 against $01 leaves $7F, so C is set and N is clear.
  RunCases({
      {"CMP #$20 (A=$10)", {0xC9, 0x20}, {.a = 0x10}, {}, {.a = 0x10, .p = N}, {}},
      {"CMP #$10 (A=$10)", {0xC9, 0x10}, {.a = 0x10, .p = N}, {}, {.a = 0x10, .p = Z | C}, {}},
      {"CPX #$01 (X=$80)", {0xE0, 0x01}, {.x = 0x80}, {}, {.x = 0x80, .p = C}, {}},
      {"CPY $30 (Y=$00, $30=$01)", {0xC4, 0x30}, {.p = C}, {{0x0030, 0x01}}, {.p = N}, {}},
  });
}

TEST(Cpu6502, ShiftsAndRotates) {
  // The bit shifted out lands in C, ROL and ROR feed the old C in at the other end, and LSR leaves
  // N clear. The indexed cases add X to the address: $1FFF + 1 crosses into $2000.
  RunCases({
      {"ASL A of $80", {0x0A}, {.a = 0x80}, {}, {.a = 0x00, .p = C | Z}, {}},
      {"ASL $10 of $41", {0x06, 0x10}, {.p = C}, {{0x0010, 0x41}}, {.p = N}, {{0x0010, 0x82}}},
      {"LSR A of $01", {0x4A}, {.a = 0x01, .p = N}, {}, {.a = 0x00, .p = C | Z}, {}},
      {"LSR $1234 of $FE", {0x4E, 0x34, 0x12}, {}, {{0x1234, 0xFE}}, {}, {{0x1234, 0x7F}}},
      {"ROL A of $80, carry in", {0x2A}, {.a = 0x80, .p = C}, {}, {.a = 0x01, .p = C}, {}},
      {"ROL $10,X of $40", {0x36, 0x0F}, {.x = 1}, {{0x0010, 0x40}}, {.x = 1, .p = N}, {{0x0010, 0x80}}},
      {"ROR A of $01, carry in", {0x6A}, {.a = 0x01, .p = C}, {}, {.a = 0x80, .p = N | C}, {}},
      {"ROR $2000,X of $02", {0x7E, 0xFF, 0x1F}, {.x = 1}, {{0x2000, 0x02}}, {.x = 1}, {{0x2000, 0x01}}},
  });
}

TEST(Cpu6502, IncrementDecrementAndTransfers) {
  // INC and DEC wrap at the byte edge; transfers into A or X set N and Z from the value moved,
  // while TXS leaves P alone even when X is 0.
  RunCases({
      {"INC $10 of $FF", {0xE6, 0x10}, {}, {{0x0010, 0xFF}}, {.p = Z}, {{0x0010, 0x00}}},
      {"DEC $1000,X of $00", {0xDE, 0x00, 0x10}, {.x = 2}, {{0x1002, 0x00}}, {.x = 2, .p = N}, {{0x1002, 0xFF}}},
      {"INX of $FF", {0xE8}, {.x = 0xFF}, {}, {.x = 0x00, .p = Z}, {}},
      {"DEY of $00", {0x88}, {}, {}, {.y = 0xFF, .p = N}, {}},
      {"TAX", {0xAA}, {.a = 0x80}, {}, {.a = 0x80, .x = 0x80, .p = N}, {}},
      {"TYA", {0x98}, {.a = 0x12, .p = N}, {}, {.p = Z}, {}},
      {"TSX", {0xBA}, {.s = 0xFD}, {}, {.x = 0xFD, .s = 0xFD, .p = N}, {}},
      {"TXS sets no flag", {0x9A}, {.x = 0x00}, {}, {.s = 0x00}, {}},
  });
}

TEST(Cpu6502, FlagInstructionsChangeOneBit) {
  // Clearing from $FF shows which single bit each instruction owns: CLI gives $FB (bit 2), CLV $BF
  // (bit 6).
  RunCases({
      {"SEC", {0x38}, {}, {}, {.p = C}, {}},
      {"CLC", {0x18}, {.p = 0xFF}, {}, {.p = 0xFE}, {}},
      {"SEI", {0x78}, {}, {}, {.p = 0x04}, {}},
      {"CLI", {0x58}, {.p = 0xFF}, {}, {.p = 0xFB}, {}},
      {"SED", {0xF8}, {}, {}, {.p = D}, {}},
      {"CLD", {0xD8}, {.p = 0xFF}, {}, {.p = 0xF7}, {}},
      {"CLV", {0xB8}, {.p = 0xFF}, {}, {.p = 0xBF}, {}},
      {"NOP", {0xEA}, {.a = 1, .p = 0x30}, {}, {.a = 1, .p = 0x30}, {}},
  });
}

TEST(Cpu6502, AddressingModesWrap) {
  // Zero-page indexing wraps within the page: $F0 + $20 reads $0010, not the $99 at $0110. A
  // pointer at $FF takes its high byte from $0000, and full 16-bit sums wrap past $FFFF to the
  // bottom of memory.
  RunCases({
      {"LDA $F0,X reads $0010", {0xB5, 0xF0}, {.x = 0x20}, {{0x0010, 0x42}, {0x0110, 0x99}}, {.a = 0x42, .x = 0x20}, {}},
      {"LDX $F0,Y reads $0010", {0xB6, 0xF0}, {.y = 0x20}, {{0x0010, 0x42}}, {.x = 0x42, .y = 0x20}, {}},
      {"LDA ($FF),Y takes the high byte from $0000",
       {0xB1, 0xFF},
       {.y = 0x01},
       {{0x00FF, 0x00}, {0x0000, 0x20}, {0x0100, 0x30}, {0x2001, 0x42}},
       {.a = 0x42, .y = 0x01},
       {}},
      {"LDA ($40),Y wraps past $FFFF",
       {0xB1, 0x40},
       {.y = 0x02},
       {{0x0040, 0xFF}, {0x0041, 0xFF}, {0x0001, 0x42}},
       {.a = 0x42, .y = 0x02},
       {}},
      {"LDA ($FE,X) wraps the pointer in the zero page",
       {0xA1, 0xFE},
       {.x = 0x01},
       {{0x00FF, 0x34}, {0x0000, 0x12}, {0x1234, 0x42}},
       {.a = 0x42, .x = 0x01},
       {}},
      {"LDA $FFFF,X reads $0000", {0xBD, 0xFF, 0xFF}, {.x = 0x01}, {{0x0000, 0x42}}, {.a = 0x42, .x = 0x01}, {}},
      {"LDA $FFF0,Y reads $0000", {0xB9, 0xF0, 0xFF}, {.y = 0x10}, {{0x0000, 0x42}}, {.a = 0x42, .y = 0x10}, {}},
      {"STA $80,X wraps", {0x95, 0x80}, {.a = 7, .x = 0x90}, {}, {.a = 7, .x = 0x90}, {{0x0010, 7}}},
      {"STX $FF,Y wraps", {0x96, 0xFF}, {.x = 7, .y = 0x02}, {}, {.x = 7, .y = 0x02}, {{0x0001, 7}}},
      {"STA ($10),Y", {0x91, 0x10}, {.a = 7, .y = 0x05}, {{0x0010, 0x00}, {0x0011, 0x20}}, {.a = 7, .y = 5},
       {{0x2005, 7}}},
      {"STY $1234", {0x8C, 0x34, 0x12}, {.y = 7}, {}, {.y = 7}, {{0x1234, 7}}},
      {"STA $D418 reaches memory", {0x8D, 0x18, 0xD4}, {.a = 0x1F}, {}, {.a = 0x1F}, {{0xD418, 0x1F}}},
  });
}

TEST(Cpu6502, Branches) {
  struct BranchCase {
    uint8_t opcode;
    uint8_t takenWhen;  // P that makes it branch
    uint8_t notTakenWhen;
  } branches[] = {
      {0x10, 0, N}, {0x30, N, 0}, {0x50, 0, V}, {0x70, V, 0},
      {0x90, 0, C}, {0xB0, C, 0}, {0xD0, 0, Z}, {0xF0, Z, 0},
  };
  std::vector<Case> cases;
  for (const BranchCase& b : branches) {
    // Offsets count from the byte after the 2-byte branch: kCode + 2 + $10 = kCode + $12.
    cases.push_back({"taken forward", {b.opcode, 0x10}, {.p = b.takenWhen}, {}, {.p = b.takenWhen}, {}, kCode + 0x12});
    // $FC is -4 as a signed byte, so the target is kCode + 2 - 4.
    cases.push_back({"taken backward", {b.opcode, 0xFC}, {.p = b.takenWhen}, {}, {.p = b.takenWhen}, {}, kCode - 2});
    // Not taken falls through to kCode + 2, and no branch alters P.
    cases.push_back({"not taken", {b.opcode, 0x10}, {.p = b.notTakenWhen}, {}, {.p = b.notTakenWhen}, {}});
  }
  RunCases(cases);
}

TEST(Cpu6502, StackSaturatesAtBothEnds) {
  // S never wraps: a push at $00 writes $0100 and leaves S at $00, and a pull at $FF reads $01FF
  // and leaves S at $FF. So RTS at $FE reads $01FF twice, $1212 + 1 = $1213. RTI pulls only the
  // return address, $1234 + 1, and keeps P.
  RunCases({
      {"PHA with S=$00 writes $0100", {0x48}, {.a = 0x42, .s = 0x00}, {}, {.a = 0x42, .s = 0x00}, {{0x0100, 0x42}}},
      {"PHA with S=$FF", {0x48}, {.a = 0x42}, {}, {.a = 0x42, .s = 0xFE}, {{0x01FF, 0x42}}},
      {"PLA with S=$FF reads $01FF", {0x68}, {}, {{0x01FF, 0x80}}, {.a = 0x80, .p = N}, {}},
      {"PLA with S=$FE", {0x68}, {.s = 0xFE}, {{0x01FF, 0x00}}, {.a = 0x00, .s = 0xFF, .p = Z}, {}},
      {"PHP pushes P unchanged", {0x08}, {.p = 0x00}, {{0x01FF, 0x55}}, {.s = 0xFE}, {{0x01FF, 0x00}}},
      {"PHP pushes all eight bits", {0x08}, {.p = 0xFF}, {}, {.s = 0xFE, .p = 0xFF}, {{0x01FF, 0xFF}}},
      {"PLP loads all eight bits", {0x28}, {.s = 0xFE}, {{0x01FF, 0xFF}}, {.p = 0xFF}, {}},
      {"RTS with S=$FE takes both bytes from $01FF", {0x60}, {.s = 0xFE}, {{0x01FF, 0x12}}, {.s = 0xFF}, {},
       0x1213},
      {"RTI is RTS and leaves P", {0x40}, {.s = 0xFD, .p = C}, {{0x01FE, 0x34}, {0x01FF, 0x12}}, {.p = C}, {},
       0x1235},
  });
}

TEST(Cpu6502, JumpsAndSubroutines) {
  // JMP indirect takes its high byte from the next address even across a page: $1100, not the
  // $1000 decoy. JSR pushes the address of its own last byte, $0302, high byte first, so S drops
  // to $FD.
  RunCases({
      {"JMP $1234", {0x4C, 0x34, 0x12}, {}, {}, {}, {}, 0x1234},
      {"JMP ($2000)", {0x6C, 0x00, 0x20}, {}, {{0x2000, 0x34}, {0x2001, 0x12}}, {}, {}, 0x1234},
      {"JMP ($10FF) takes its high byte from $1100",
       {0x6C, 0xFF, 0x10},
       {},
       {{0x10FF, 0x34}, {0x1100, 0x12}, {0x1000, 0x56}},
       {},
       {},
       0x1234},
      {"JSR pushes its last byte's address", {0x20, 0x00, 0x20}, {}, {}, {.s = 0xFD},
       {{0x01FF, 0x03}, {0x01FE, 0x02}}, 0x2000},
      {"BRK ends the routine and pushes nothing", {0x00}, {}, {{0x01FF, 0x55}}, {}, {{0x01FF, 0x55}}, 0x0000},
  });
}

TEST(Cpu6502, JsrAndRtsRoundTrip) {
  auto m = FreshMachine();
  const uint8_t code[] = {0x20, 0x00, 0x20};  // $C000: JSR $2000
  std::memcpy(m->memory + 0xC000, code, sizeof code);
  m->memory[0x2000] = 0x60;  // RTS
  // S is still $FF from the reset, so the return address goes to $01FF and $01FE.
  m->PC = 0xC000;
  m->Step();
  EXPECT_EQ(m->memory[0x01FF], 0xC0);
  EXPECT_EQ(m->memory[0x01FE], 0x02);
  m->Step();
  EXPECT_EQ(m->PC, 0xC003);
  EXPECT_EQ(m->S, 0xFF);
}

TEST(Cpu6502, UndocumentedOpcodesAreOneByteNoOps) {
  // Each of these moves PC one byte only, so the INX behind it runs next; A and P must come
  // through unchanged.
  for (uint8_t opcode : {0x02, 0x04, 0xFF}) {
    auto m = FreshMachine();
    m->memory[kCode] = opcode;
    m->memory[kCode + 1] = 0xE8;  // INX runs next
    m->A = 0x11;
    m->P = 0x30;
    m->PC = kCode;
    m->Step();
    EXPECT_EQ(m->PC, kCode + 1) << int{opcode};
    m->Step();
    EXPECT_EQ(m->X, 1) << int{opcode};
    EXPECT_EQ(m->A, 0x11);
    EXPECT_EQ(m->P, 0x30);
  }
}

TEST(Cpu6502, PhpAfterStartAndAfterPlp) {
  auto m = FreshMachine();
  m->memory[0x1000] = 0x08;  // PHP (then the BRK behind it)
  m->memory[0x01FD] = 0x55;
  // CallRoutine starts with S at $FD and P at 0, so PHP writes $00 over the $55 at $01FD; the zero
  // byte behind the PHP is the BRK that ends the call.
  m->CallRoutine(0x1000, 0);
  EXPECT_EQ(m->memory[0x01FD], 0x00);

  // LDX #$F0; LDA #$FF; PHA; PLP; TXS; PHP: TXS moves the push off PHA's byte.
  const uint8_t code[] = {0xA2, 0xF0, 0xA9, 0xFF, 0x48, 0x28, 0x9A, 0x08};
  std::memcpy(m->memory + 0x2000, code, sizeof code);
  // $55 marks the byte, so $FF there can only come from PHP pushing the value that PLP loaded.
  m->memory[0x01F0] = 0x55;
  m->CallRoutine(0x2000, 0);
  EXPECT_EQ(m->memory[0x01F0], 0xFF);
}

TEST(Cpu6502, CallRoutineAtZeroRunsNothing) {
  auto m = FreshMachine();
  m->memory[0x01FE] = m->memory[0x01FF] = 0x55;
  m->X = 9;
  // Address 0 counts as already ended and no step runs. The call still sets A from its second
  // argument, clears X, sets S to $FD and zeroes $01FE and $01FF, the return address a final RTS
  // pulls.
  const SidMachine::RoutineRun run = m->CallRoutine(0x0000, 0x42);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.steps, 0u);
  EXPECT_EQ(m->A, 0x42);
  EXPECT_EQ(m->X, 0);
  EXPECT_EQ(m->S, 0xFD);
  EXPECT_EQ(m->PC, 0x0000);
  EXPECT_EQ(m->memory[0x01FE], 0x00);
  EXPECT_EQ(m->memory[0x01FF], 0x00);
}

TEST(Cpu6502, RoutineEndsByReachingZero) {
  struct EndCase {
    const char* what;
    uint16_t address;
    Bytes memory;
    uint8_t s;
    uint32_t steps;
  } cases[] = {
      {"single RTS, then the BRK at $0001", 0x1000, {{0x1000, 0x60}}, 0xFF, 2},
      {"BRK", 0x1000, {{0x1000, 0x00}, {0x1001, 0xEA}}, 0xFD, 1},
      {"BEQ not taken at $FFFE", 0xFFFE, {{0xFFFE, 0xF0}, {0xFFFF, 0x10}}, 0xFD, 1},
      {"opcode fetched at $DD0D reads as BRK", 0xDD0D, {{0xDD0D, 0xE8}, {0xDD0E, 0xE8}}, 0xFD, 1},
      {"JMP $0000", 0x1000, {{0x1000, 0x4C}}, 0xFD, 1},
  };
  // A run ends when PC reaches $0000: BRK sends it there, and a 2-byte instruction at $FFFE wraps
  // there. The RTS pulls $0000, goes on to $0001 and meets BRK as step two, so only that case
  // leaves S at $FF. An opcode at $DD0D is fetched as BRK whatever memory holds.
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = FreshMachine();
    for (auto [address, value] : c.memory) m->memory[address] = value;
    const SidMachine::RoutineRun run = m->CallRoutine(c.address, 0);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.steps, c.steps);
    EXPECT_EQ(m->PC, 0x0000);
    EXPECT_EQ(m->S, c.s);
    EXPECT_EQ(m->X, 0);  // no INX ran
  }
}

TEST(Cpu6502, RoutineWithNonZeroByteAtOneRunsOn) {
  auto m = FreshMachine();
  // The RTS lands on $0001, where the tune left INX; then $0002 is a BRK.
  m->memory[0x1000] = 0x60;
  m->memory[0x0001] = 0xE8;
  // Landing on $0001 does not end the run, only reaching $0000 does, so the INX there runs before
  // the BRK at $0002.
  EXPECT_TRUE(m->CallRoutine(0x1000, 0));
  EXPECT_EQ(m->X, 1);
}

TEST(Cpu6502, EndlessRoutineIsCutOffByTheStepBound) {
  for (uint32_t bound : {SidMachine::kInitStepBound, SidMachine::kPlayStepBound}) {
    auto m = FreshMachine();
    const uint8_t jmpSelf[] = {0x4C, 0x00, 0x10};  // $1000: JMP $1000
    std::memcpy(m->memory + 0x1000, jmpSelf, sizeof jmpSelf);
    const SidMachine::RoutineRun run = m->CallRoutine(0x1000, 0, bound);
    EXPECT_FALSE(run.ended);
    // The run stops after exactly bound steps, reports not ended and still leaves PC at $0000.
    EXPECT_EQ(run.steps, bound);
    EXPECT_EQ(m->PC, 0x0000);
    // The next call starts afresh.
    m->memory[0x2000] = 0x60;
    EXPECT_TRUE(m->CallRoutine(0x2000, 0, bound));
  }
}

TEST(Cpu6502, StepBoundCountsEveryInstruction) {
  auto m = FreshMachine();
  const uint8_t code[] = {0xE8, 0xE8, 0x60};  // INX; INX; RTS; then the BRK at $0001
  std::memcpy(m->memory + 0x1000, code, sizeof code);
  // A routine that ends on the bound's last step has ended.
  struct Case {
    uint32_t bound;
    bool ended;
    uint32_t steps;
    uint8_t x;
  };
  // The routine takes four steps: INX, INX, RTS and the BRK at $0001. A bound of 4 is met by the
  // last step and counts as ended; 3 stops before the RTS with X already 2; 0 runs nothing. One
  // machine serves every case because CallRoutine clears X each time.
  for (const Case& c : {Case{5, true, 4, 2}, Case{4, true, 4, 2}, Case{3, false, 3, 2}, Case{0, false, 0, 0}}) {
    SCOPED_TRACE(c.bound);
    const SidMachine::RoutineRun run = m->CallRoutine(0x1000, 0, c.bound);
    EXPECT_EQ(run.ended, c.ended);
    EXPECT_EQ(run.steps, c.steps);
    EXPECT_EQ(m->X, c.x);
    EXPECT_EQ(m->PC, 0x0000);
  }
}

TEST(Cpu6502, LongInitRoutineFinishes) {
  auto m = FreshMachine();
  // Three million steps, the order of a slow init routine:
  //   $1000: LDY #$00     loop: LDX #$00    inner: DEX
  //          BNE inner (x256)   DEY  BNE loop (x256)   DEC $10  BNE loop
  //          INC $11  RTS
  const uint8_t code[] = {0xA0, 0x00, 0xA2, 0x00, 0xCA, 0xD0, 0xFD, 0x88, 0xD0, 0xF8,
                          0xC6, 0x10, 0xD0, 0xF4, 0xE6, 0x11, 0x60};
  std::memcpy(m->memory + 0x1000, code, sizeof code);
  // Per round of $10: 256 LDY passes, each LDX plus 256 DEX/BNE pairs plus DEY/BNE, 131842 steps.
  // 24 rounds make about 3.16 million, so $11 reaches 1 only if the default bound allows that
  // many.
  m->memory[0x0010] = 24;  // 24 x 256 x 256 x 2 steps
  EXPECT_TRUE(m->CallRoutine(0x1000, 0));
  EXPECT_EQ(m->memory[0x0011], 1);
}

TEST(Cpu6502, ResetMachineClearsMemoryButSetsVolume) {
  auto m = std::make_unique<SidMachine>();
  // Filling memory with $AA first makes the zero check below prove ResetMachine clears every byte.
  std::memset(m->memory, 0xAA, sizeof m->memory);
  m->A = m->X = m->Y = m->P = 0x55;
  m->S = 0;
  m->PC = 0x1234;
  m->ResetMachine();
  for (uint32_t a = 0; a < 65536; ++a) ASSERT_EQ(m->ReadMemory(a), 0) << a;
  EXPECT_EQ(m->modeVolume, 15);
  EXPECT_EQ(m->A | m->X | m->Y | m->P, 0);
  EXPECT_EQ(m->S, 0xFF);
  EXPECT_EQ(m->PC, 0x0000);
  EXPECT_EQ(m->mixFrequency, 44100);
}

}  // namespace
