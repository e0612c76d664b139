// The diagnosis pages' rules without a controller: the fixed-point words worked out by hand, the
// gantry axis rule, the analog page's field rules and what it restores on leaving, the register
// choice, the outputs page's momentary switch and the traffic view's filter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/fixed_point.h"
#include "pages/diagnosis/analog_diagnosis.h"
#include "pages/diagnosis/io_diagnosis.h"
#include "pages/diagnosis/motion_diagnosis.h"
#include "pages/diagnosis/register_diagnosis.h"
#include "pages/diagnosis/slave_diagnosis.h"
#include "pages/diagnosis/traffic_view.h"
#include "platform/file.h"

namespace zel {
namespace {

// Checks the diagnosis pages' presenters and the fixed-point helpers they use, with no controller
// attached. Each test builds a presenter from settings or plain arguments, feeds it typed text,
// polled words or clicks, and compares the commands or words it returns and the field text it
// leaves. The fixed-point cases pin down the scaling, truncation and clamping that the analog,
// gantry and backlash encoders depend on. The page cases check that a value out of range comes
// back as a refusal line instead of being sent. Only the command box test touches the file system,
// inside a fresh temporary folder that it removes at the end.
TEST(FixedPointWords, AnalogVoltsClampAtTheConverterLimit) {
  // Counts are volts × 4096 / 10, truncated toward zero and clamped to ±4095: 1.0 V gives 409.6 →
  // 409, 0.0024 V gives 0.98 → 0, and 12 V clamps to 4095.
  struct Case { double volts; int16_t raw; };
  // 10 V × 4096 / 10 = 4096 does not fit the ±4095 the controller takes.
  for (const Case& c : {Case{10.0, 4095}, Case{-10.0, -4095}, Case{12.0, 4095}, Case{5.0, 2048}, Case{-2.5, -1024},
                        Case{0.0024, 0}, Case{9.999, 4095}, Case{1.0, 409}})
    EXPECT_EQ(AnalogOutputCounts(c.volts), c.raw) << c.volts;
  // 2048 counts convert back to exactly 5 V, which is the inverse of the same scale.
  EXPECT_DOUBLE_EQ(CountsToVolts(2048), 5.0);
}

TEST(FixedPointWords, FractionsDutyAndFrequency) {
  struct Case { double value; uint16_t word; };
  // The coefficient maps 0..1 onto 0..0xFFFF: 0.5 gives 0x8000, 1.0 would be 65536 and is capped,
  // and values below 0 give 0.
  for (const Case& c : {Case{1.0, 0xFFFF}, Case{1.5, 0xFFFF}, Case{0.5, 0x8000}, Case{0.0, 0}, Case{-0.5, 0}})
    EXPECT_EQ(GantryCoefficientWord(c.value), c.word) << c.value;
  // Duty is a percent of 65536, truncated and capped: 50 gives 0x8000 and 1 gives 655.36 → 655.
  for (const Case& c : {Case{100, 0xFFFF}, Case{50, 0x8000}, Case{1, 655}, Case{0, 0}})
    EXPECT_EQ(PwmDutyWord(c.value), c.word) << c.value;
  // The frequency word is hertz × 65.536, so 1000 Hz gives exactly 65536; PwmFrequencyValue and
  // PwmDutyPercent undo the two scales.
  EXPECT_EQ(PwmFrequencyWord(1000), 65536u);
  EXPECT_EQ(PwmFrequencyWord(1), 65u);  // 65.536 truncated
  EXPECT_EQ(PwmDutyPercent(0xFFFF), 100);
  EXPECT_EQ(PwmDutyPercent(655), 1);
  EXPECT_EQ(PwmFrequencyValue(65536), 1000);
  // PulseWord multiplies the value by the per-unit factor (0.5 × 1000 = 500); 100 × 1000 does not
  // fit 16 bits.
  EXPECT_EQ(PulseWord(0.5, 1000), 500);
  EXPECT_EQ(PulseWord(100, 1000), 0xFFFF);  // capped
}

TEST(FixedPointWords, BacklashTestUnits) {
  // P = 1000 pulses per unit, T = 1000 ms: o = 1000 · 65536 / 1000 = 65536.
  BacklashUserValues v;
  v.start_speed = 1;
  v.end_speed = 2;
  v.max_speed = 10;
  v.acceleration = 10;
  v.deceleration = 20;
  v.distance = 1.5;
  BacklashWords w = EncodeBacklash(v, 1000, 1000);
  // Speeds are value × P × 65536 / T: 1 → 65536, 2 → 131072 and 10 → 655360.
  EXPECT_EQ(w.start_velocity, 65536);
  EXPECT_EQ(w.end_velocity, 131072);
  EXPECT_EQ(w.max_velocity, 655360);
  EXPECT_EQ(w.acceleration, 655);  // 10 · 65536 / 1000 = 655.36
  // Deceleration 20 gives 1310.72 → 1310, and the distance is simply 1.5 × P = 1500 pulses with no
  // time scale.
  EXPECT_EQ(w.deceleration, 1310);
  EXPECT_EQ(w.distance, 1500);
  // Speeds per minute: o = 1000 · 65536 / 60000.
  w = EncodeBacklash(v, 1000, 60000);
  EXPECT_EQ(w.max_velocity, 10922);  // 10922.67
}

// The presenter is built on the fixture's settings and sees changes made to them later in a test,
// which the remapping case relies on.
class GantryRule : public ::testing::Test {
 protected:
  FactorySettings settings;  // system axes mapped 0..15
  GantryPresenter gantry{settings};
};

TEST_F(GantryRule, SlaveNumberOneBelowTheMaster) {
  struct Case { int master, slave; bool ok; };
  // Defaults map axis k to controller axis k.
  for (const Case& c : {Case{1, 0, true}, Case{0, 1, false}, Case{2, 0, false}, Case{15, 14, true}, Case{0, 15, false},
                        Case{16, 15, false}, Case{-1, 0, false}})
    EXPECT_EQ(gantry.Encode(c.master, c.slave, "0.5", "1", "0.1").ok, c.ok) << c.master << "/" << c.slave;
  // The rule reads the controller axis numbers, not the list positions.
  settings.usua.axis[3].axisMap = 7;
  settings.usua.axis[5].axisMap = 8;
  // With axis 3 mapped to 7 and axis 5 mapped to 8, list positions 5 and 3 are adjacent by
  // controller number; position 4 still maps to 4, which is not one above 7.
  EXPECT_TRUE(gantry.Encode(5, 3, "0.5", "1", "0.1").ok);
  const GantryPresenter::Set refused = gantry.Encode(4, 3, "0.5", "1", "0.1");
  EXPECT_FALSE(refused.ok);
  // The refusal is matched on its leading text only, since rfind at position 0 checks for a
  // prefix.
  EXPECT_EQ(refused.refusal.rfind("    需要相邻的2个轴作为主从轴", 0), 0u);
}

TEST_F(GantryRule, WordsAndTheCoefficientField) {
  // The slave's distF of 200 is the factor that the deviation and correction fields are multiplied
  // by.
  settings.usua.axis[0].distF = 200;
  GantryPresenter::Set set = gantry.Encode(1, 0, "1.0", "0.5", "0.25");
  ASSERT_TRUE(set.ok);
  EXPECT_EQ(set.gantry.coefficient, 0xFFFF);
  // coefficient_field holds replacement text for the field: "1.000" once 1.0 reaches the 0xFFFF
  // cap, and empty for 0.25, which fits.
  EXPECT_EQ(set.coefficient_field, "1.000");
  EXPECT_EQ(set.gantry.max_deviation, 100);  // 0.5 × P of the slave
  EXPECT_EQ(set.gantry.correction, 50);
  EXPECT_EQ(set.gantry.marker, 0xFFFF);
  EXPECT_EQ(set.gantry.master, 1);
  EXPECT_EQ(set.gantry.slave, 0);
  // One non-numeric field refuses the whole set with the shared bad-number text.
  set = gantry.Encode(1, 0, "0.25", "1000", "x");
  EXPECT_FALSE(set.ok);
  EXPECT_EQ(set.refusal, kBadNumberText);
  // 327.675 × 200 = 65535 fits exactly, so the deviation word is 0xFFFF instead of a refusal; 0.25
  // × 65536 gives 16384.
  set = gantry.Encode(1, 0, "0.25", "327.675", "0");
  EXPECT_EQ(set.gantry.coefficient, 16384);
  EXPECT_TRUE(set.coefficient_field.empty());
  EXPECT_EQ(set.gantry.max_deviation, 0xFFFF);
  // The note for axis 0 puts its upper limit at 65536 / 200 = 327.680.
  EXPECT_NE(gantry.LimitNote(0).find("0 - 327.680"), std::string::npos);
  // What the 16-bit pulse words cannot hold, or a negative coefficient, is refused instead of sent as
  // 0xFFFF or 0.
  struct Case {
    const char* coefficient;
    const char* deviation;
    const char* correction;
    const char* refusal;
  } refused[] = {
      {"0.25", "1000", "0", "位置偏差最大值应在 0 到 327.675 cm 之间"},  // 200000 pulses
      {"0.25", "1", "-0.5", "位置偏差修正值应在 0 到 327.675 cm 之间"},
      {"-0.5", "1", "0", "位置偏差修正系数应在 0 到 1 之间"},
  };
  // Each row spoils one field, and the refusal names that field and its range.
  for (const Case& c : refused) {
    set = gantry.Encode(1, 0, c.coefficient, c.deviation, c.correction);
    EXPECT_FALSE(set.ok) << c.refusal;
    EXPECT_EQ(set.refusal, c.refusal);
  }
}

// Slave register data: what the register's width holds, whole for integers, an f32 for reals.
TEST(SlavePage, DataIsReadWholeWithinWhatTheRegisterHolds) {
  SlavePresenter page("/nonexistent");
  // The second value is the register width: per the refusal texts, 16 bits take -32768..65535 and
  // 32 bits take -2147483648..4294967295.
  const SlavePresenter::Register narrow{10, 16}, wide{12, 32};
  struct Case {
    SlavePresenter::Register reg;
    bool real;
    const char* typed;
    const char* refusal;
    uint32_t data;
  } cases[] = {
      {narrow, false, "-42", "", 0xFFFFFFD6u},
      {narrow, false, "65535", "", 0xFFFFu},
      {narrow, false, "65536", "数据应为 -32768 到 65535 之间的整数", 0},
      {narrow, false, "1.25", "数据应为 -32768 到 65535 之间的整数", 0},
      {wide, false, "4294967295", "", 0xFFFFFFFFu},
      {wide, false, "5000000000", "数据应为 -2147483648 到 4294967295 之间的整数", 0},
      {wide, false, "0x10", "数据应为 -2147483648 到 4294967295 之间的整数", 0},
      {wide, true, "1.25", "", 0x3FA00000u},
      {wide, true, "", "数据应在 -3.4e+38 到 3.4e+38 之间", 0},
  };
  // Negative integers go out sign-extended to 32 bits (-42 → 0xFFFFFFD6), and reals go out as
  // their f32 bits (1.25 → 0x3FA00000); hex text and an empty real are refused.
  for (const Case& c : cases) {
    const SlavePresenter::Request r = page.Write(5, SlaveRegisterKind::kHoldingRegister, c.reg, c.real, c.typed);
    // A request is sent exactly when the case expects no refusal; otherwise the refusal is in
    // r.line.
    EXPECT_EQ(r.send, std::string(c.refusal).empty()) << c.typed;
    if (r.send) EXPECT_EQ(r.data, c.data) << c.typed;
    else EXPECT_EQ(r.line, c.refusal) << c.typed;
  }
}

// Each backlash test value goes out scaled into an i32: beyond that, or no number at all, it is
// refused naming the field before anything is sent.
TEST(CompensationPage, FieldsAreReadWholeWithinWhatTheirWordsHold) {
  FactorySettings settings;  // D 1000, T 1000: speeds up to 32767.999 cm/s
  CompensationPresenter page(settings, 4);
  struct Case {
    // Lambdas with no captures convert to plain function pointers, so each case can hold its edit
    // inside the aggregate.
    void (*edit)(CompensationPresenter::Fields&);
    const char* refusal;
  } cases[] = {
      {[](CompensationPresenter::Fields&) {}, ""},
      {[](CompensationPresenter::Fields& f) { f.start = "abc"; }, "补偿起始速度应在 0 到 32767.999 cm/秒 之间"},
      {[](CompensationPresenter::Fields& f) { f.end = ""; }, "补偿终止速度应在 0 到 32767.999 cm/秒 之间"},
      {[](CompensationPresenter::Fields& f) { f.max = "40000"; }, "补偿最高速度应在 0.001 到 32767.999 cm/秒 之间"},
      {[](CompensationPresenter::Fields& f) { f.max = "0"; }, "补偿最高速度应在 0.001 到 32767.999 cm/秒 之间"},
      {[](CompensationPresenter::Fields& f) { f.deceleration = "1e12"; },
       "补偿减速度应在 0.016 到 32767999.984 cm/秒² 之间"},
      {[](CompensationPresenter::Fields& f) { f.distance = "-1"; }, "间隙补偿距离应在 0 到 2147483.647 cm 之间"},
  };
  for (const Case& c : cases) {
    // Fields start from their defaults, which encode without refusal, and each case then spoils
    // one of them.
    CompensationPresenter::Fields fields;
    c.edit(fields);
    BacklashTest test;
    // Encode returns the refusal text, which is empty when the value was accepted.
    EXPECT_EQ(page.Encode(fields, 1, test), c.refusal);
  }
}

TEST(AnalogPage, VoltageFieldsClampAndSend) {
  AnalogPresenter page(true, 8);
  struct Case { const char* typed; const char* field; int16_t raw; };
  // Text beyond ±10 V is clamped and the field rewritten as "10.000" or "-10.000"; text in range
  // stays as typed, and 2.5 V gives 1024 counts.
  for (const Case& c : {Case{"12", "10.000", 4095}, Case{"-11", "-10.000", -4095}, Case{"10", "10", 4095},
                        Case{"2.5", "2.5", 1024}}) {
    const std::vector<AnalogCommand> sent = page.VoltsEdited(1, c.typed);
    ASSERT_EQ(sent.size(), 1u) << c.typed;
    EXPECT_EQ(sent[0].kind, AnalogCommand::kSetOutput);
    EXPECT_EQ(sent[0].channel, 1);
    // Comparing as int16_t lets the negative counts match.
    EXPECT_EQ(int16_t(sent[0].raw), c.raw) << c.typed;
    EXPECT_EQ(page.ChannelAt(1).volts, c.field);
  }
  // Non-numeric text sends nothing.
  EXPECT_TRUE(page.VoltsEdited(1, "abc").empty());
  // The step buttons stay within ±10 V.
  page.VoltsEdited(2, "9.95");
  // A step up from 9.95 stops at the 10 V cap.
  page.VoltsStep(2, true);
  EXPECT_EQ(page.ChannelAt(2).volts, "10.000");
}

TEST(AnalogPage, DutyAndFrequencyAreRangeCheckedBeforeSending) {
  AnalogPresenter page(true, 8);
  // The frequency is set first, so every duty command below carries the frequency word 65536.
  page.FrequencyEdited(0, "1000");
  struct Case { const char* typed; const char* field; uint16_t duty; };
  // 150 clamps to 100 (0xFFFF), while -3 becomes 1 rather than 0 and gives 655.
  for (const Case& c : {Case{"100", "100", 0xFFFF}, Case{"150", "100", 0xFFFF}, Case{"-3", "1", 655},
                        Case{"50", "50", 0x8000}}) {
    const std::vector<AnalogCommand> sent = page.DutyEdited(0, c.typed);
    ASSERT_EQ(sent.size(), 1u) << c.typed;
    EXPECT_EQ(sent[0].duty, c.duty) << c.typed;
    EXPECT_EQ(sent[0].frequency, 65536u);
    EXPECT_EQ(page.ChannelAt(0).duty, c.field);
  }
  // A negative frequency is sent as 0 instead of being refused.
  std::vector<AnalogCommand> sent = page.FrequencyEdited(0, "-5");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].frequency, 0u);
  EXPECT_EQ(page.ChannelAt(0).frequency, "0");
  // The field is clamped to 32768000, and the sent word must stay within 0x7FFFFFFF.
  sent = page.FrequencyEdited(0, "99999999");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(page.ChannelAt(0).frequency, "32768000");
  EXPECT_LE(sent[0].frequency, 0x7FFFFFFFu);
  // The tick at 100 % sends 0xFFFF too, after enabling with the chosen level.
  page.DutyEdited(3, "100");
  page.LevelChosen(3, 1);
  // Ticking PWM on returns the enable with the chosen level first, then the duty word.
  sent = page.PwmTick(3, true);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].kind, AnalogCommand::kEnablePwm);
  EXPECT_EQ(sent[0].level, 1);
  EXPECT_EQ(sent[1].duty, 0xFFFF);
  // Down from 0 gives 1.
  page.DutyEdited(2, "0");
  page.DutyStep(2, false);
  EXPECT_EQ(page.ChannelAt(2).duty, "1");
}

