#pragma once
// Programs for the engine suites, written as the editor writes them (instruction records) and built by
// the real encoder into a program image. Every axis has 1000 pulses per unit and 1000 ms per time unit,
// so a speed of v units/s is v pulses/ms and an acceleration of a units/s² is a/1000 pulses/ms².
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/encoder/encoder_test_support.h"

namespace zel::test {

using F = Field;

inline EncoderInputs EngineEncoderInputs() {
  EncoderInputs in;
  for (int k = 0; k < 16; ++k) in.scale.SetAxis(k, 1000, 1000, 100, 100, 10);
  in.scale.SetSystemSpeeds(100, 200, 100);
  in.model_axes = 16;
  return in;
}

// Record makers for the lines the suites use.
inline InstructionRecord Line(std::vector<std::pair<int, double>> targets, double speed, bool absolute = true) {
  InstructionRecord r(code::kLine);
  uint16_t mask = 0;
  for (auto [axis, value] : targets) {
    mask = uint16_t(mask | (1u << axis));
    r.SetReal(F::kLineTarget, value, size_t(axis));
  }
  r.SetInt(F::kLineAxisMask, mask);
  r.SetInt(F::kLineAbsolute, absolute ? 1 : 0);
  r.SetInt(F::kLineStopAtEnd, 1);
  r.SetInt(F::kLineSpeedMode, 1);
  r.SetReal(F::kLineSpeed, speed);
  return r;
}
// Point to point: `target_kind` 0 moves by `value`, 1 moves to `value` (user units).
inline InstructionRecord PointToPoint(int axis, int target_kind, double value, double speed) {
  InstructionRecord r(code::kPointToPoint);
  r.SetInt(F::kP2pAxis, axis);
  r.SetInt(F::kP2pTargetKind, target_kind);
  r.SetInt(F::kP2pSpeedMode, 1);
  r.SetReal(F::kP2pSpeed, speed);
  r.SetReal(F::kP2pValue, value);
  return r;
}
inline InstructionRecord SetVar(int target, int operation, int a, int b, double constant) {
  InstructionRecord r(code::kSetVariable);
  r.SetInt(F::kSetVarTarget, target);
  r.SetInt(F::kSetVarOperation, operation);
  r.SetInt(F::kSetVarA, a);
  r.SetInt(F::kSetVarB, b);
  r.SetReal(F::kSetVarConstant, constant);
  return r;
}
inline InstructionRecord Loop(int start, int count, bool from_variable = false) {
  InstructionRecord r(code::kLoop);
  r.SetInt(F::kLoopFromVariable, from_variable ? 1 : 0);
  r.SetInt(F::kLoopCount, count);
  r.SetInt(F::kLoopStartLine, start);
  return r;
}
inline InstructionRecord Delay(double seconds) {
  InstructionRecord r(code::kDelay);
  r.SetReal(F::kDelaySeconds, seconds);
  return r;
}
inline InstructionRecord Output(int port, int state) {
  InstructionRecord r(code::kOutput);
  r.SetInt(F::kOutputPort, port);
  r.SetInt(F::kOutputState, state);
  return r;
}
inline InstructionRecord CallProgram(const std::string& name, int mode) {
  InstructionRecord r(code::kCall);
  r.SetInt(F::kCallMode, mode);
  r.SetText(F::kCallProgram, name);
  return r;
}
inline InstructionRecord JumpTo(int line) {
  InstructionRecord r(code::kJump);
  r.SetInt(F::kJumpLine, line);
  return r;
}
inline InstructionRecord IfJump(int variable, int comparison, double constant, int line) {
  InstructionRecord r(code::kIfVariable);
  r.SetInt(F::kIfVariable, variable);
  r.SetInt(F::kIfCompare, comparison);
  r.SetReal(F::kIfConstant, constant);
  r.SetInt(F::kIfAction, 1);
  r.SetInt(F::kIfLine, line);
  return r;
}
inline InstructionRecord SetPosition(int axis, double value) {
  InstructionRecord r(code::kSetPosition);
  r.SetInt(F::kSetPosAxis, axis);
  r.SetReal(F::kSetPosValue, value);
  return r;
}
inline InstructionRecord End() { return InstructionRecord(code::kProgramEnd); }

// Builds main-thread programs with the encoder and loads the image into an engine.
struct EngineRig {
  EncoderInputs inputs = EngineEncoderInputs();
  MemoryPrograms programs;
  RecordingSink sink;
  ProgramQueue queue;
  Engine engine;

  EngineRig() { engine = Engine(Settings()); }
  static EngineSettings Settings() {
    EngineSettings s;
    s.run_loop = {false, false};
    return s;
  }

  void Add(const std::string& name, std::vector<InstructionRecord> records) {
    programs.Add(name, kModel, std::move(records));
  }
  // Builds with `main1` in slot 1 of main thread 1 (and `main2` in slot 1 of main thread 2): every
  // queued program, and each one it reaches, compiled in queue order, then the table block before the
  // code as the controller receives it.
  std::vector<uint8_t> Build(const std::string& main1, const std::string& main2 = "") {
    std::array<uint32_t, 16> threads{};
    threads[0] = queue.Enqueue(main1, 1, "", 0, 0);
    if (!main2.empty()) threads[8] = queue.Enqueue(main2, 9, "", 0, 0);
    ProgramCompiler compiler(queue, inputs, programs, sink);
    std::vector<CompileJob> jobs;
    for (size_t q = 0; q < queue.Size(); ++q) {  // calls add the programs they reach
      CompileJob job;
      job.info.program = queue.At(q).name;
      job.info.target_model = uint16_t(kModel);
      job.slot = queue.At(q).slot;
      job.id = queue.At(q).id;
      EXPECT_EQ(compiler.CompileProgram(job), 0) << job.info.program;
      jobs.push_back(std::move(job));
    }
    std::vector<ProgramTableEntry> entries;
    for (const CompileJob& job : jobs) entries.push_back({job.id, uint32_t(job.code.size()), job.instruction_count});
    std::vector<uint8_t> image = BuildProgramTable(0, threads, entries, {});
    for (const CompileJob& job : jobs) image.insert(image.end(), job.code.begin(), job.code.end());
    queue.Clear();
    return image;
  }
  void Load(const std::string& main1, const std::string& main2 = "") {
    ASSERT_EQ(engine.Load(Build(main1, main2)), ImageResult::kOk);
  }
  // Steps `ms` milliseconds in steps of `dt` (the engine's clock stands while it is paused).
  void Run(double ms, double dt = 1.0) {
    for (long n = std::lround(ms / dt); n > 0; --n) engine.Step(dt);
  }
  int Line(int thread = 0) const {
    for (const ThreadView& t : engine.Threads()) {
      if (t.index == thread) return t.line;
    }
    return -1;
  }
  double Var(int id) const { return engine.machine().Variable(id); }
  double Units(int axis) const { return engine.machine().position[size_t(axis)] / 1000.0; }
};

}  // namespace zel::test
