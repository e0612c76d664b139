// What the simulated controller does with the commands: state they change, refusals, block
// transfers with passwords and keep flags, registers, motion and debug ranges over time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "compile/program_table.h"
#include "link/frame.h"
#include "tests/sim/sim_frames.h"

namespace zel::sim::test {
namespace {

using std::chrono::milliseconds;

uint32_t U32At(const std::vector<uint8_t>& items, size_t index) { return GetU32(items.data() + 4 * index); }
uint16_t U16At(const std::vector<uint8_t>& items, size_t index) { return GetU16(items.data() + 2 * index); }

// SetAxisPosition in mode 1: the axis's current position becomes `pulses`.
std::vector<uint8_t> SetPosition(uint16_t axis, int32_t pulses) {
  std::vector<uint8_t> p;
  AddU32(p, uint32_t(pulses));
  AddU16(p, axis);
  AddU16(p, 1);
  return p;
}

double PositionUnits(SimFixture& sim, int axis) {
  return GetF64(sim.Items(Cmd::kReadAxisPositions).data() + 8 * axis);
}

std::vector<uint8_t> RegisterRead(uint16_t address, uint8_t a, uint8_t b) {
  std::vector<uint8_t> p;
  AddU16(p, address);
  p.push_back(a);
  p.push_back(b);
  return p;
}

std::vector<uint8_t> RegisterWrite(uint16_t address, uint8_t length_code, uint8_t axis, uint64_t value) {
  std::vector<uint8_t> p;
  AddU16(p, address);
  p.push_back(length_code);
  p.push_back(axis);
  AddU32(p, uint32_t(value));
  if (length_code >= 3) AddU32(p, uint32_t(value >> 32));
  return p;
}

TEST(SimModel, ResourcesFollowTheModelCode) {
  struct Case {
    uint16_t model;
    int axes;
    int analog_inputs;
  };
  const Case cases[] = {{0x804A, 4, 8}, {0x804E, 4, 0}, {0x806A, 6, 8}, {0x810E, 10, 0},
                        {0x816A, 16, 8}, {0x8000, 4, 0} /* no axis digits: the default 4 */};
  for (const Case& c : cases) {
    ModelResources r = ResourcesOf(c.model);
    EXPECT_EQ(r.axes, c.axes) << std::hex << c.model;
    EXPECT_EQ(r.analog_inputs, c.analog_inputs) << std::hex << c.model;
    SimFixture sim(Identity{c.model, 1, 0x02030000, 0x20181117});
    // One position per axis, and analog queries only for analog models.
    EXPECT_EQ(sim.Items(Cmd::kReadAxisPulsePositions, {0}).size(), size_t(4 * c.axes));
    EXPECT_EQ(sim.Result(Cmd::kReadAnalogInputs, {1}), c.analog_inputs ? 255 : 2);
  }
}

TEST(SimModel, VariablesKeepTheirBitsAcrossBothReads) {
  SimFixture sim;
  struct Case {
    uint16_t id;
    uint32_t bits;
  };
  float f = 1.5f;
  uint32_t f_bits;
  std::memcpy(&f_bits, &f, 4);
  const Case cases[] = {{0, 7}, {511, uint32_t(-5)}, {512, f_bits}, {1023, 0xDEADBEEF}};
  for (const Case& c : cases) {
    std::vector<uint8_t> p;
    AddU16(p, c.id);
    AddU32(p, c.bits);
    ASSERT_EQ(sim.Result(Cmd::kWriteVariable, p), 255) << c.id;
    std::vector<uint8_t> q;
    AddU16(q, c.id);
    std::vector<uint8_t> one = sim.Items(Cmd::kReadVariable, q);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(U32At(one, 0), c.bits) << c.id;
    std::vector<uint8_t> block = sim.Items(Cmd::kReadVariableBlock, {uint8_t(c.id / 32)});
    ASSERT_EQ(block.size(), 128u);
    EXPECT_EQ(U32At(block, c.id % 32), c.bits) << c.id;
  }
  std::vector<uint8_t> p;
  AddU16(p, 1024);
  AddU32(p, 1);
  EXPECT_EQ(sim.Result(Cmd::kWriteVariable, p), 0);
  EXPECT_EQ(sim.Result(Cmd::kReadVariableBlock, {32}), 0);
}

TEST(SimModel, RegistersByAddressWidthAndAxis) {
  SimFixture sim;
  // mcstgvel 0x006, per axis, 32 bits: axis 2 = 1000 (0x3E8).
  ASSERT_EQ(sim.Result(Cmd::kWriteRegister, RegisterWrite(0x006, 2, 2, 1000)), 255);
  std::vector<uint8_t> all = sim.Items(Cmd::kReadRegister, RegisterRead(0x006, 5, 2));
  ASSERT_EQ(all.size(), 4u * 2 * 2);  // 4 axes × two 16-bit items
  EXPECT_EQ(U16At(all, 4), 0x03E8);
  EXPECT_EQ(U16At(all, 5), 0);
  EXPECT_EQ(U16At(all, 0), 0);
  std::vector<uint8_t> one = sim.Items(Cmd::kReadRegister, RegisterRead(0x006, 2, 2));
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(U16At(one, 0), 0x03E8);

  // comdog 0x2bf is global: written through axis 3, read back through axis 0.
  ASSERT_EQ(sim.Result(Cmd::kWriteRegister, RegisterWrite(0x2BF, 1, 3, 7)), 255);
  EXPECT_EQ(U16At(sim.Items(Cmd::kReadRegister, RegisterRead(0x2BF, 1, 0)), 0), 7);

  // user48b0 0x151, 48 bits: length code 3 carries an 8-byte value; three items low word first.
  std::vector<uint8_t> w48 = RegisterWrite(0x151, 3, 0, 0x123456789ABCull);
  ASSERT_EQ(w48.size(), 12u);
  ASSERT_EQ(sim.Result(Cmd::kWriteRegister, w48), 255);
  std::vector<uint8_t> r48 = sim.Items(Cmd::kReadRegister, RegisterRead(0x151, 3, 0));
  ASSERT_EQ(r48.size(), 6u);
  EXPECT_EQ(U16At(r48, 0), 0x9ABC);
  EXPECT_EQ(U16At(r48, 1), 0x5678);
  EXPECT_EQ(U16At(r48, 2), 0x1234);

  // Live registers: naxis (0x27a) and logicpos (0x03b) after setting axis 1 to 12345 pulses.
  EXPECT_EQ(U16At(sim.Items(Cmd::kReadRegister, RegisterRead(0x27A, 1, 0)), 0), 4);
  ASSERT_EQ(sim.Result(Cmd::kSetAxisPosition, SetPosition(1, 12345)), 255);
  std::vector<uint8_t> logic = sim.Items(Cmd::kReadRegister, RegisterRead(0x03B, 5, 2));
  ASSERT_EQ(logic.size(), 16u);
  EXPECT_EQ(U32At(logic, 1), 12345u);

  struct Refusal {
    const char* what;
    std::vector<uint8_t> payload;
  };
  // Length code 3 with a 4-byte value is malformed (L 14 means codes 1 and 2).
  std::vector<uint8_t> short48 = RegisterWrite(0x151, 2, 0, 0);
  short48[2] = 3;
  const Refusal reads[] = {{"length code 0", RegisterRead(0x006, 0, 0)},
                           {"all axes, width 4", RegisterRead(0x006, 5, 4)},
                           {"past the address space", RegisterRead(0x3FF, 2, 0)},
                           {"axis 16", RegisterRead(0x006, 1, 16)}};
  for (const Refusal& r : reads) EXPECT_EQ(sim.Result(Cmd::kReadRegister, r.payload), 0) << r.what;
  EXPECT_EQ(sim.Result(Cmd::kWriteRegister, short48), 0);
  EXPECT_EQ(sim.Result(Cmd::kWriteRegister, RegisterWrite(0x006, 4, 0, 0)), 0);
}

// ---- Block transfers ---------------------------------------------------------------------------

const uint8_t kNoPassword[8] = {};
const uint8_t kPassword[8] = {'a', 'b', 'c', 'd', '1', '2', '3', '4'};

int Block(SimFixture& sim, uint8_t code, uint16_t index, const uint8_t header[8], const std::vector<uint8_t>& data) {
  Reply r = sim.Send(BuildBlockRequest(1, code, index, header, data.data(), data.size()));
  return r.bytes.size() > kReplyResult ? r.bytes[kReplyResult] : -1;
}

int Finish(SimFixture& sim, uint8_t code, bool keep) {
  return sim.Send(BuildFinishRequest(1, code, keep)).bytes[kReplyResult];
}

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7);
  return v;
}