TEST(AnalogPage, InputEnableWordRestoredOnlyAfterASuccessfulRead) {
  AnalogPresenter page(true, 8);
  AnalogPresenter::ShowRead read;
  // With the read of the enable word failed, there is nothing to put back on hide.
  read.enable_ok = false;
  page.Show(read);
  EXPECT_FALSE(page.RestoreOnHide().has_value());
  read.enable_ok = true;
  read.input_enable = 0x00F3;
  read.outputs_ok = true;
  // Twenty-four words are read; the ones set below are channel 1's volts, duty, frequency as a low
  // word then a high word, output enable and PWM enable.
  read.outputs.assign(24, 0);
  read.outputs[1] = uint16_t(-2048);  // −5 V on channel 1
  read.outputs[5] = 0x8000;           // 50 %
  read.outputs[10] = 0x0000;
  read.outputs[11] = 0x0001;  // channel 1 frequency 65536 → 1000
  read.outputs[17] = 1;
  read.outputs[21] = 1;
  page.Show(read);
  ASSERT_TRUE(page.RestoreOnHide().has_value());
  // RestoreOnHide gives back the enable word that Show read, 0x00F3.
  EXPECT_EQ(*page.RestoreOnHide(), 0x00F3);
  EXPECT_EQ(page.ChannelAt(1).volts, "-5.000");
  EXPECT_EQ(page.ChannelAt(1).duty, "50");
  EXPECT_EQ(page.ChannelAt(1).frequency, "1000");
  EXPECT_TRUE(page.ChannelAt(1).output_enabled);
  EXPECT_TRUE(page.ChannelAt(1).pwm_enabled);
  EXPECT_FALSE(page.ChannelAt(0).output_enabled);
  // Hidden clears the pending restore, so it is handed out only once.
  page.Hidden();
  EXPECT_FALSE(page.RestoreOnHide().has_value());
  // Without analog functions nothing is ever sent.
  AnalogPresenter none(false, 0);
  EXPECT_TRUE(none.OutputTick(0, true).empty());
  EXPECT_TRUE(none.VoltsEdited(0, "5").empty());
  EXPECT_TRUE(none.PwmTick(0, true).empty());
}

