// The 6502 that runs a tune's init and play routines: the documented NMOS
// instruction set without interrupts or cycle timing, decoded by two
// 256-entry tables and dispatched through one handler per instruction.
//
// Where it knowingly differs from a real NMOS 6502:
//   ADC/SBC   binary only, D is ignored; V = N xor C as just set
//   BRK       one byte, PC = $0000 (the end of a routine), nothing pushed
//   RTI       same as RTS, no status pulled
//   JMP (ind) the pointer's high byte carries: ($10FF) reads $10FF and $1100
//   stack     S stops at $00 and $FF instead of wrapping
//   PHP/PLP   all eight bits as they stand, bits 4 and 5 not forced
//   others    the 105 undocumented opcodes are one-byte no-ops
#include "tuneplayer/sid_machine.h"

#include <cstring>

namespace {

// Instruction numbers, alphabetical; XXX marks an undocumented opcode.
enum Instruction : uint8_t {
  ADC, AND, ASL, BCC, BCS, BEQ, BIT, BMI, BNE, BPL, BRK, BVC, BVS, CLC,
  CLD, CLI, CLV, CMP, CPX, CPY, DEC, DEX, DEY, EOR, INC, INX, INY, JMP,
  JSR, LDA, LDX, LDY, LSR, NOP, ORA, PHA, PHP, PLA, PLP, ROL, ROR, RTI,
  RTS, SBC, SEC, SED, SEI, STA, STX, STY, TAX, TAY, TSX, TXA, TXS, TYA,
  XXX
};

// Addressing mode numbers (5 is unused).
enum Mode : uint8_t {
  IMP = 0, IMM = 1, ABS = 2, ABX = 3, ABY = 4, ZPG = 6, ZPX = 7, ZPY = 8,
  IND = 9, IZX = 10, IZY = 11, ACC = 12, REL = 13
};

constexpr uint8_t C = 0x01, Z = 0x02, I = 0x04, D = 0x08, V = 0x40, N = 0x80;

constexpr Instruction opcodeInstruction[256] = {
  //  0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
  BRK, ORA, XXX, XXX, XXX, ORA, ASL, XXX, PHP, ORA, ASL, XXX, XXX, ORA, ASL, XXX,  // 0x
  BPL, ORA, XXX, XXX, XXX, ORA, ASL, XXX, CLC, ORA, XXX, XXX, XXX, ORA, ASL, XXX,  // 1x
  JSR, AND, XXX, XXX, BIT, AND, ROL, XXX, PLP, AND, ROL, XXX, BIT, AND, ROL, XXX,  // 2x
  BMI, AND, XXX, XXX, XXX, AND, ROL, XXX, SEC, AND, XXX, XXX, XXX, AND, ROL, XXX,  // 3x
  RTI, EOR, XXX, XXX, XXX, EOR, LSR, XXX, PHA, EOR, LSR, XXX, JMP, EOR, LSR, XXX,  // 4x
  BVC, EOR, XXX, XXX, XXX, EOR, LSR, XXX, CLI, EOR, XXX, XXX, XXX, EOR, LSR, XXX,  // 5x
  RTS, ADC, XXX, XXX, XXX, ADC, ROR, XXX, PLA, ADC, ROR, XXX, JMP, ADC, ROR, XXX,  // 6x
  BVS, ADC, XXX, XXX, XXX, ADC, ROR, XXX, SEI, ADC, XXX, XXX, XXX, ADC, ROR, XXX,  // 7x
  XXX, STA, XXX, XXX, STY, STA, STX, XXX, DEY, XXX, TXA, XXX, STY, STA, STX, XXX,  // 8x
  BCC, STA, XXX, XXX, STY, STA, STX, XXX, TYA, STA, TXS, XXX, XXX, STA, XXX, XXX,  // 9x
  LDY, LDA, LDX, XXX, LDY, LDA, LDX, XXX, TAY, LDA, TAX, XXX, LDY, LDA, LDX, XXX,  // Ax
  BCS, LDA, XXX, XXX, LDY, LDA, LDX, XXX, CLV, LDA, TSX, XXX, LDY, LDA, LDX, XXX,  // Bx
  CPY, CMP, XXX, XXX, CPY, CMP, DEC, XXX, INY, CMP, DEX, XXX, CPY, CMP, DEC, XXX,  // Cx
  BNE, CMP, XXX, XXX, XXX, CMP, DEC, XXX, CLD, CMP, XXX, XXX, XXX, CMP, DEC, XXX,  // Dx
  CPX, SBC, XXX, XXX, CPX, SBC, INC, XXX, INX, SBC, NOP, XXX, CPX, SBC, INC, XXX,  // Ex
  BEQ, SBC, XXX, XXX, XXX, SBC, INC, XXX, SED, SBC, XXX, XXX, XXX, SBC, INC, XXX,  // Fx
};

// Modes of undocumented opcodes are never looked at; they read IMP.
constexpr Mode opcodeMode[256] = {
  //  0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
  IMP, IZX, IMP, IMP, IMP, ZPG, ZPG, IMP, IMP, IMM, ACC, IMP, IMP, ABS, ABS, IMP,  // 0x
  REL, IZY, IMP, IMP, IMP, ZPX, ZPX, IMP, IMP, ABY, IMP, IMP, IMP, ABX, ABX, IMP,  // 1x
  ABS, IZX, IMP, IMP, ZPG, ZPG, ZPG, IMP, IMP, IMM, ACC, IMP, ABS, ABS, ABS, IMP,  // 2x
  REL, IZY, IMP, IMP, IMP, ZPX, ZPX, IMP, IMP, ABY, IMP, IMP, IMP, ABX, ABX, IMP,  // 3x
  IMP, IZX, IMP, IMP, IMP, ZPG, ZPG, IMP, IMP, IMM, ACC, IMP, ABS, ABS, ABS, IMP,  // 4x
  REL, IZY, IMP, IMP, IMP, ZPX, ZPX, IMP, IMP, ABY, IMP, IMP, IMP, ABX, ABX, IMP,  // 5x
  IMP, IZX, IMP, IMP, IMP, ZPG, ZPG, IMP, IMP, IMM, ACC, IMP, IND, ABS, ABS, IMP,  // 6x
  REL, IZY, IMP, IMP, IMP, ZPX, ZPX, IMP, IMP, ABY, IMP, IMP, IMP, ABX, ABX, IMP,  // 7x
  IMP, IZX, IMP, IMP, ZPG, ZPG, ZPG, IMP, IMP, IMP, IMP, IMP, ABS, ABS, ABS, IMP,  // 8x
  REL, IZY, IMP, IMP, ZPX, ZPX, ZPY, IMP, IMP, ABY, IMP, IMP, IMP, ABX, IMP, IMP,  // 9x
  IMM, IZX, IMM, IMP, ZPG, ZPG, ZPG, IMP, IMP, IMM, IMP, IMP, ABS, ABS, ABS, IMP,  // Ax
  REL, IZY, IMP, IMP, ZPX, ZPX, ZPY, IMP, IMP, ABY, IMP, IMP, ABX, ABX, ABY, IMP,  // Bx
  IMM, IZX, IMP, IMP, ZPG, ZPG, ZPG, IMP, IMP, IMM, IMP, IMP, ABS, ABS, ABS, IMP,  // Cx
  REL, IZY, IMP, IMP, IMP, ZPX, ZPX, IMP, IMP, ABY, IMP, IMP, IMP, ABX, ABX, IMP,  // Dx
  IMM, IZX, IMP, IMP, ZPG, ZPG, ZPG, IMP, IMP, IMM, IMP, IMP, ABS, ABS, ABS, IMP,  // Ex
  REL, IZY, IMP, IMP, IMP, ZPX, ZPX, IMP, IMP, ABY, IMP, IMP, IMP, ABX, ABX, IMP,  // Fx
};

uint8_t Fetch(SidMachine& m) { return m.ReadMemory(m.PC++); }

uint16_t FetchWord(SidMachine& m) {
  const uint8_t lo = Fetch(m);
  return static_cast<uint16_t>(lo | Fetch(m) << 8);
}

// Fetches the operand bytes of a memory mode and leaves the effective address
// in workWord.
void ComputeAddress(SidMachine& m, uint8_t mode) {
  switch (mode) {
    case ABS: m.workWord = FetchWord(m); break;
    case ABX: m.workWord = static_cast<uint16_t>(FetchWord(m) + m.X); break;
    case ABY: m.workWord = static_cast<uint16_t>(FetchWord(m) + m.Y); break;
    case ZPG: m.workWord = Fetch(m); break;
    case ZPX: m.workWord = static_cast<uint8_t>(Fetch(m) + m.X); break;
    case ZPY: m.workWord = static_cast<uint8_t>(Fetch(m) + m.Y); break;
    case IZX: {
      const uint8_t pointer = static_cast<uint8_t>(Fetch(m) + m.X);
      const uint8_t lo = m.ReadMemory(pointer);
      m.workWord = static_cast<uint16_t>(lo | m.ReadMemory(static_cast<uint8_t>(pointer + 1)) << 8);
      break;
    }
    case IZY: {
      const uint8_t pointer = Fetch(m);
      const uint8_t lo = m.ReadMemory(pointer);
      const uint16_t base = static_cast<uint16_t>(lo | m.ReadMemory(static_cast<uint8_t>(pointer + 1)) << 8);
      m.workWord = static_cast<uint16_t>(base + m.Y);
      break;
    }
    default: break;
  }
}

void SetFlag(SidMachine& m, uint8_t flag, bool on) { m.P = on ? (m.P | flag) : (m.P & ~flag); }

void SetNZ(SidMachine& m, uint8_t value) {
  m.P = static_cast<uint8_t>((m.P & ~(N | Z)) | (value & N) | (value == 0 ? Z : 0));
}

// The stack stops at its ends: tunes that over- or underflow it keep running
// on the edge byte instead of wandering through the page.
void Push(SidMachine& m, uint8_t value) {
  m.WriteMemory(0x0100 + m.S, value);
  if (m.S != 0x00) --m.S;
}

uint8_t Pull(SidMachine& m) {
  if (m.S != 0xFF) ++m.S;
  return m.ReadMemory(0x0100 + m.S);
}

// Binary add with carry in; SBC feeds the inverted operand.
void AddWithCarry(SidMachine& m, uint8_t operand) {
  const uint32_t sum = m.A + operand + (m.P & C);
  m.A = static_cast<uint8_t>(sum);
  SetFlag(m, C, sum > 0xFF);
  SetNZ(m, m.A);
  SetFlag(m, V, ((m.A & N) != 0) != (sum > 0xFF));
}

void Compare(SidMachine& m, uint8_t reg, uint8_t operand) {
  SetFlag(m, C, reg >= operand);
  SetNZ(m, static_cast<uint8_t>(reg - operand));
}

using Handler = void (*)(SidMachine&, uint8_t mode);

void Adc(SidMachine& m, uint8_t mode) { AddWithCarry(m, m.ReadOperand(mode)); }
void And(SidMachine& m, uint8_t mode) { SetNZ(m, m.A &= m.ReadOperand(mode)); }
void Asl(SidMachine& m, uint8_t mode) {
  const uint8_t value = m.ReadOperand(mode);
  const uint8_t result = static_cast<uint8_t>(value << 1);
  SetFlag(m, C, value & 0x80);
  SetNZ(m, result);
  m.WriteBackOperand(mode, result);
}
void Bcc(SidMachine& m, uint8_t) { m.Branch(!(m.P & C)); }
void Bcs(SidMachine& m, uint8_t) { m.Branch(m.P & C); }
void Beq(SidMachine& m, uint8_t) { m.Branch(m.P & Z); }
void Bit(SidMachine& m, uint8_t mode) {
  const uint8_t value = m.ReadOperand(mode);
  SetFlag(m, Z, (m.A & value) == 0);
  SetFlag(m, N, value & 0x80);
  SetFlag(m, V, value & 0x40);
}
void Bmi(SidMachine& m, uint8_t) { m.Branch(m.P & N); }
void Bne(SidMachine& m, uint8_t) { m.Branch(!(m.P & Z)); }
void Bpl(SidMachine& m, uint8_t) { m.Branch(!(m.P & N)); }
void Brk(SidMachine& m, uint8_t) { m.PC = 0x0000; }
void Bvc(SidMachine& m, uint8_t) { m.Branch(!(m.P & V)); }
void Bvs(SidMachine& m, uint8_t) { m.Branch(m.P & V); }
void Clc(SidMachine& m, uint8_t) { SetFlag(m, C, false); }
void Cld(SidMachine& m, uint8_t) { SetFlag(m, D, false); }
void Cli(SidMachine& m, uint8_t) { SetFlag(m, I, false); }
void Clv(SidMachine& m, uint8_t) { SetFlag(m, V, false); }
void Cmp(SidMachine& m, uint8_t mode) { Compare(m, m.A, m.ReadOperand(mode)); }
void Cpx(SidMachine& m, uint8_t mode) { Compare(m, m.X, m.ReadOperand(mode)); }
void Cpy(SidMachine& m, uint8_t mode) { Compare(m, m.Y, m.ReadOperand(mode)); }
void Dec(SidMachine& m, uint8_t mode) {
  const uint8_t result = static_cast<uint8_t>(m.ReadOperand(mode) - 1);
  SetNZ(m, result);
  m.WriteBackOperand(mode, result);
}
void Dex(SidMachine& m, uint8_t) { SetNZ(m, --m.X); }
void Dey(SidMachine& m, uint8_t) { SetNZ(m, --m.Y); }
void Eor(SidMachine& m, uint8_t mode) { SetNZ(m, m.A ^= m.ReadOperand(mode)); }
void Inc(SidMachine& m, uint8_t mode) {
  const uint8_t result = static_cast<uint8_t>(m.ReadOperand(mode) + 1);
  SetNZ(m, result);
  m.WriteBackOperand(mode, result);
}
void Inx(SidMachine& m, uint8_t) { SetNZ(m, ++m.X); }
void Iny(SidMachine& m, uint8_t) { SetNZ(m, ++m.Y); }
void Jmp(SidMachine& m, uint8_t mode) {
  const uint16_t target = FetchWord(m);
  if (mode == ABS) {
    m.PC = target;
    return;
  }
  const uint8_t lo = m.ReadMemory(target);
  m.PC = static_cast<uint16_t>(lo | m.ReadMemory(static_cast<uint16_t>(target + 1)) << 8);
}
// The return address is pushed before the operand is fetched, so a JSR whose
// pushes land on its own operand jumps to what it just pushed.
void Jsr(SidMachine& m, uint8_t) {
  const uint16_t lastByte = static_cast<uint16_t>(m.PC + 1);
  Push(m, static_cast<uint8_t>(lastByte >> 8));
  Push(m, static_cast<uint8_t>(lastByte));
  m.PC = FetchWord(m);
}
void Lda(SidMachine& m, uint8_t mode) { SetNZ(m, m.A = m.ReadOperand(mode)); }
void Ldx(SidMachine& m, uint8_t mode) { SetNZ(m, m.X = m.ReadOperand(mode)); }
void Ldy(SidMachine& m, uint8_t mode) { SetNZ(m, m.Y = m.ReadOperand(mode)); }
void Lsr(SidMachine& m, uint8_t mode) {
  const uint8_t value = m.ReadOperand(mode);
  const uint8_t result = value >> 1;
  SetFlag(m, C, value & 0x01);
  SetNZ(m, result);
  m.WriteBackOperand(mode, result);
}
void Nop(SidMachine&, uint8_t) {}
void Ora(SidMachine& m, uint8_t mode) { SetNZ(m, m.A |= m.ReadOperand(mode)); }
void Pha(SidMachine& m, uint8_t) { Push(m, m.A); }
void Php(SidMachine& m, uint8_t) { Push(m, m.P); }
void Pla(SidMachine& m, uint8_t) { SetNZ(m, m.A = Pull(m)); }
void Plp(SidMachine& m, uint8_t) { m.P = Pull(m); }
void Rol(SidMachine& m, uint8_t mode) {
  const uint8_t value = m.ReadOperand(mode);
  const uint8_t result = static_cast<uint8_t>(value << 1 | (m.P & C));
  SetFlag(m, C, value & 0x80);
  SetNZ(m, result);
  m.WriteBackOperand(mode, result);
}
void Ror(SidMachine& m, uint8_t mode) {
  const uint8_t value = m.ReadOperand(mode);
  const uint8_t result = static_cast<uint8_t>((m.P & C) << 7 | value >> 1);
  SetFlag(m, C, value & 0x01);
  SetNZ(m, result);
  m.WriteBackOperand(mode, result);
}
// RTI shares this: there are no interrupts, so no status byte was pushed.
void Rts(SidMachine& m, uint8_t) {
  const uint8_t lo = Pull(m);
  m.PC = static_cast<uint16_t>((lo | Pull(m) << 8) + 1);
}
void Sbc(SidMachine& m, uint8_t mode) { AddWithCarry(m, m.ReadOperand(mode) ^ 0xFF); }
void Sec(SidMachine& m, uint8_t) { SetFlag(m, C, true); }
void Sed(SidMachine& m, uint8_t) { SetFlag(m, D, true); }
void Sei(SidMachine& m, uint8_t) { SetFlag(m, I, true); }
void Sta(SidMachine& m, uint8_t mode) { m.StoreOperand(mode, m.A); }
void Stx(SidMachine& m, uint8_t mode) { m.StoreOperand(mode, m.X); }
void Sty(SidMachine& m, uint8_t mode) { m.StoreOperand(mode, m.Y); }
void Tax(SidMachine& m, uint8_t) { SetNZ(m, m.X = m.A); }
void Tay(SidMachine& m, uint8_t) { SetNZ(m, m.Y = m.A); }
void Tsx(SidMachine& m, uint8_t) { SetNZ(m, m.X = m.S); }
void Txa(SidMachine& m, uint8_t) { SetNZ(m, m.A = m.X); }
void Txs(SidMachine& m, uint8_t) { m.S = m.X; }
void Tya(SidMachine& m, uint8_t) { SetNZ(m, m.A = m.Y); }

constexpr Handler handlers[56] = {
  Adc, And, Asl, Bcc, Bcs, Beq, Bit, Bmi, Bne, Bpl, Brk, Bvc, Bvs, Clc,
  Cld, Cli, Clv, Cmp, Cpx, Cpy, Dec, Dex, Dey, Eor, Inc, Inx, Iny, Jmp,
  Jsr, Lda, Ldx, Ldy, Lsr, Nop, Ora, Pha, Php, Pla, Plp, Rol, Ror, Rts,
  Rts, Sbc, Sec, Sed, Sei, Sta, Stx, Sty, Tax, Tay, Tsx, Txa, Txs, Tya,
};

}  // namespace