TEST(SimTransfer, BlocksJoinInOrderAndRetriesDoNotDuplicate) {
  SimFixture sim;
  std::vector<uint8_t> a = Bytes(56, 1), b = Bytes(56, 2), c = Bytes(44, 3);
  EXPECT_EQ(Block(sim, 0x81, 0, kNoPassword, a), 255);
  EXPECT_EQ(Block(sim, 0x81, 1, kNoPassword, b), 255);
  EXPECT_EQ(Block(sim, 0x81, 1, kNoPassword, b), 255);  // acknowledgement lost, sent again
  EXPECT_EQ(Block(sim, 0x81, 3, kNoPassword, c), 0);    // block 2 missing
  EXPECT_EQ(Block(sim, 0x81, 2, kNoPassword, c), 255);
  EXPECT_EQ(Finish(sim, 0x81, true), 255);
  EXPECT_EQ(Finish(sim, 0x81, true), 255);  // finish repeated after a lost answer
  const TransferPart& part = sim.device.controller().part(Part::kProgram);
  ASSERT_TRUE(part.have_current);
  std::vector<uint8_t> whole = a;
  whole.insert(whole.end(), b.begin(), b.end());
  whole.insert(whole.end(), c.begin(), c.end());
  EXPECT_EQ(part.current, whole);
  EXPECT_TRUE(part.current_kept);

  // Block 0 starts over; a 192-byte block (the downloader's size) is taken as it comes.
  std::vector<uint8_t> big = Bytes(192, 9);
  EXPECT_EQ(Block(sim, 0x83, 0, kNoPassword, Bytes(10, 0)), 255);
  EXPECT_EQ(Block(sim, 0x83, 0, kNoPassword, big), 255);
  EXPECT_EQ(Finish(sim, 0x83, true), 255);
  EXPECT_EQ(sim.device.controller().part(Part::kSystem).current, big);

  // A finish with no transfer at all fails; so does a block whose length byte disagrees.
  EXPECT_EQ(Finish(sim, 0x82, true), 0);
  std::vector<uint8_t> frame = BuildBlockRequest(1, 0x82, 0, kNoPassword, a.data(), a.size());
  std::vector<uint8_t> packet(frame.begin() + 2, frame.end() - 2);
  packet[7] = uint8_t(packet[7] + 1);
  packet.back() = PacketCheck(packet.data(), packet.size());
  EXPECT_EQ(sim.Send(WrapPacket(1, packet)).bytes[kReplyResult], 0);
}