TEST(OutputsPage, MomentaryOutputSwitchesOffOnceWhereverTheReleaseCame) {
  bool momentary = false;
  // momentary lives outside the page and is passed in, so a later page built on the same variable
  // starts in the mode chosen here.
  OutputsPresenter page(48, momentary);
  // Choosing the mode already in force returns false, and nothing goes out.
  EXPECT_FALSE(page.ChooseMode(OutputMode::kLatch));
  // Three 16-bit words carry the 48 outputs: 0x0004 sets output 2, and 0x8000 in the third word
  // sets output 47.
  std::array<uint16_t, 3> words{0x0004, 0, 0x8000};
  EXPECT_EQ(page.Apply(words).size(), 48u);  // first poll: every button
  // A click toggles the polled state: output 2 is on, so it goes to 0, and output 3 goes to 1.
  EXPECT_EQ(page.Click(2).state, 0);
  EXPECT_EQ(page.Click(3).state, 1);
  words[0] = 0x000C;
  // After the first poll, Apply returns only the outputs whose bits changed; 0x000C adds bit 3.
  EXPECT_EQ(page.Apply(words), std::vector<int>{3});
  EXPECT_TRUE(page.ChooseMode(OutputMode::kMomentary));  // OutputHoldMode goes out
  // In momentary mode a click does nothing, and output -1 means no command.
  EXPECT_EQ(page.Click(3).output, -1);
  EXPECT_EQ(page.Press(7).state, 1);
  const OutputSwitch off = page.Release();
  EXPECT_EQ(off.output, 7);
  EXPECT_EQ(off.state, 0);
  EXPECT_EQ(page.Release().output, -1);  // a second release (focus loss after it) sends nothing
  page.Press(9);
  // The mode is kept for the next page of this kind.
  OutputsPresenter again(48, momentary);
  EXPECT_EQ(again.Mode(), OutputMode::kMomentary);
  page.ChooseMode(OutputMode::kLatch);
  // Going back to latch with output 9 still pressed leaves nothing held.
  EXPECT_EQ(page.Held(), -1);
}

