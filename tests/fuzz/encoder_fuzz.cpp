// Random instruction records through CompileProgram: whatever the bytes, the encoder stays inside its
// buffers (the sanitizers watch) and every refusal sends its message: exactly one, but one per finding
// for line references that point outside the program.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "compile/encoder.h"
#include "settings/catalogues.h"

namespace {

using namespace zel;

class FuzzPrograms : public ProgramSource {
 public:
  ProgramData program;
  ProgramReadResult Read(const std::string& name, bool, ProgramData& out) override {
    if (name != "P") return ProgramReadResult::kCannotOpen;
    out = program;
    return ProgramReadResult::kOk;
  }
};

class RecordingSink : public BuildMessageSink {
 public:
  std::vector<int> codes;
  void Send(int code, const BuildMessageJob*) override { codes.push_back(code); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FollowTargets follow = [] {
    FollowTargets f;
    FollowTarget t;
    t.isG = 0;
    t.reg = {1, 2, 3};
    for (int flag = 0; flag < 4; ++flag) {
      t.flag = flag;
      f.analogInput.push_back(t);
      f.analogOutput.push_back(t);
      f.pwm.push_back(t);
    }
    return f;
  }();
  static const std::vector<RegisterInfo> registers(3);
  EncoderInputs inputs;
  for (int k = 0; k < 16; ++k) inputs.scale.SetAxis(k, 1000, 1000, 10, 10, 10);
  inputs.scale.SetSystemSpeeds(100, 200, 100);
  inputs.follow = &follow;
  inputs.registers = &registers;

  FuzzPrograms programs;
  programs.program.model = 1;
  // Whole records from the input; the type code of each is kept within the built-in range most of
  // the time so the encodings, not the skip path, get the attention.
  for (size_t at = 0; at + kRecordSize <= size && programs.program.records.size() < 512; at += kRecordSize) {
    InstructionRecord r;
    std::memcpy(r.Bytes().data(), data + at, kRecordSize);
    if (r.Type() >= 0 && (r.Type() & 0x100) == 0) r.SetType(r.Type() % 179);
    programs.program.records.push_back(r);
  }
  ProgramQueue queue;
  RecordingSink sink;
  ProgramCompiler compiler(queue, inputs, programs, sink);
  CompileJob job;
  job.info.program = "P";
  job.info.target_model = 1;
  job.slot = 1;
  job.id = queue.Enqueue("P", 1, "", 0, 0);
  int result = compiler.CompileProgram(job);
  // None for a program that compiles; for a refusal its own code, once, or once per finding.
  if (result == 0 ? !sink.codes.empty() : sink.codes.empty()) __builtin_trap();
  for (int code : sink.codes)
    if (code != result) __builtin_trap();
  if (result != kMsgProgramCheckFinding && sink.codes.size() > 1) __builtin_trap();
  if (job.code.size() > kCompileBufferSize) __builtin_trap();
  return 0;
}