TEST(SimTransfer, TrialPartsLastUntilReloadAndParametersReachRegisters) {
  SimFixture sim;
  std::vector<uint8_t> lasting = Bytes(30, 4), trial = Bytes(20, 5);
  ASSERT_EQ(Block(sim, 0x81, 0, kNoPassword, lasting), 255);
  ASSERT_EQ(Finish(sim, 0x81, true), 255);
  ASSERT_EQ(Block(sim, 0x81, 0, kNoPassword, trial), 255);
  ASSERT_EQ(Finish(sim, 0x81, false), 255);
  EXPECT_EQ(sim.device.controller().part(Part::kProgram).current, trial);
  EXPECT_FALSE(sim.device.controller().part(Part::kProgram).current_kept);
  EXPECT_EQ(sim.Result(Cmd::kReload, {1}), 255);
  EXPECT_EQ(sim.device.controller().part(Part::kProgram).current, lasting);

  // Parameter items: u8 axis, u8 width, u16 address, i32 value. stopin 563 = 0x233 (global) = 5;
  // mcsmaxvel 16 = 0x010 on axis 1 = 6553600 = 0x00640000.
  std::vector<uint8_t> items = {0, 1, 0x33, 0x02, 0x05, 0x00, 0x00, 0x00,
                                1, 2, 0x10, 0x00, 0x00, 0x00, 0x64, 0x00};
  ASSERT_EQ(Block(sim, 0x82, 0, kNoPassword, items), 255);
  ASSERT_EQ(Finish(sim, 0x82, true), 255);
  const Controller& c = sim.device.controller();
  EXPECT_EQ(c.register_word(-1, 0x233), 5);
  EXPECT_EQ(c.register_word(1, 0x010), 0x0000);
  EXPECT_EQ(c.register_word(1, 0x011), 0x0064);
  EXPECT_EQ(c.register_word(0, 0x011), 0);
}

