// Program flow: loops, calls in their three modes, conditions, delays, outputs, waits, piece counts,
// debug ranges, and the errors that stop a thread instead of being skipped.
#include "engine_rig.h"

namespace zel::test {
namespace {

TEST(EngineFlow, LoopRunsItsBodyTheGivenNumberOfTimes) {
  struct Case {
    int count;
    bool from_variable;
  };
  for (Case c : {Case{1, false}, Case{3, false}, Case{5, false}, Case{4, true}}) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << (c.from_variable ? " from G1" : ""));
    EngineRig rig;
    // G0 = G0 + 1; loop back to line 0.
    rig.Add("P", {SetVar(0, 1, 0, 0, 1), Loop(0, c.from_variable ? 1 : c.count, c.from_variable), End()});
    rig.Load("P");
    rig.engine.machine().SetVariable(1, c.count);
    rig.engine.StartMain(0);
    rig.Run(10);
    // The body runs count times in all, which means the loop jumps back count − 1 times. For count
    // 3, G0 goes 1, 2, 3 and then the End line stops the thread.
    EXPECT_EQ(rig.Var(0), c.count);
    EXPECT_FALSE(rig.engine.MainRunning(0));
  }
}

TEST(EngineFlow, NestedLoopsMultiply) {
  EngineRig rig;
  // Inner loop of 3 over line 1, outer loop of 2 over lines 0..2: G0 counts 2 × 3.
  rig.Add("P", {Delay(0), SetVar(0, 1, 0, 0, 1), Loop(1, 3), Loop(0, 2), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.Run(10);
  EXPECT_EQ(rig.Var(0), 6);
}

TEST(EngineFlow, CallInWaitModeReturnsToTheNextLine) {
  EngineRig rig;
  rig.Add("SUB", {SetVar(2, 0, 0, 0, 5), Delay(0.1), End()});
  rig.Add("P", {CallProgram("SUB", 0), SetVar(1, 2, 2, 2, 0), End()});  // G1 = G2 + G2
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.Run(50);
  EXPECT_EQ(rig.Var(2), 5);
  EXPECT_EQ(rig.Var(1), 0) << "the caller waits for the sub-program";
  EXPECT_EQ(rig.Line(), 1) << "line 1 of the sub-program";
  rig.Run(60);
  EXPECT_EQ(rig.Var(1), 10);
  EXPECT_FALSE(rig.engine.MainRunning(0));
}

TEST(EngineFlow, SubThreadRunsBesideItsCaller) {
  EngineRig rig;
  // The sub-thread counts G3 up every 100 ms; the caller sits in a 1 s delay meanwhile.
  rig.Add("TICK", {SetVar(3, 1, 3, 0, 1), Delay(0.1), JumpTo(0)});
  rig.Add("P", {CallProgram("TICK", 2), Delay(1), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  // Step(0) runs the lines due at time 0 before Run advances the clock. That makes TICK's first
  // increment land at 0 ms, which the count of 5 at 450 ms depends on.
  rig.engine.Step(0);
  rig.Run(450);
  EXPECT_EQ(rig.Line(), 1);
  EXPECT_EQ(rig.Var(3), 5) << "ticks at 0, 100, 200, 300, 400 ms";
  int alive = 0;
  for (const ThreadView& t : rig.engine.Threads()) alive += t.alive ? 1 : 0;
  // The main thread, still in its 1 s delay, and the TICK sub-thread are both alive.
  EXPECT_EQ(alive, 2);
}

TEST(EngineFlow, SubThreadOnceModeStartsOnlyWhenNoneRuns) {
  struct Case {
    int mode;
    double ticks;
  };
  // Two calls of a sub-thread that adds 1 and then waits a long time: mode 1 starts it once, mode 2 twice.
  for (Case c : {Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE(c.mode);
    EngineRig rig;
    // ADD sits in a 10 s delay after adding 1. With mode 1 the second call still finds it running
    // and starts nothing, so G4 is 1. Mode 2 starts a second copy, so G4 is 2.
    rig.Add("ADD", {SetVar(4, 1, 4, 0, 1), Delay(10), End()});
    rig.Add("P", {CallProgram("ADD", c.mode), CallProgram("ADD", c.mode), Delay(1), End()});
    rig.Load("P");
    rig.engine.StartMain(0);
    rig.Run(5);
    EXPECT_EQ(rig.Var(4), c.ticks);
  }
}

TEST(EngineFlow, ConditionalJumpFollowsTheVariable) {
  struct Case {
    double g5;
    double g6;
  };
  // if G5 = 1 jump to line 3 (G6 = 20), else fall through to G6 = 10.
  for (Case c : {Case{1, 20}, Case{0, 10}, Case{2, 10}}) {
    SCOPED_TRACE(c.g5);
    EngineRig rig;
    rig.Add("P", {IfJump(5, 0, 1, 3), SetVar(6, 0, 0, 0, 10), End(), SetVar(6, 0, 0, 0, 20), End()});
    rig.Load("P");
    rig.engine.machine().SetVariable(5, c.g5);
    rig.engine.StartMain(0);
    rig.Run(5);
    EXPECT_EQ(rig.Var(6), c.g6);
  }
}

TEST(EngineFlow, DelayHoldsTheLineForItsTime) {
  EngineRig rig;
  rig.Add("P", {Output(0, 1), Delay(0.5), Output(1, 1), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.engine.Step(0);
  rig.Run(499);
  EXPECT_EQ(rig.Line(), 1);
  EXPECT_FALSE(rig.engine.machine().outputs & 2);
  rig.Run(1);
  EXPECT_TRUE(rig.engine.machine().outputs & 2);
  ASSERT_EQ(rig.engine.output_history().size(), 2u);
  // The history holds the two switches, outputs 0 and 1, and their times differ by the full 500 ms
  // delay.
  EXPECT_DOUBLE_EQ(rig.engine.output_history()[1].time_ms - rig.engine.output_history()[0].time_ms, 500);
}

TEST(EngineFlow, OutputsSwitchInProgramOrder) {
  EngineRig rig;
  rig.Add("P", {Output(3, 1), Output(5, 1), Delay(0.01), Output(3, 0), Output(47, 1), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.Run(20);
  struct Expected {
    int output;
    bool on;
    int line;
  };
  const Expected expected[] = {{3, true, 0}, {5, true, 1}, {3, false, 3}, {47, true, 4}};
  const auto& history = rig.engine.output_history();
  ASSERT_EQ(history.size(), std::size(expected));
  for (size_t i = 0; i < history.size(); ++i) {
    EXPECT_EQ(history[i].output, expected[i].output) << i;
    EXPECT_EQ(history[i].on, expected[i].on) << i;
    EXPECT_EQ(history[i].line, expected[i].line) << i;
  }
  // The mask is 64 bits wide because output 47 lies beyond bit 31. Of the outputs switched on,
  // only 5 and 47 remain on.
  EXPECT_EQ(rig.engine.machine().outputs, (uint64_t(1) << 5) | (uint64_t(1) << 47));
}

TEST(EngineFlow, WaitForInputTakesTheActionOfWhatHappened) {
  struct Case {
    const char* what;
    int set_input_at_ms;  // -1: never
    double g7;            // 1 = detected branch, 2 = time-out branch
    double end_ms;
  };
  // Wait 0.2 s for input 4 (normally open); detected: jump to line 2 (G7 = 1); time-out: line 4 (G7 = 2).
  const Case cases[] = {{"input comes", 50, 1, 50}, {"time runs out", -1, 2, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineRig rig;
    InstructionRecord wait(code::kInput);
    wait.SetInt(F::kInputPort, 4);
    wait.SetReal(F::kInputTime, 0.2);
    wait.SetInt(F::kInputDetectAction, 3);
    wait.SetInt(F::kInputDetectLine, 2);
    wait.SetInt(F::kInputTimeoutAction, 3);
    wait.SetInt(F::kInputTimeoutLine, 4);
    rig.Add("P", {wait, End(), SetVar(7, 0, 0, 0, 1), End(), SetVar(7, 0, 0, 0, 2), End()});
    rig.Load("P");
    rig.engine.StartMain(0);
    rig.engine.Step(0);
    // Stepping stops once the thread has ended, so now_ms() keeps the moment the branch was taken.
    // That is 50 ms when the input arrives at 50 ms, or 200 ms when the 0.2 s runs out.
    for (int ms = 1; ms <= 300 && rig.engine.MainRunning(0); ++ms) {
      if (ms == c.set_input_at_ms) rig.engine.machine().inputs |= 1u << 4;
      rig.engine.Step(1);
    }
    EXPECT_EQ(rig.Var(7), c.g7);
    EXPECT_DOUBLE_EQ(rig.engine.now_ms(), c.end_ms + 0) << "the thread ended as the branch was taken";
  }
}

TEST(EngineFlow, WaitForVariableEndsOnTheConditionOrItsTime) {
  EngineRig rig;
  InstructionRecord wait(code::kWaitVariable);
  wait.SetInt(F::kWaitVariable, 8);
  wait.SetInt(F::kWaitCompare, 3);  // >=
  wait.SetReal(F::kWaitConstant, 2.5);
  wait.SetReal(F::kWaitTimeout, 1.0);
  rig.Add("P", {wait, Output(9, 1), wait, Output(10, 1), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.engine.Step(0);
  rig.Run(30);
  // At 30 ms the first wait is still pending, well short of its 1 s timeout. The single 1 ms step
  // after G8 becomes 3 must carry the thread past both waits.
  rig.engine.machine().SetVariable(8, 3);  // an integer variable holding 3 meets >= 2.5
  rig.engine.Step(1);
  EXPECT_TRUE(rig.engine.machine().outputs & (1u << 9));
  EXPECT_TRUE(rig.engine.machine().outputs & (1u << 10)) << "already true: the second wait passes at once";
}

TEST(EngineFlow, MainThreadRepeatsItsProgramAndCountsPieces) {
  EngineSettings settings;  // run_loop on: the machine's normal production cycle
  EngineRig rig;
  rig.engine = Engine(settings);
  rig.Add("P", {SetVar(0, 1, 0, 0, 1), Delay(0.1), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.engine.Step(0);
  // Passes start at 0, 100, 200 and 300 ms, so by 350 ms G0 has been incremented four times but
  // only three pieces have finished.
  rig.Run(350);
  EXPECT_EQ(rig.engine.counters(0).pieces, 3);
  EXPECT_EQ(rig.Var(0), 4);
  EXPECT_DOUBLE_EQ(rig.engine.counters(0).run_ms, 350);
  EXPECT_DOUBLE_EQ(rig.engine.counters(0).piece_ms, 50);
  rig.engine.StopMain(0);
  EXPECT_TRUE(rig.engine.MainStopRequested(0));
  // After the stop request the pass that began at 300 ms still runs to its end at 400 ms. That
  // completes piece 4, and then the thread does not start another pass.
  rig.Run(100);
  EXPECT_FALSE(rig.engine.MainRunning(0)) << "stop finishes the piece, then the thread ends";
  EXPECT_EQ(rig.engine.counters(0).pieces, 4);
}

TEST(EngineFlow, TwoMainThreadsRunSideBySide) {
  EngineRig rig;
  rig.Add("A", {Output(0, 1), Delay(0.2), Output(1, 1), End()});
  rig.Add("B", {Delay(0.1), Output(2, 1), End()});
  // A runs in main thread 1 and B in main thread 2. At 150 ms A has switched output 0 and is in
  // its 200 ms delay. B has switched output 2 after 100 ms and ended, which gives 0b101.
  rig.Load("A", "B");
  rig.engine.StartMain(0);
  rig.engine.StartMain(1);
  rig.engine.Step(0);
  rig.Run(150);
  EXPECT_EQ(rig.engine.machine().outputs, 0b101u);
  EXPECT_EQ(rig.Line(0), 1);
  EXPECT_FALSE(rig.engine.MainRunning(1));
}

TEST(EngineFlow, DebugRangeRunsItsLinesAndStopsAfterTheLast) {
  EngineRig rig;
  rig.Add("P", {Output(0, 1), Delay(0.05), Output(1, 1), Output(2, 1), End()});
  rig.Load("P");
  ASSERT_TRUE(rig.engine.StartRange(0, 2, 1));
  EXPECT_TRUE(rig.engine.MainRunning(0)) << "a running range is a running thread";
  rig.engine.Step(0);
  EXPECT_EQ(rig.engine.RangeLine(), 1);
  rig.Run(60);
  EXPECT_FALSE(rig.engine.RangeRunning());
  EXPECT_EQ(rig.engine.machine().outputs, 0b011u) << "line 3 lies outside the range";
  EXPECT_EQ(rig.engine.RangeLine(), 3) << "the next line to run";
  ASSERT_TRUE(rig.engine.StartRange(3, 3, 0));
  rig.Run(1);
  EXPECT_EQ(rig.engine.machine().outputs, 0b111u);
  EXPECT_FALSE(rig.engine.RangeRunning());
}

TEST(EngineFlow, ADebugRangeEndsWhenTheMovesItStartedHaveArrived) {
  // Line 1 sends X 10 units point to point (the program goes on while it moves), line 2 switches an
  // output. A step of line 1, and a range of lines 1..2, end only once X stands at 10; the line shown
  // meanwhile is the last one begun, and the next line once the range has ended.
  struct Case {
    int first, last, mode;
    int line_while_moving;
    int next_line;
  };
  for (const Case& c : {Case{0, 0, 0, 0, 1}, Case{0, 1, 1, 1, 2}}) {
    SCOPED_TRACE(c.mode);
    EngineRig rig;
    rig.Add("P", {PointToPoint(0, 0, 10, 50), Output(4, 1), End()});
    rig.Load("P");
    ASSERT_TRUE(rig.engine.StartRange(c.first, c.last, c.mode));
    rig.engine.Step(0);
    rig.Run(100);
    EXPECT_TRUE(rig.engine.RangeRunning());
    EXPECT_EQ(rig.engine.RangeLine(), c.line_while_moving);
    EXPECT_GT(rig.Units(0), 0);
    EXPECT_LT(rig.Units(0), 10);
    // The 5000 ms cap keeps the loop from spinning forever if the range never ends.
    for (int ms = 0; ms < 5000 && rig.engine.RangeRunning(); ++ms) rig.engine.Step(1);
    EXPECT_FALSE(rig.engine.RangeRunning());
    EXPECT_DOUBLE_EQ(rig.Units(0), 10) << "the range ended as X arrived";
    EXPECT_FALSE(rig.engine.AnyMotion());
    EXPECT_EQ(rig.engine.RangeLine(), c.next_line);
  }
}

TEST(EngineFlow, DebugRangeOutsideTheProgramIsRefused) {
  EngineRig rig;
  rig.Add("P", {Output(0, 1), Output(1, 1), End()});
  rig.Load("P");
  struct Case {
    int first, last, mode;
  };
  for (Case c : {Case{3, 3, 0}, Case{-1, 1, 1}, Case{1, 3, 1}, Case{2, 1, 1}, Case{5, 3, 2}, Case{0, 1, 7}}) {
    EXPECT_FALSE(rig.engine.StartRange(c.first, c.last, c.mode)) << c.first << ".." << c.last << " mode " << c.mode;
  }
  EXPECT_TRUE(rig.engine.StartRange(0, 3, 2)) << "mode 2 takes the line count as its second value";
}

TEST(EngineFlow, SlaveRegisterWrittenByOneLineIsReadByAnother) {
  // Write 77 to holding register 5 of slave address 3, then read holding register 5 into G9.
  EngineRig rig;
  InstructionRecord write(code::kSlaveWrite);
  // The address field holds 2 for slave address 3, and the register field holds 5 for bus number
  // 4. The write and the read give the holding-register kind as 1 and 2 respectively.
  write.SetInt(F::kSlaveWriteAddress, 2);
  write.SetInt(F::kSlaveWriteKind, 1);  // holding register
  write.SetInt(F::kSlaveWriteRegister, 5);
  write.SetInt(F::kSlaveWriteIsConstant, 1);
  write.SetInt(F::kSlaveWriteValue, 77);
  InstructionRecord read(code::kSlaveRead);
  read.SetInt(F::kSlaveReadAddress, 2);
  read.SetInt(F::kSlaveReadKind, 2);  // holding register
  read.SetInt(F::kSlaveReadRegister, 5);
  read.SetInt(F::kSlaveReadVariable, 9);
  rig.Add("P", {write, read, End()});
  rig.Load("P");
  rig.engine.machine().slaves[3];
  rig.engine.StartMain(0);
  rig.Run(2);
  EXPECT_EQ(rig.Var(9), 77);
  EXPECT_EQ((rig.engine.machine().slaves[3][{2, 4}]), 77) << "holding register 5 is number 4 on the bus";
}

TEST(EngineFlow, ParameterWritesAreHandedOnInOrder) {
  // Catalogue entry 1: per-axis register 0x40, bit 3, factor 2 -> value 7 on axis 1 is written as 14.
  EngineRig rig;
  std::vector<RegisterInfo> registers(1);
  registers[0].addr = 0x40;
  registers[0].isG = 0;
  registers[0].bit = 3;
  registers[0].fac = 2;
  // Entry 1 of the program refers to registers[0]. The value written is the value times fac: 7 × 2
  // = 14, on the axis given in the instruction.
  rig.inputs.registers = &registers;
  InstructionRecord param(code::kSetParameter);
  param.SetInt(F::kParamEntry, 1);
  param.SetInt(F::kParamAxis, 1);
  param.SetInt(F::kParamValue, 7);
  rig.Add("P", {param, End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.Run(1);
  const std::vector<RegisterWrite> writes = rig.engine.TakeRegisterWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].address, 0x40);
  EXPECT_EQ(writes[0].axis, 1);
  EXPECT_EQ(writes[0].bit, 3u);
  EXPECT_EQ(writes[0].value, 14);
  // TakeRegisterWrites drains the pending writes, so a second call right after the first finds
  // none.
  EXPECT_TRUE(rig.engine.TakeRegisterWrites().empty()) << "each write is handed on once";
}

TEST(EngineFlow, FaultsStopTheThreadWithAReason) {
  struct Case {
    const char* what;
    std::vector<InstructionRecord> lines;
    EngineError error;
    int line;
  };
  const Case cases[] = {
      {"division by zero", {SetVar(1, 6, 0, 2, 0), End()}, EngineError::kDivideByZero, 0},
      {"jump past the end", {Output(0, 1), JumpTo(9)}, EngineError::kLineOutside, 1},
      {"preset the settings lack",
       {[] {
          InstructionRecord r(code::kPresetMove);
          r.SetInt(F::kPresetAxisMask, 1);
          r.SetInt(F::kPresetNumber, 3);
          r.SetInt(F::kPresetSpeedMode, 1);
          r.SetReal(F::kPresetSpeed, 1);
          return r;
        }(),
        End()},
       EngineError::kNoPreset, 0},
      {"a slave that does not answer",
       {[] {
          InstructionRecord r(code::kSlaveRead);
          r.SetInt(F::kSlaveReadAddress, 4);
          return r;
        }()},
       EngineError::kSlaveNoAnswer, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineRig rig;
    // A jump past the end is refused by a build; the engine still has to stop on an image made elsewhere.
    rig.inputs.check_line_references = false;
    rig.Add("P", c.lines);
    rig.Load("P");
    rig.engine.StartMain(0);
    rig.Run(5);
    const std::vector<ThreadView> threads = rig.engine.Threads();
    // threads[0] is main thread 1. The thread stays listed after it stops, with the error and the
    // line it stopped on.
    EXPECT_FALSE(threads[0].alive);
    EXPECT_EQ(threads[0].error, c.error) << EngineErrorName(threads[0].error);
    EXPECT_EQ(threads[0].line, c.line);
  }
}

// An image written byte by byte: one program whose second instruction has an opcode no encoder makes.
TEST(EngineFlow, AnOpcodeItCannotExecuteStopsTheThread) {
  const std::vector<uint8_t> code = Le().U16(12).U16(65).U16(2).U16(1).Zero(4)  // output 2 on
                                        .U16(8).U16(13).Zero(4)          // opcode 13
                                        .U16(8).U16(88).Zero(4);
  const size_t h = 88 + 16;
  Le image;
  image.U32(0x01804016).U32(0).U16(uint16_t(h)).U16(1).U32(uint32_t(h)).U32(0);
  image.U32(7).Zero(60);  // main thread 1 slot 1: program 7
  image.U32(uint32_t(code.size())).U32(7).U32(uint32_t(h)).U32(3).Zero(4);
  image.Append(code);
  // The bytes go straight to Engine::Load with no build step, so the engine alone must catch the
  // second instruction.
  Engine engine;
  ASSERT_EQ(engine.Load(image), ImageResult::kOk);
  ASSERT_TRUE(engine.StartMain(0));
  engine.Step(0);
  EXPECT_EQ(engine.machine().outputs, 4u);
  EXPECT_EQ(engine.Threads()[0].error, EngineError::kUnknownOpcode);
  EXPECT_EQ(engine.Threads()[0].line, 1);
  EXPECT_STREQ(EngineErrorName(EngineError::kUnknownOpcode), "unknown-opcode");
}

TEST(EngineImage, DamagedImagesAreRefused) {
  const size_t h = 104;
  // The image builds a single-program image from the given tag, the program's declared code size,
  // its instruction count and its code bytes. Each case below changes one of these from the sound
  // case.
  auto image = [&](uint32_t tag, uint32_t size, uint32_t count, std::vector<uint8_t> code) {
    Le b;
    b.U32(tag).U32(0).U16(uint16_t(h)).U16(1).U32(uint32_t(h)).U32(0).U32(1).Zero(60);
    b.U32(size).U32(1).U32(uint32_t(h)).U32(count).Zero(4).Append(code);
    return std::vector<uint8_t>(b);
  };
  const std::vector<uint8_t> end = Le().U16(8).U16(88).Zero(4);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ImageResult result;
  };
  // The sound case declares 8 bytes and one instruction for an 8-byte end instruction. Declaring
  // 16 bytes, giving an instruction size of 6 or 12, or declaring a count of 2 breaks exactly one
  // of those rules, and 40 zero bytes fall short of the header.
  const Case cases[] = {
      {"sound", image(0x01804016, 8, 1, end), ImageResult::kOk},
      {"another tag", image(0x01804017, 8, 1, end), ImageResult::kBadTag},
      {"code beyond the image", image(0x01804016, 16, 1, end), ImageResult::kBadProgramEntry},
      {"an instruction of size 6", image(0x01804016, 8, 1, Le().U16(6).U16(88).Zero(4)), ImageResult::kBadInstruction},
      {"an instruction running past its program", image(0x01804016, 8, 1, Le().U16(12).U16(88).Zero(4)),
       ImageResult::kBadInstruction},
      {"a count that does not match", image(0x01804016, 8, 2, end), ImageResult::kCountMismatch},
      {"cut short", std::vector<uint8_t>(40, 0), ImageResult::kTooShort},
  };
  for (const Case& c : cases) {
    ProgramImageData data;
    // ParseProgramImage checks the bytes alone, with no engine, and reports the first problem it
    // finds as an ImageResult.
    EXPECT_EQ(ParseProgramImage(c.bytes, data), c.result) << c.what;
  }
}

}  // namespace
}  // namespace zel::test
