#pragma once
// Fixtures of the encoder suites: programs served from memory, a sink that records messages, a
// little-endian byte builder for expected bytes, and factors chosen so that every axis scales
// differently (a wrong axis shows in the bytes).
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "compile/encoder.h"
#include "core/instruction_record.h"
#include "settings/catalogues.h"

namespace zel::test {

// Programs by name; a name that is not there cannot be opened.
class MemoryPrograms : public ProgramSource {
 public:
  void Add(const std::string& name, int32_t model, std::vector<InstructionRecord> records) {
    ProgramData p;
    p.model = model;
    p.records = std::move(records);
    programs_[name] = std::move(p);
  }
  void AddBroken(const std::string& name, ProgramReadResult result) { broken_[name] = result; }
  ProgramReadResult Read(const std::string& name, bool, ProgramData& program) override {
    ++reads;
    auto b = broken_.find(name);
    if (b != broken_.end()) return b->second;
    auto f = programs_.find(name);
    if (f == programs_.end()) return ProgramReadResult::kCannotOpen;
    program = f->second;
    return ProgramReadResult::kOk;
  }
  // Without a read, so `reads` counts the compiles.
  bool Exists(const std::string& name) override {
    auto b = broken_.find(name);
    return programs_.count(name) > 0 || (b != broken_.end() && b->second != ProgramReadResult::kCannotOpen);
  }
  int reads = 0;

 private:
  std::map<std::string, ProgramData> programs_;
  std::map<std::string, ProgramReadResult> broken_;
};

struct SentMessage {
  int code;
  bool has_job;
  BuildMessageJob job;
};

class RecordingSink : public BuildMessageSink {
 public:
  void Send(int code, const BuildMessageJob* job) override {
    messages.push_back({code, job != nullptr, job ? *job : BuildMessageJob{}});
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& m : messages) codes.push_back(m.code);
    return codes;
  }
  std::vector<SentMessage> messages;
};

// Expected bytes, written value by value in little-endian order.
class Le {
 public:
  Le& U8(uint8_t v) { b_.push_back(v); return *this; }
  Le& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
  Le& I32(int32_t v) { return U32(uint32_t(v)); }
  Le& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
  Le& I64(int64_t v) { return U32(uint32_t(uint64_t(v))).U32(uint32_t(uint64_t(v) >> 32)); }
  Le& F32(float v) { uint32_t u; std::memcpy(&u, &v, 4); return U32(u); }
  Le& F64(double v) { uint64_t u; std::memcpy(&u, &v, 8); return U32(uint32_t(u)).U32(uint32_t(u >> 32)); }
  Le& Zero(size_t n) { b_.insert(b_.end(), n, 0); return *this; }
  Le& Append(const std::vector<uint8_t>& v) { b_.insert(b_.end(), v.begin(), v.end()); return *this; }
  operator std::vector<uint8_t>() const { return b_; }
  const std::vector<uint8_t>& Bytes() const { return b_; }

 private:
  std::vector<uint8_t> b_;
};

inline constexpr int32_t kModel = 0x5A4;  // any model code; programs and builds use the same one

// Factors of the suites:
//   X (0): D 1000, T 1000  -> Kv = 1000 * 65536 / 1000 = 65536,  Ka = 65536 / 1000 = 65.536
//   Y (1): D 500,  T 1000  -> Kv = 32768,                        Ka = 32.768
//   Z (2): D 2000, T 1000  -> Kv = 131072,                       Ka = 131.072
//   A (3): D 100,  T 60000 -> Kv = 100 * 65536 / 60000 = 109.2266..., Ka = Kv / 60000
//   other axes: D 10, T 1 -> Kv = 655360, Ka = 655360
// accelerations: X 50/40 (accel/decel), Y 30/20, Z 10/5, A 1/1; first preset speeds X 12, Y 24, Z 48.
// System speeds InterVel1 100, InterVel2 200, InterAccel 100.
inline EncoderInputs TestInputs() {
  EncoderInputs in;
  in.scale.SetAxis(0, 1000, 1000, 50, 40, 12);
  in.scale.SetAxis(1, 500, 1000, 30, 20, 24);
  in.scale.SetAxis(2, 2000, 1000, 10, 5, 48);
  in.scale.SetAxis(3, 100, 60000, 1, 1, 1);
  for (int k = 4; k < 16; ++k) in.scale.SetAxis(k, 10, 1, 1, 1, 1);
  in.scale.SetSystemSpeeds(100, 200, 100);
  in.model_axes = 16;
  return in;
}

inline InstructionRecord Rec(int type) { return InstructionRecord(type); }

// A compiler over memory programs with the test factors.
struct EncoderRig {
  // Single instructions are encoded with whatever their line fields hold: a layout value, not a line.
  EncoderRig() { inputs.check_line_references = false; }
  EncoderInputs inputs = TestInputs();
  MemoryPrograms programs;
  RecordingSink sink;
  ProgramQueue queue;

  // Compiles `records` as one slot-1 program and returns its code; `result` gets the result.
  std::vector<uint8_t> CompileOne(std::vector<InstructionRecord> records, int* result = nullptr,
                                  uint32_t slot = 1) {
    programs.Add("P", kModel, std::move(records));
    ProgramCompiler compiler(queue, inputs, programs, sink);
    CompileJob job;
    job.info.program = "P";
    job.info.target_model = uint16_t(kModel);
    job.slot = slot;
    job.id = queue.Enqueue("P", slot, "", 0, 0);
    int r = compiler.CompileProgram(job);
    if (result) *result = r;
    last_count = job.instruction_count;
    masks = {compiler.AxisMask(0), compiler.AxisMask(1)};
    control_changes = compiler.ControlTargetChanges();
    return job.code;
  }
  uint32_t last_count = 0;
  std::array<uint16_t, 2> masks{};
  int control_changes = 0;
};

}  // namespace zel::test