TEST(SimTransfer, SystemBlockSetsTheUnitFactorOfItsControllerAxis) {
  SimFixture sim;
  // 9872-byte system block: set-up axis 0 drives controller axis 2 (u16 at 0x0020) with 200 pulses
  // per unit (f64 at 0x0110); the other entries stay zero and change nothing.
  std::vector<uint8_t> block(9872, 0);
  PutU16(block.data() + 0x0020, 2);
  PutF64(block.data() + 0x0110, 200.0);
  for (size_t at = 0, index = 0; at < block.size(); at += 56, ++index) {
    std::vector<uint8_t> piece(block.begin() + long(at), block.begin() + long(std::min(block.size(), at + 56)));
    ASSERT_EQ(Block(sim, 0x83, uint16_t(index), kNoPassword, piece), 255);
  }
  ASSERT_EQ(Finish(sim, 0x83, true), 255);
  ASSERT_EQ(sim.Result(Cmd::kSetAxisPosition, SetPosition(2, 400)), 255);
  ASSERT_EQ(sim.Result(Cmd::kSetAxisPosition, SetPosition(0, 400)), 255);
  EXPECT_DOUBLE_EQ(PositionUnits(sim, 2), 2.0);
  EXPECT_DOUBLE_EQ(PositionUnits(sim, 0), 0.4);  // default 1000 pulses per unit
}

std::vector<uint8_t> PasswordBlock(uint8_t flag, const uint8_t new_password[8]) {
  std::vector<uint8_t> block(12, 0);
  block[0] = flag;
  std::copy(new_password, new_password + 8, block.begin() + 4);
  return block;
}

TEST(SimTransfer, DownloadPasswordGuardsLaterTransfers) {
  SimFixture sim;
  std::vector<uint8_t> data = Bytes(16, 6);
  // No password yet: any header passes.
  EXPECT_EQ(Block(sim, 0x81, 0, kPassword, data), 255);

  // Set it: the old password (none) is eight zero bytes; it counts only after a kept finish.
  ASSERT_EQ(Block(sim, 0x86, 0, kNoPassword, PasswordBlock(1, kPassword)), 255);
  EXPECT_FALSE(sim.device.controller().HasPassword());
  ASSERT_EQ(Finish(sim, 0x86, true), 255);
  EXPECT_TRUE(sim.device.controller().HasPassword());

  EXPECT_EQ(Block(sim, 0x82, 0, kNoPassword, data), 8);
  EXPECT_EQ(Block(sim, 0x82, 0, kPassword, data), 255);
  // Changing it needs the old one; a password block must be 12 bytes.
  EXPECT_EQ(Block(sim, 0x86, 0, kNoPassword, PasswordBlock(0, kNoPassword)), 8);
  EXPECT_EQ(Block(sim, 0x86, 0, kPassword, Bytes(8, 0)), 0);
  // A trial finish does not change the password.
  ASSERT_EQ(Block(sim, 0x86, 0, kPassword, PasswordBlock(0, kNoPassword)), 255);
  ASSERT_EQ(Finish(sim, 0x86, false), 255);
  EXPECT_TRUE(sim.device.controller().HasPassword());
  ASSERT_EQ(Block(sim, 0x86, 0, kPassword, PasswordBlock(0, kNoPassword)), 255);
  ASSERT_EQ(Finish(sim, 0x86, true), 255);
  EXPECT_FALSE(sim.device.controller().HasPassword());
  EXPECT_EQ(Block(sim, 0x83, 0, kNoPassword, data), 255);
}

// ---- Threads, run status, debug ----------------------------------------------------------------

std::vector<uint8_t> TwoI32(int32_t a, int32_t b) {
  std::vector<uint8_t> p;
  AddU32(p, uint32_t(a));
  AddU32(p, uint32_t(b));
  return p;
}

// A program image the controller runs: main thread 1 runs 60 lines of 20 ms delays and jumps back
// to its first line; main thread 2 waits 1 s and jumps back. Neither ends.
std::vector<uint8_t> DelayImage() {
  std::vector<uint8_t> first, second;
  auto delay = [](std::vector<uint8_t>& code, uint32_t ms) {
    AddU16(code, 12);
    AddU16(code, 80);
    AddU32(code, ms);
    AddU32(code, 0);
  };
  auto jump_to_start = [](std::vector<uint8_t>& code) {
    AddU16(code, 12);
    AddU16(code, 86);
    AddU32(code, 0);
    AddU32(code, 0);
  };
  for (int i = 0; i < 60; ++i) delay(first, 20);
  jump_to_start(first);
  delay(second, 1000);
  jump_to_start(second);
  std::array<uint32_t, 16> threads{};
  threads[0] = 1;
  threads[8] = 2;
  std::vector<uint8_t> image = BuildProgramTable(
      0, threads, {{1, uint32_t(first.size()), 61}, {2, uint32_t(second.size()), 2}}, {});
  image.insert(image.end(), first.begin(), first.end());
  image.insert(image.end(), second.begin(), second.end());
  return image;
}