TEST(RegisterPage, ChoiceByListAndByTypedPrefix) {
  RegisterPresenter page(4, "/nonexistent/d13.dat");
  EXPECT_EQ(page.EntryName(0), "");  // the empty entry sorts first and is chosen
  EXPECT_EQ(page.Width(), 0);
  // With the empty entry chosen nothing is sent; not connected, Read returns a refusal line
  // instead.
  EXPECT_FALSE(page.Read(true).send);
  EXPECT_EQ(page.Read(false).line, "设备没有连接。");
  // Typed text is matched against the start of the sorted names regardless of case, and the first
  // match fills the name, address and width.
  page.Type("MCSTG");
  EXPECT_EQ(page.NameField(), "mcstgpos");  // sorted: mcstgpos before mcstgvel
  EXPECT_EQ(page.AddressField(), "0x00C");
  EXPECT_EQ(page.Width(), 2);
  page.Type("mcstgv");
  EXPECT_EQ(page.NameField(), "mcstgvel");
  // A prefix with no match leaves Chosen at -1 but keeps the last entry's fields.
  page.Type("zz");
  EXPECT_EQ(page.Chosen(), -1);
  EXPECT_EQ(page.NameField(), "mcstgvel");  // the fields stay
  EXPECT_FALSE(page.Read(true).send);
  page.Type("user48b0");
  page.SetAxis(2);
  const RegisterPresenter::Request write = page.Write(true, "-5");
  ASSERT_TRUE(write.send);
  // For this entry -5 is sent with length code 3 and its full 64-bit value.
  EXPECT_EQ(write.length_code, 3);
  EXPECT_EQ(write.value, -5);  // all 64 bits carry the sign
  page.Type("mcstgvel");
  EXPECT_EQ(page.Write(true, "-5").value, -5);
  // For a narrower register the typed value is read as 32 bits and sign-extended, so 0x80000000
  // becomes INT32_MIN and 4294967295 becomes -1.
  EXPECT_EQ(page.Write(true, "0x80000000").value, int64_t(INT32_MIN));  // 32 bits for the narrow widths
  EXPECT_FALSE(page.Write(true, "1.5").send);
  // What 32 bits cannot hold is refused, not cut short.
  const RegisterPresenter::Request wide = page.Write(true, "5000000000");
  EXPECT_FALSE(wide.send);
  EXPECT_EQ(wide.line, "参数值应为 -2147483648 到 4294967295 之间的整数");
  EXPECT_EQ(page.Write(true, "4294967295").value, -1);
  const RegisterPresenter::Request read = page.Read(true);
  EXPECT_EQ(read.a, 5);  // per-axis register: all axes
  EXPECT_EQ(read.b, 2);
  page.Type("comdog");
  page.SetWidth(2);
  const RegisterPresenter::Request global = page.Read(true);
  EXPECT_EQ(global.a, 2);
  EXPECT_EQ(global.b, 2);
}