uint8_t SidMachine::ReadOperand(uint8_t mode) {
  if (mode == IMM) return operandValue = Fetch(*this);
  if (mode == ACC) return operandValue = A;
  ComputeAddress(*this, mode);
  return operandValue = ReadMemory(workWord);
}

void SidMachine::WriteBackOperand(uint8_t mode, uint8_t value) {
  if (mode == ACC) {
    A = value;
  } else {
    WriteMemory(workWord, value);
  }
}

void SidMachine::StoreOperand(uint8_t mode, uint8_t value) {
  ComputeAddress(*this, mode);
  WriteMemory(workWord, value);
}

void SidMachine::Branch(bool condition) {
  const int8_t offset = static_cast<int8_t>(Fetch(*this));
  if (condition) PC = static_cast<uint16_t>(PC + offset);
}

void SidMachine::Step() {
  const uint8_t opcode = Fetch(*this);
  const Instruction instruction = opcodeInstruction[opcode];
  if (instruction == XXX) return;
  handlers[instruction](*this, opcodeMode[opcode]);
}

void SidMachine::ResetCpu() {
  A = X = Y = P = 0;
  S = 0xFF;
  PC = 0x0000;
}

SidMachine::RoutineRun SidMachine::CallRoutine(uint16_t address, uint8_t a, uint32_t maxSteps) {
  A = a;
  X = Y = P = 0;
  S = 0xFF;
  PC = address;
  // Return address $0000: the final RTS lands on $0001, a BRK in a fresh memory.
  WriteMemory(0x01FF, 0x00);
  S = 0xFE;
  WriteMemory(0x01FE, 0x00);
  S = 0xFD;
  uint32_t steps = 0;
  for (; PC != 0x0000; ++steps) {
    // A routine that never gets back to $0000 is cut off as if it had, so it
    // cannot hang the main thread or the audio thread.
    if (steps == maxSteps) {
      PC = 0x0000;
      return {steps, false};
    }
    Step();
  }
  return {steps, true};
}

void SidMachine::ResetMachine() {
  SetMixFrequency(44100);
  std::memset(memory, 0, sizeof memory);
  ResetCpu();
  // Straight to the SID state: the memory byte at $D418 stays 0.
  WriteSidRegister(24, 15);
}