void DownloadProgram(SimFixture& sim) {
  const std::vector<uint8_t> image = DelayImage();
  for (size_t at = 0, index = 0; at < image.size(); at += kBlockDataSize, ++index) {
    const size_t end = std::min(image.size(), at + kBlockDataSize);
    ASSERT_EQ(Block(sim, 0x81, uint16_t(index), kNoPassword, std::vector<uint8_t>(image.begin() + long(at),
                                                                                   image.begin() + long(end))),
              255);
  }
  ASSERT_EQ(Finish(sim, 0x81, false), 255);
}

TEST(SimThreads, StartStopAndTheRunStatusBytes) {
  SimFixture sim;
  EXPECT_EQ(sim.Result(Cmd::kStartThread, TwoI32(0, 2)), 5);  // nothing downloaded
  EXPECT_EQ(sim.Result(Cmd::kDebugMode, {1}), 5);
  DownloadProgram(sim);
  EXPECT_EQ(sim.Result(Cmd::kStopThread, TwoI32(0, 1)), 4);
  EXPECT_EQ(sim.Result(Cmd::kStartThread, TwoI32(0, 2)), 255);
  EXPECT_EQ(sim.Result(Cmd::kStartThread, TwoI32(0, 2)), 3);
  EXPECT_EQ(sim.Result(Cmd::kReset, {1}), 3);
  EXPECT_EQ(sim.Result(Cmd::kDebugMode, {1}), 3);

  std::vector<uint8_t> status = sim.Items(Cmd::kReadRunStatus);
  ASSERT_GE(status.size(), 21u);
  EXPECT_EQ(status[12], 1);
  EXPECT_EQ(status[13], 0);
  EXPECT_EQ(status[2], 0);
  EXPECT_EQ(status[3], 1);
  EXPECT_NE(GetU16(&status[14]), 0);

  // Piece and run times count seconds while the thread runs, not while paused.
  sim.Wait(milliseconds(2500));
  EXPECT_EQ(U32At(sim.Items(Cmd::kReadPieceTimes), 0), 2u);
  ASSERT_EQ(sim.Result(Cmd::kPause, {1}), 255);
  EXPECT_EQ(sim.Items(Cmd::kReadRunStatus)[16], 1);
  sim.Wait(milliseconds(5000));
  ASSERT_EQ(sim.Result(Cmd::kPause, {0}), 255);
  sim.Wait(milliseconds(600));
  EXPECT_EQ(U32At(sim.Items(Cmd::kReadRunTimes), 0), 3u);
  ASSERT_EQ(sim.Result(Cmd::kClearCounters3, TwoI32(0, 0)), 255);
  EXPECT_EQ(U32At(sim.Items(Cmd::kReadRunTimes), 0), 0u);

  // Emergency stop ends the thread and refuses starts and jogs until released.
  ASSERT_EQ(sim.Result(Cmd::kEmergencyStop, {1}), 255);
  status = sim.Items(Cmd::kReadRunStatus);
  EXPECT_EQ(status[17], 1);
  EXPECT_EQ(status[12], 0);
  EXPECT_EQ(status[2], 1);
  EXPECT_EQ(sim.Result(Cmd::kStartThread, TwoI32(0, 2)), 0);
  ASSERT_EQ(sim.Result(Cmd::kEmergencyStop, {0}), 255);
  EXPECT_EQ(sim.Result(Cmd::kStartThread, TwoI32(1, 2)), 255);
  EXPECT_EQ(sim.Result(Cmd::kStopThread, TwoI32(1, 1)), 255);
}