TEST(RegisterPage, CommandBoxFileIsGbk) {
  // mkdtemp replaces the XXXXXX with a unique name and creates the folder.
  char folder[] = "/tmp/zel_reg_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/d13.dat";
  RegisterPresenter page(4, file);
  // With no file yet, the command box loads as empty text.
  EXPECT_EQ(page.LoadCommands(), "");
  ASSERT_TRUE(page.SaveCommands("rd fwversion;中\r\n"));
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileBytes(file, bytes), ReadResult::kOk);
  // The one non-ASCII character is stored as two GBK bytes, while the ASCII text and the CR LF
  // pass through unchanged.
  const std::vector<uint8_t> expected = {'r', 'd', ' ', 'f', 'w', 'v', 'e', 'r', 's', 'i', 'o', 'n', ';', 0xD6, 0xD0,
                                         '\r', '\n'};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(page.LoadCommands(), "rd fwversion;中\r\n");
  // Removes the temporary folder and the file in it.
  std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

TEST(TrafficView, FilterByCommandAndBoundedRing) {
  // The log keeps at most three records.
  TrafficLog log(3);
  // The command code sits at byte 6 of the request and byte 4 of the reply, and the result is the
  // reply's last byte.
  auto record = [&](uint8_t code, uint8_t length, int result) {
    TrafficRecord r;
    r.request = {1, 0x42, 0x0C, 1, 0x00, length, code, 1, 0, 0, 0};
    r.reply = {0x0C, 1, 0x00, 7, code, uint8_t(result)};
    r.result = result;
    r.attempts = 1;
    log.Record(r);
  };
  record(0x0E, 7, 255);
  record(0x08, 7, 255);
  TrafficPresenter view;
  EXPECT_EQ(view.Take(log).size(), 2u);
  EXPECT_EQ(view.Commands(), (std::vector<std::string>{"ReadDeviceInfo", "ReadInputs"}));
  view.SetFilter("ReadInputs");
  ASSERT_EQ(view.Lines().size(), 1u);
  // A line gives the name, the result and the attempts, then the request bytes in hex after ">"
  // and the reply bytes after "<".
  EXPECT_NE(view.Lines()[0].find("ReadInputs result 255 attempts 1 > 01 42 0C 01 00 07 08 01"), std::string::npos);
  EXPECT_NE(view.Lines()[0].find("< 0C 01 00 07 08 FF"), std::string::npos);
  for (int i = 0; i < 10; ++i) record(0x08, 7, 6);
  EXPECT_EQ(log.Size(), 3u);  // the ring keeps its capacity
  // LastNumber counts every record ever made (2 + 10 = 12), while Size stays at the capacity.
  EXPECT_EQ(log.LastNumber(), 12u);
  // Take returns the records added since the last take that the ring still holds: three of the
  // ten.
  EXPECT_EQ(view.Take(log).size(), 3u);  // what the ring still held
  view.SetFilter("");
  // An empty filter shows every line.
  EXPECT_EQ(view.Lines().size(), 3u);
}

}  // namespace
}  // namespace zel
