// An entry made in an editor builds the controller code worked out by hand from the instruction
// layouts: the presenter writes the record the encoder expects (factors: tests/encoder).
#include <gtest/gtest.h>

#include <functional>

#include "dialog_fixture.h"
#include "pages/dialogs/arc_editor.h"
#include "pages/dialogs/flow_editors.h"
#include "pages/dialogs/io_editors.h"
#include "pages/dialogs/motion_editors.h"
#include "tests/encoder/encoder_test_support.h"

namespace zel::test {
namespace {

// One row of the table: a trace label, a builder that fills a record through an editor against the
// case's own DialogEnv, and the bytes CompileOne must return for that single record.
struct CodeCase {
  const char* what;
  // Takes the environment rather than a ready record, so a case can change axis factors or homing
  // settings on the fixture before its editor is loaded, as the arc and two-axis home cases do.
  std::function<InstructionRecord(DialogEnv&)> entered;
  std::vector<uint8_t> expected;
};

// A fresh record of `type`, loaded into editor E, filled as a user would, stored.
template <class E>
std::function<InstructionRecord(DialogEnv&)> Entry(int type, std::function<void(E&)> fill) {
  // Captures type and fill by value because the returned function is called later, after Entry has
  // returned. The editor is loaded from the fresh record before fill runs, so fill only overrides
  // what loading put in; Store then writes the fields back into the same record.
  return [type, fill](DialogEnv& d) {
    InstructionRecord r(type);
    auto editor = d.Loaded<E>(r);
    fill(*editor);
    StoreResult stored = editor->Store(r);
    // A refusal is reported here with the editor's message, but the record is still returned, so
    // the byte comparison in the test also shows what was left unstored.
    EXPECT_TRUE(stored.ok) << stored.message;
    return r;
  };
}

// Built anew on each call. Each case runs against its own DialogEnv, so the factor changes made
// inside one case never reach another.
std::vector<CodeCase> Cases() {
  // Linear interpolation over X and Z: Ka[Z] x InterAccel = 13107; X 12.5 x 1000, Z -3.25 x 2000.
  auto line = [](bool custom, int index) {
    // Both line cases share every field and differ only in whether the speed is typed or taken
    // from the system list, so line_bytes varies only the speed word.
    return Entry<LineEditor>(code::kLine, [custom, index](LineEditor& e) {
      e.rows[0] = {true, "12.5"};
      e.rows[2] = {true, "-3.25"};
      // Y is unticked with a value of 99 that must not reach the code: the axis word 0b101 names X
      // and Z only, and no pulse count for 99 appears.
      e.rows[1] = {false, "99"};
      e.absolute = true;
      e.stop = true;
      e.speed.custom = custom;
      e.speed.index = index;
      // Also set in the system-speed case, where the expected speed 26214400 is 200 x 131072,
      // showing the typed 7.5 is ignored when custom is false.
      e.speed.value = "7.5";
    });
  };
  // The first word, 36, equals the record's byte count: four 16-bit words (8), five 32-bit words
  // (20) and 8 zero bytes. The targets are 12.5 x 1000 = 12500 and -3.25 x 2000 = -6500; the own
  // speed is 7.5 x 131072 = 983040.
  auto line_bytes = [](int32_t speed) {
    return Le().U16(36).U16(1).U16(0b101).U16(1).I32(1).I32(speed).I32(13107).I32(12500).I32(-6500).Zero(8);
  };
  return {
      {"line, own speed 7.5 x Kv[Z] 131072", line(true, 0), line_bytes(983040)},
      {"line, system speed 2 (200)", line(false, 1), line_bytes(26214400)},
      // Arc on axes 4 and 5 (D 10, T 1: Kv = Ka = 655360) with axis 6 in step: speed 2 -> 1310720;
      // accel 655360 x 100; start (1, 2), end (3, 4), centre (2, 3) and axis 6 at 0.5, all x 10.
      {"arc on its centre page",
       [](DialogEnv& d) {
         // Set on the environment before the editor is loaded, together with the factors below, so
         // the arc can use axes 4 and 5 and keep axis 6 in step.
         d.env.axis_count = 8;
         // With distF 10, each coordinate is ten times what is typed: start (1, 2) -> 10, 20; end
         // (3, 4) -> 30, 40; centre (2, 3) -> 20, 30; and axis 6 at 0.5 -> 5.
         for (int k : {4, 5}) d.factory.usua.axis[size_t(k)].distF = 10;
         // Entry's function is called at once with the same d, so the editor sees the axis count
         // and factors changed just above.
         return Entry<ArcEditor>(code::kArc, [](ArcEditor& e) {
           e.page = kArcCentre;
           // Current() is read after the page is set, so the fields filled are those of the centre
           // page.
           ArcPageFields& f = e.Current();
           f.first_axis = 4;
           f.second_axis = 5;
           f.start_x = "1", f.start_y = "2", f.end_x = "3", f.end_y = "4";
           f.centre_x = "2", f.centre_y = "3";
           f.direction = 1;
           f.stop = true;
           f.speed.custom = true;
           f.speed.value = "2";
           // Every sync row is unticked first, so only axis 6 is left, and its bit alone gives the
           // mask 0b1000000. The arc's length, 60, is eight 16-bit words (16) plus nine 32-bit
           // words (36) plus 8 zero bytes.
           for (AxisRow& row : f.sync) row.ticked = false;
           f.sync[6] = {true, "0.5"};
         })(d);
       },
       Le().U16(60).U16(2).U16(4).U16(5).U16(1).U16(1).U16(1).U16(0b1000000).I32(1310720).I32(65536000)
           .I32(10).I32(20).I32(30).I32(40).I32(20).I32(30).I32(5).Zero(8)},
      // P2P on Y to -1.5 (x 500); system speed 2: 32768 x 200; start 5, end 1; accel 983, decel 655.
      {"point-to-point to a position",
       Entry<PointToPointEditor>(code::kPointToPoint,
                                 [](PointToPointEditor& e) {
                                   e.axis = 1;
                                   e.kind = 1;
                                   // -1.5 x 500 = -750 is the last 32-bit word of the expected
                                   // code.
                                   e.position = "-1.5";
                                   e.length = "2.5";
                                   e.speed.custom = false;
                                   e.speed.index = 1;
                                   // Start 5 and end 1 are scaled by 32768, as the speed is:
                                   // 163840 and 32768 follow the system speed 200 x 32768 =
                                   // 6553600.
                                   e.start_speed = "5";
                                   e.end_speed = "1";
                                 }),
       Le().U16(40).U16(3).U16(1).U16(1).U16(1).U16(0).I32(6553600).I32(163840).I32(32768).I32(983).I32(655)
           .I32(-750).Zero(4)},
      // X and Y to preset 5 (shown 6th) at 4 x 32768; Ka[Y] x 30 -> 983.
      {"preset move",
       Entry<PresetMoveEditor>(code::kPresetMove,
                               [](PresetMoveEditor& e) {
                                 // X and Y give the mask 0b11, and speed 4 x 32768 = 131072.
                                 // Preset 5 is written as 5. Length 24 is four words (8), two
                                 // 32-bit words (8), two words (4) and 4 zero bytes.
                                 e.axes[0] = e.axes[1] = true;
                                 e.stop = true;
                                 e.preset.constant = 5;
                                 e.speed.custom = true;
                                 e.speed.value = "4";
                               }),
       Le().U16(24).U16(4).U16(0b11).U16(1).I32(131072).I32(983).U16(0).U16(5).Zero(4)},
      {"constant speed, system speed 2 on Z",
       Entry<VelocityEditor>(code::kVelocity,
                             [](VelocityEditor& e) {
                               // System speed index 1 gives 26214400, the same word as the line's
                               // system speed on Z (200 x 131072). Variable 9 is set here, but the
                               // variable word stays 0, as only the variable source writes it.
                               e.axis = 2;
                               e.direction = 1;
                               e.source = 0;
                               e.index = 1;
                               e.variable = 9;
                             }),
       Le().U16(20).U16(5).U16(2).U16(1).I32(0).I32(26214400).Zero(4)},
      {"constant speed, own value 3 on Z",
       Entry<VelocityEditor>(code::kVelocity,
                             [](VelocityEditor& e) {
                               e.axis = 2;
                               // Own value 3 on Z gives 3 x 131072 = 393216. Direction is left
                               // unset here, and the fourth word reads 0.
                               e.source = 1;
                               e.value = "3";
                             }),
       Le().U16(20).U16(5).U16(2).U16(0).I32(0).I32(393216).Zero(4)},
      {"constant speed from variable 9",
       Entry<VelocityEditor>(code::kVelocity,
                             [](VelocityEditor& e) {
                               e.axis = 2;
                               // Variable 9 is written as 10 and the speed word as 0. The
                               // slave-read case below keeps its variable 9 as 9.
                               e.source = 2;
                               e.variable = 9;
                             }),
       Le().U16(20).U16(5).U16(2).U16(0).I32(10).I32(0).Zero(4)},
      // Ratio x 2^32: 2.0.
      {"electronic gear",
       Entry<GearEditor>(code::kElectronicGear,
                         [](GearEditor& e) {
                           e.master = 0;
                           e.slave = 1;
                           e.couple = true;
                           // A ratio of 2 x 2^32 = 0x200000000 is written as a low word of 0, then
                           // a high word of 2.
                           e.ratio.constant = "2";
                         }),
       Le().U16(24).U16(6).U16(0).U16(1).U16(1).U16(0).U32(0).U32(2).Zero(4)},
      {"home one axis",
       Entry<HomeEditor>(code::kHome, [](HomeEditor& e) { e.single = 3; }),
       Le().U16(12).U16(7).U16(3).U16(0).Zero(4)},
      {"home two axes together",
       [](DialogEnv& d) {
         // Axes 0 and 3 are marked as homing axes in the factory settings before loading. Axis 1
         // is not, so ticking it below leaves it out, and the mask stays 0b1001 with bits 0 and 3.
         d.factory.home.axis[0].homeAxis = 1;
         d.factory.home.axis[3].homeAxis = 1;
         return Entry<HomeEditor>(code::kHome, [](HomeEditor& e) {
           e.several = true;
           e.ticked[0] = e.ticked[3] = true;
           e.ticked[1] = true;  // may not home: left out
         })(d);
       },
       Le().U16(12).U16(7).U16(0b1001).U16(1).Zero(4)},
      // Coefficient 1.0 -> 0xFFFF; deviation 0.1 x 1000; correction 0.02 x 1000; all six stops.
      {"gantry",
       Entry<GantryEditor>(code::kGantry,
                           [](GantryEditor& e) {
                             e.master = 1;
                             e.slave = 0;
                             e.stop_on.fill(true);
                             e.coefficient = "1";
                             e.max_deviation = "0.1";
                             e.correction = "0.02";
                           }),
       Le().U16(24).U16(9).U16(1).U16(0xFFFF).U16(100).U16(20).U16(0xF8DF).U16(1).U16(0).Zero(6)},
      {"set line speed on Y",
       Entry<SetLineVelocityEditor>(code::kSetLineVelocity,
                                    [](SetLineVelocityEditor& e) {
                                      e.axis = 1;
                                      // The radius goes into the code as the f32 1.5, unscaled by
                                      // any axis factor.
                                      e.radius = "1.5";
                                      e.speed = "99";
                                    }),
       Le().U16(20).U16(12).U16(1).U16(0).F32(1.5f).I32(786432).Zero(4)},
      {"position compare on X",
       Entry<CompareOutputEditor>(code::kCompareOutput,
                                  [](CompareOutputEditor& e) {
                                    e.axis = 0;
                                    e.pulse_width = 7;
                                    // 0.25 on X gives 0.25 x 1000 = 250 in the last 32-bit word.
                                    e.value.constant = "0.25";
                                  }),
       Le().U16(24).U16(69).U16(0).U16(1).U16(8).U16(0).U16(0).U16(0).I32(250).Zero(4)},
      {"change position of Z",
       Entry<SetPositionEditor>(code::kSetPosition,
                                [](SetPositionEditor& e) {
                                  e.axis = 2;
                                  // Z's factor of 2000 gives 1.5 x 2000 = 3000. Here the axis
                                  // number fills a 32-bit word rather than a 16-bit one.
                                  e.value.constant = "1.5";
                                }),
       Le().U16(20).U16(128).I32(2).I32(0).I32(3000).Zero(4)},
      {"run state",
       Entry<RunStateEditor>(code::kRunState,
                             [](RunStateEditor& e) {
                               // State 3 appears in the code as 4, and the value 9 as a single
                               // byte followed by a zero byte.
                               e.state = 3;
                               e.value = "9";
                             }),
       Le().U16(12).U16(81).U16(4).U8(9).U8(0).Zero(4)},
      {"wait for a variable against another",
       Entry<WaitVariableEditor>(code::kWaitVariable,
                                 [](WaitVariableEditor& e) {
                                   e.variable = 5;
                                   e.relation = 3;
                                   e.compared.from_variable = true;
                                   e.compared.variable = 7;
                                   // The timeout of 2.5 is written as 2500. The compared variable
                                   // 7 is written as the double 7.0, after a word of 1 and a word
                                   // of 0.
                                   e.timeout = "2.5";
                                 }),
       Le().U16(32).U16(85).U16(5).U16(3).I32(2500).I32(1).I32(0).F64(7.0).Zero(4)},
      // The jump line is typed 1-based: 5 is stored as 4.
      {"condition with a jump",
       Entry<IfVariableEditor>(code::kIfVariable,
                               [](IfVariableEditor& e) {
                                 e.variable = 600;
                                 e.relation = 5;
                                 e.jump = true;
                                 e.compared.constant = "-0.5";
                                 e.line = "5";
                               }),
       Le().U16(32).U16(84).U16(600).U16(5).U16(0).U16(1).F64(-0.5).I32(4).I32(0).Zero(4)},
      {"variable times a constant",
       Entry<SetVariableEditor>(code::kSetVariable,
                                [](SetVariableEditor& e) {
                                  e.target = 1000;
                                  e.operation = 5;
                                  e.a[5] = "1";
                                  e.b[5] = "2";  // not an operand of this operation
                                  // Operation 5 uses A and the constant: A "1" is written as the
                                  // word 1 and 3.5 as a double, while b[5] leaves no trace.
                                  e.constant[5] = "3.5";
                                }),
       Le().U16(24).U16(87).U16(1000).U16(5).U16(1).U16(0).F64(3.5).Zero(4)},
      {"jump typed 70001", Entry<JumpEditor>(code::kJump, [](JumpEditor& e) { e.line = "70001"; }),
       Le().U16(12).U16(86).I32(70000).Zero(4)},
      {"output",
       Entry<OutputEditor>(code::kOutput,
                           [](OutputEditor& e) {
                             e.port = 47;
                             e.state = 1;
                           }),
       Le().U16(12).U16(65).U16(47).U16(1).Zero(4)},
      {"program end", Entry<NullEditor>(code::kProgramEnd, [](NullEditor&) {}), Le().U16(8).U16(88).Zero(4)},
      {"delay 1.5 ms", Entry<DelayEditor>(code::kDelay, [](DelayEditor& e) { e.seconds = "0.0015"; }),
       Le().U16(12).U16(80).I32(1).Zero(4)},
      // 100 % -> 0xFFFF; 1000 Hz x 65536 / 1000.
      {"pwm",
       Entry<PwmEditor>(code::kPwmOutput,
                        [](PwmEditor& e) {
                          // Length 52 is twelve 16-bit words (24), one 32-bit word (4) and 24 zero
                          // bytes. The frequency is 1000 x 65536 / 1000 = 65536.
                          e.channel = 1;
                          e.level = 1;
                          e.duty = "100";
                          e.frequency = "1000";
                        }),
       Le().U16(52).U16(68).U16(1).U16(1).U16(1).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0xFFFF)
           .I32(65536).Zero(24)},
      // Address index 2 -> 3; input register (3) stays 3; 32-bit; register 300 -> 299.
      {"slave read",
       Entry<SlaveReadEditor>(code::kSlaveRead,
                              [](SlaveReadEditor& e) {
                                e.address = 2;
                                e.kind = 3;
                                // Width 0 is written as 0x20. In the slave-write case width 2 is
                                // written as 0x20 too, and variable 9 here stays 9.
                                e.width = 0;
                                e.register_number = 300;
                                e.variable = 9;
                              }),
       Le().U16(16).U16(162).U16(3).U8(3).U8(0x20).U16(299).U16(9).Zero(4)},
      {"slave write of a constant",
       Entry<SlaveWriteEditor>(code::kSlaveWrite,
                               [](SlaveWriteEditor& e) {
                                 e.kind = 1;
                                 e.width = 2;
                                 // Register 1 is written as 0, one less, like the read's 300 ->
                                 // 299. With constant set, the typed 5 goes in as a 32-bit value.
                                 e.register_number = 1;
                                 e.constant = true;
                                 e.value = "5";
                               }),
       Le().U16(20).U16(161).U16(1).U8(1).U8(0x20).U16(0).U16(1).I32(5).Zero(4)},
  };
}

TEST(EditorCodeTest, AnEntryBuildsTheCodeItsLayoutGives) {
  for (const CodeCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // A fresh DialogEnv for each case, so a case that changes factors or homing settings cannot
    // alter the next.
    DialogEnv d;
    const InstructionRecord record = c.entered(d);
    EncoderRig rig;
    // Starts at -1, so a CompileOne that never sets it fails the check rather than passing on 0.
    int result = -1;
    // The one record is compiled alone, and the whole byte vector, its leading words included,
    // must equal the expected one.
    std::vector<uint8_t> code = rig.CompileOne({record}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(code, c.expected);
  }
}

}  // namespace
}  // namespace zel::test