TEST(SimThreads, DebugRangesRunTheProgramsLines) {
  // Every line of the downloaded program is a 20 ms delay.
  const milliseconds kLineTime(20);
  SimFixture sim;
  EXPECT_EQ(sim.Result(Cmd::kDebugRun, {2, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0}), 0);  // not in debug
  DownloadProgram(sim);
  ASSERT_EQ(sim.Result(Cmd::kDebugMode, {1}), 255);
  std::vector<uint8_t> status = sim.Items(Cmd::kReadRunStatus);
  EXPECT_EQ(status[19], 1);
  EXPECT_EQ(status[20], 1);
  EXPECT_EQ(sim.Result(Cmd::kStartThread, TwoI32(0, 2)), 9);

  struct Case {
    int32_t first, second, mode;
    int32_t next_line;  // ReadDebugLine once the range has ended
  };
  // Mode 0 runs one line, mode 1 up to the given line, mode 2 to the end of a program of n lines.
  const Case cases[] = {{2, 99, 0, 3}, {2, 5, 1, 6}, {0, 10, 2, 10}};
  for (const Case& c : cases) {
    std::vector<uint8_t> p = TwoI32(c.first, c.second);
    AddU32(p, uint32_t(c.mode));
    ASSERT_EQ(sim.Result(Cmd::kDebugRun, p), 255);
    status = sim.Items(Cmd::kReadRunStatus);
    EXPECT_EQ(status[20], 0);
    EXPECT_EQ(status[12], 1) << "a running range is a running thread";
    EXPECT_NE(GetU16(&status[14]), 0);
    EXPECT_EQ(int32_t(U32At(sim.Items(Cmd::kReadDebugLine), 0)), c.first);
    if (c.next_line > c.first + 1) {
      EXPECT_EQ(sim.Result(Cmd::kDebugRun, p), 9);  // still running
      sim.Wait(kLineTime + milliseconds(5));
      EXPECT_EQ(int32_t(U32At(sim.Items(Cmd::kReadDebugLine), 0)), c.first + 1);
    }
    sim.Wait(kLineTime * (c.next_line - c.first + 1));
    status = sim.Items(Cmd::kReadRunStatus);
    EXPECT_EQ(status[20], 1);
    EXPECT_EQ(status[12], 0);
    EXPECT_EQ(int32_t(U32At(sim.Items(Cmd::kReadDebugLine), 0)), c.next_line);
  }
  // An emergency stop ends a running range where it is.
  std::vector<uint8_t> long_range = TwoI32(0, 50);
  AddU32(long_range, 1);
  ASSERT_EQ(sim.Result(Cmd::kDebugRun, long_range), 255);
  sim.Wait(kLineTime * 3 + milliseconds(5));
  ASSERT_EQ(sim.Result(Cmd::kEmergencyStop, {1}), 255);
  sim.Wait(kLineTime * 10);
  EXPECT_EQ(sim.Items(Cmd::kReadRunStatus)[20], 1);
  EXPECT_EQ(int32_t(U32At(sim.Items(Cmd::kReadDebugLine), 0)), 3);
  ASSERT_EQ(sim.Result(Cmd::kEmergencyStop, {0}), 255);

  struct Refused {
    int32_t first, second, mode;
  };
  // Backwards, or outside the program's 61 lines.
  for (Refused r : {Refused{5, 2, 1}, Refused{61, 61, 0}, Refused{50, 61, 1}, Refused{70, 80, 2}}) {
    std::vector<uint8_t> p = TwoI32(r.first, r.second);
    AddU32(p, uint32_t(r.mode));
    EXPECT_EQ(sim.Result(Cmd::kDebugRun, p), 0) << r.first << ".." << r.second;
  }
  ASSERT_EQ(sim.Result(Cmd::kDebugMode, {0}), 255);
  EXPECT_EQ(sim.Items(Cmd::kReadRunStatus)[19], 0);
}

// ---- Motion ------------------------------------------------------------------------------------

TEST(SimMotion, JogsMoveAtTheirSpeedAndStop) {
  SimFixture sim;
  // Move axis 1 to 2.0 units at 10 units/s (1000 pulses per unit): half way after 100 ms.
  std::vector<uint8_t> move;
  AddF32(move, 2.0f);
  AddF32(move, 10.0f);
  move.push_back(1);
  ASSERT_EQ(sim.Result(Cmd::kJogMoveTo, move), 255);
  sim.Wait(milliseconds(100));
  EXPECT_NEAR(PositionUnits(sim, 1), 1.0, 1e-6);
  EXPECT_EQ(U16At(sim.Items(Cmd::kReadAxisStatus), 1) & kAxisInPosition, 0);
  sim.Wait(milliseconds(500));
  EXPECT_NEAR(PositionUnits(sim, 1), 2.0, 1e-9);
  EXPECT_EQ(int32_t(U32At(sim.Items(Cmd::kReadAxisPulsePositions, {0}), 1)), 2000);
  EXPECT_NE(U16At(sim.Items(Cmd::kReadAxisStatus), 1) & kAxisInPosition, 0);

  // Step 0.5 units negative, then continuous jog positive at 4 units/s stopped by speed 0.
  std::vector<uint8_t> step;
  AddF32(step, 0.5f);
  AddF32(step, 10.0f);
  step.push_back(0);
  step.push_back(1);
  ASSERT_EQ(sim.Result(Cmd::kJogStep, step), 255);
  sim.Wait(milliseconds(1000));
  EXPECT_NEAR(PositionUnits(sim, 1), 1.5, 1e-9);
  std::vector<uint8_t> jog = {1, 1};
  AddF32(jog, 4.0f);
  ASSERT_EQ(sim.Result(Cmd::kJogContinuous, jog), 255);
  sim.Wait(milliseconds(250));
  std::vector<uint8_t> halt = {1, 1};
  AddF32(halt, 0.0f);
  ASSERT_EQ(sim.Result(Cmd::kJogContinuous, halt), 255);
  sim.Wait(milliseconds(1000));
  EXPECT_NEAR(PositionUnits(sim, 1), 2.5, 1e-9);

  // The jog settings report the last mode and values.
  std::vector<uint8_t> settings = sim.Items(Cmd::kReadJogSettings);
  ASSERT_EQ(settings.size(), 16u);
  EXPECT_EQ(U32At(settings, 0), 0u);
  EXPECT_FLOAT_EQ(GetF32(settings.data() + 4), 4.0f);
  EXPECT_FLOAT_EQ(GetF32(settings.data() + 8), 0.5f);
  EXPECT_FLOAT_EQ(GetF32(settings.data() + 12), 2.0f);

  // Homing runs back to 0; the pulse counters follow, feedback with its offset.
  std::vector<uint8_t> home;
  AddU32(home, 1);
  ASSERT_EQ(sim.Result(Cmd::kStartHoming, home), 255);
  sim.Wait(milliseconds(60));
  EXPECT_GT(PositionUnits(sim, 1), 0.0);
  sim.Wait(milliseconds(200));
  EXPECT_EQ(PositionUnits(sim, 1), 0.0);

  // Axis 4 does not exist on a 4-axis model.
  std::vector<uint8_t> bad_axis = move;
  bad_axis[8] = 4;
  EXPECT_EQ(sim.Result(Cmd::kJogMoveTo, bad_axis), 0);
}

TEST(SimMotion, PauseFreezesAndEmergencyStopEndsMotion) {
  SimFixture sim;
  std::vector<uint8_t> jog = {0, 1};
  AddF32(jog, 1.0f);
  ASSERT_EQ(sim.Result(Cmd::kJogContinuous, jog), 255);
  sim.Wait(milliseconds(100));
  ASSERT_EQ(sim.Result(Cmd::kPause, {1}), 255);
  sim.Wait(milliseconds(1000));
  EXPECT_NEAR(PositionUnits(sim, 0), 0.1, 1e-9);
  ASSERT_EQ(sim.Result(Cmd::kPause, {0}), 255);
  sim.Wait(milliseconds(100));
  EXPECT_NEAR(PositionUnits(sim, 0), 0.2, 1e-9);
  ASSERT_EQ(sim.Result(Cmd::kEmergencyStop, {1}), 255);
  EXPECT_EQ(sim.Result(Cmd::kJogContinuous, jog), 0);
  ASSERT_EQ(sim.Result(Cmd::kEmergencyStop, {0}), 255);
  sim.Wait(milliseconds(1000));
  EXPECT_NEAR(PositionUnits(sim, 0), 0.2, 1e-9);
}

// ---- Ports, analog, slaves, settings -----------------------------------------------------------

TEST(SimPorts, OutputsSettingsAndAnalogWords) {
  SimFixture sim;
  ASSERT_EQ(sim.Result(Cmd::kSetOutput, {47, 0, 1, 0}), 255);
  ASSERT_EQ(sim.Result(Cmd::kSetOutput, {0, 0, 1, 0}), 255);
  EXPECT_EQ(sim.Result(Cmd::kSetOutput, {48, 0, 1, 0}), 0);
  std::vector<uint8_t> outputs = sim.Items(Cmd::kReadOutputs);
  ASSERT_EQ(outputs.size(), 6u);
  EXPECT_EQ(U16At(outputs, 0), 0x0001);
  EXPECT_EQ(U16At(outputs, 2), 0x8000);

  ASSERT_EQ(sim.Result(Cmd::kSelectStartProgram, TwoI32(1, 7)), 255);
  EXPECT_EQ(sim.Result(Cmd::kSelectStartProgram, TwoI32(1, 8)), 0);
  EXPECT_EQ(U32At(sim.Items(Cmd::kReadStartPrograms), 1), 7u);
  std::vector<uint8_t> cs;
  AddU32(cs, 31);
  ASSERT_EQ(sim.Result(Cmd::kSelectCoordinateSystem, cs), 255);
  EXPECT_EQ(U32At(sim.Items(Cmd::kReadCoordinateSystem), 0), 31u);
  std::vector<uint8_t> rate;
  AddF32(rate, 0.25f);
  ASSERT_EQ(sim.Result(Cmd::kSetFeedRate, rate), 255);
  EXPECT_FLOAT_EQ(GetF32(sim.Items(Cmd::kReadFeedRate).data()), 0.25f);

  // SetPwm channel 2: duty 0xFFFF to word 4 + 2, frequency 0x00010020 to words 8 + 4 and 9 + 4.
  std::vector<uint8_t> pwm = {1};
  AddU16(pwm, 0xFFFF);
  AddU32(pwm, 0x00010020);
  AddU16(pwm, 2);
  ASSERT_EQ(sim.Result(Cmd::kSetPwm, pwm), 255);
  std::vector<uint8_t> enable = {1};
  AddU16(enable, 1);
  AddU16(enable, 3);
  ASSERT_EQ(sim.Result(Cmd::kEnableAnalogOutput, enable), 255);
  std::vector<uint8_t> words = sim.Items(Cmd::kReadAnalogOutputs);
  ASSERT_EQ(words.size(), 48u);
  EXPECT_EQ(U16At(words, 6), 0xFFFF);
  EXPECT_EQ(U16At(words, 12), 0x0020);
  EXPECT_EQ(U16At(words, 13), 0x0001);
  EXPECT_EQ(U16At(words, 19), 1);
  std::vector<uint8_t> bad_channel = {1};
  AddU16(bad_channel, 100);
  AddU16(bad_channel, 4);
  EXPECT_EQ(sim.Result(Cmd::kSetAnalogOutput, bad_channel), 0);

  // Without analog functions the analog commands are invalid.
  SimFixture digital(Identity{0x804E, 1, 0x02030000, 0x20181117});
  EXPECT_EQ(digital.Result(Cmd::kSetPwm, pwm), 2);
  EXPECT_EQ(digital.Result(Cmd::kAnalogTestMode, {1, 1, 0, 1, 0}), 2);
}

TEST(SimPorts, SlaveDevicesAnswerWithTheirStatus) {
  SimFixture sim;
  sim.device.controller().slaves[5].status = 0;
  sim.device.controller().slaves[6].status = 2;
  auto write = [](uint16_t slave, uint16_t reg, uint32_t value) {
    std::vector<uint8_t> p;
    AddU16(p, slave);
    AddU16(p, 2);  // holding register
    AddU16(p, 32);
    AddU16(p, reg);
    AddU32(p, value);
    return p;
  };
  auto read = [](uint16_t slave, uint16_t reg) {
    std::vector<uint8_t> p;
    AddU16(p, slave);
    AddU16(p, 2);
    AddU16(p, 32);
    AddU16(p, reg);
    return p;
  };
  std::vector<uint8_t> status = sim.Items(Cmd::kWriteSlaveRegister, write(5, 40, 0xCAFE));
  ASSERT_EQ(status.size(), 4u);
  EXPECT_EQ(U32At(status, 0), 0u);
  std::vector<uint8_t> value = sim.Items(Cmd::kReadSlaveRegister, read(5, 40));
  ASSERT_EQ(value.size(), 8u);
  EXPECT_EQ(U32At(value, 0), 0u);
  EXPECT_EQ(U32At(value, 1), 0xCAFEu);
  EXPECT_EQ(U32At(sim.Items(Cmd::kWriteSlaveRegister, write(6, 40, 1)), 0), 2u);
  EXPECT_EQ(U32At(sim.Items(Cmd::kReadSlaveRegister, read(9, 40)), 0), 1u);  // nobody at 9
}

}  // namespace
}  // namespace zel::sim::test
