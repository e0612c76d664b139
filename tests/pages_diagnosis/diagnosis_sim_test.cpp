// The diagnosis pages' exchanges against zelsim on a pseudo-terminal: what the simulator is made to
// show appears in the cells, what the pages send reaches it, and the bytes on the line are those
// worked out by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "link/commands.h"
#include "link/connection.h"
#include "link/register_script.h"
#include "pages/diagnosis/analog_diagnosis.h"
#include "pages/diagnosis/io_diagnosis.h"
#include "pages/diagnosis/motion_diagnosis.h"
#include "pages/diagnosis/register_diagnosis.h"
#include "pages/diagnosis/slave_diagnosis.h"
#include "platform/file.h"
#include "platform/text.h"
#include "tests/support/zelsim_process.h"

namespace zel {
namespace {

// Each test gets its own simulator, started in SetUp, and a session connected to its
// pseudo-terminal. TearDown disconnects the session before it stops the simulator process.
class DiagnosisOnSim : public ::testing::Test {
 protected:
  // An ASSERT inside this void helper returns only from Start, so the test body still runs and
  // gtest reports the failure. SetUp always uses the default options; the analog test further down
  // starts its own simulator instead.
  void Start(const std::vector<std::string>& options = {"--model", "0x804A"}) {
    ASSERT_TRUE(sim_.Start(options));
    ASSERT_TRUE(ConnectDevice(session_, sim_.pty_path(), 99, 2));
  }
  void SetUp() override { Start(); }
  void TearDown() override {
    Disconnect(session_);
    sim_.Stop();
  }
  // Sends a text command to the simulator and returns its reply. The tests require the reply "ok"
  // before they rely on the change.
  std::string Control(const std::string& command) { return sim_.Control(command); }
  // The payload of the newest request with `code`, from the session's traffic record.
  std::vector<uint8_t> LastPayload(uint8_t code) {
    // Since(0) returns the whole record from the start of the session. The loop walks it
    // backwards, so the newest request with the code wins over earlier ones.
    std::vector<TrafficRecord> records = session_.Traffic().Since(0);
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      if (it->Code() == code) {
        // Frame head (2) + packet bytes 0..4, payload up to the check byte and CRC (3).
        return std::vector<uint8_t>(it->request.begin() + 7, it->request.end() - 3);
      }
    // Returns an empty payload when no request with the code was recorded, and any expected
    // payload fails against that.
    return {};
  }
  // Sends the code in decimal, so Count(0xB2) sends "count 178". It drops the first three
  // characters of the reply and parses the rest; atoi yields 0 when no number follows.
  int Count(uint8_t code) { return std::atoi(Control("count " + std::to_string(code)).substr(3).c_str()); }

  sim::test::ZelsimProcess sim_;
  LinkSession session_;
};

// The first read and Apply set the baseline that the second Apply compares against.
TEST_F(DiagnosisOnSim, InputsSetFromOutsideAppear) {
  InputsPresenter page(4);
  InputsPresenter::Poll poll;
  ASSERT_TRUE(InputsPresenter::Read(session_, poll));
  page.Apply(poll);
  EXPECT_FALSE(page.InputHigh(3));
  ASSERT_EQ(Control("input 3 1"), "ok");
  ASSERT_EQ(Control("input 20 1"), "ok");
  // 0x13 sets bits 0, 1 and 4. The page shows them as flags 0, 1 and 3 of axis 2, with flag 2
  // clear.
  ASSERT_EQ(Control("axis-status 2 0x13"), "ok");  // positive and negative limit, alarm
  ASSERT_TRUE(InputsPresenter::Read(session_, poll));
  std::vector<GridCell> changed = page.Apply(poll);
  EXPECT_TRUE(page.InputHigh(3));
  EXPECT_TRUE(page.InputHigh(20));
  EXPECT_TRUE(page.AxisFlag(2, 0));
  EXPECT_TRUE(page.AxisFlag(2, 1));
  EXPECT_FALSE(page.AxisFlag(2, 2));
  EXPECT_TRUE(page.AxisFlag(2, 3));
  // Only cells whose value changed come back from Apply, so input 3's cell is listed while its
  // neighbour's cell is not.
  EXPECT_NE(std::find(changed.begin(), changed.end(), GridCell{0, 3}), changed.end());
  EXPECT_EQ(std::find(changed.begin(), changed.end(), GridCell{0, 4}), changed.end());  // unchanged: not rewritten
}

TEST_F(DiagnosisOnSim, OutputsSwitchedByHandReachTheSimulator) {
  bool momentary = false;
  OutputsPresenter page(48, momentary);
  std::array<uint16_t, 3> words{};
  ASSERT_TRUE(ReadOutputs(session_, words));
  page.Apply(words);
  OutputSwitch click = page.Click(17);
  // Clicking a switched-off output yields state 1 for output 17.
  ASSERT_TRUE(SetOutput(session_, uint16_t(click.output), click.state));
  // Output 17 and state 1 each go out as a 16-bit little-endian word.
  EXPECT_EQ(LastPayload(0xA5), (std::vector<uint8_t>{17, 0, 1, 0}));
  ASSERT_TRUE(ReadOutputs(session_, words));
  page.Apply(words);
  EXPECT_TRUE(page.On(17));
  // Momentary: on while held, off at the release.
  ASSERT_TRUE(page.ChooseMode(OutputMode::kMomentary));
  // The controller is put into hold mode before the press; the release below must then switch the
  // output off again.
  ASSERT_TRUE(OutputHoldMode(session_));
  OutputSwitch press = page.Press(40);
  ASSERT_TRUE(SetOutput(session_, uint16_t(press.output), press.state));
  ASSERT_TRUE(ReadOutputs(session_, words));
  // Output 40 is bit 40 − 2·16 = 8 of the third word.
  EXPECT_TRUE(words[2] & (1 << 8));
  OutputSwitch release = page.Release();
  ASSERT_TRUE(SetOutput(session_, uint16_t(release.output), release.state));
  ASSERT_TRUE(ReadOutputs(session_, words));
  EXPECT_FALSE(words[2] & (1 << 8));
  // Latch mode is chosen again so the page is not left momentary; the result is not checked.
  page.ChooseMode(OutputMode::kLatch);
}

TEST_F(DiagnosisOnSim, JogAndHomingMoveTheAxesOnTheAxesPage) {
  AxesPresenter page(4);
  AxesPresenter::Poll poll;
  ASSERT_TRUE(JogMoveTo(session_, 0.2f, 50.0f, 1));  // 200 pulses at 1000 per unit
  // Gives the simulated jog time to finish before the position is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(AxesPresenter::Read(session_, poll));
  page.Apply(poll);
  EXPECT_EQ(page.Text(1, 0), "200");  // command pulses
  EXPECT_EQ(page.Text(1, 2), "200");  // logic pulses
  // Axis 0 was not jogged, so its command pulses stay at zero.
  EXPECT_EQ(page.Text(0, 0), "0");
  ASSERT_EQ(Control("feedback-offset 1 7"), "ok");
  ASSERT_TRUE(AxesPresenter::Read(session_, poll));
  std::vector<GridCell> changed = page.Apply(poll);
  // Only the feedback cell of axis 1 changes: 200 + 7 = 207. The command and logic pulses are
  // untouched.
  EXPECT_EQ(changed, (std::vector<GridCell>{{1, 1}}));
  EXPECT_EQ(page.Text(1, 1), "207");
  ASSERT_TRUE(StartHoming(session_, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(AxesPresenter::Read(session_, poll));
  page.Apply(poll);
  // Homing brings axis 1's logic position back to zero.
  EXPECT_EQ(page.Text(1, 2), "0");
  // The hand-wheel counter row.
  ASSERT_TRUE(WriteRegister(session_, AxesPresenter::kHandwheelRegister, 2, 0, -12));
  ASSERT_TRUE(AxesPresenter::Read(session_, poll));
  page.Apply(poll);
  // Row 4 comes after the four axis rows 0 to 3 and holds the hand-wheel counter.
  EXPECT_EQ(page.Text(4, 1), "-12");
}

TEST_F(DiagnosisOnSim, ErrorWordsAndSystemCodeAppear) {
  ErrorsPresenter page(4);
  ErrorsPresenter::Poll poll;
  ASSERT_EQ(Control("axis-error 1 0x4101"), "ok");  // ACCLIM, GERLIM, PLIM
  ASSERT_EQ(Control("system-error 4"), "ok");
  // Axis 2 gets enable value 0 and axis 1 gets value 1, so only axis 2 shows the not-enabled flag
  // in column 10.
  ASSERT_TRUE(WriteRegister(session_, ErrorsPresenter::kEnableRegister, 1, 2, 0));
  ASSERT_TRUE(WriteRegister(session_, ErrorsPresenter::kEnableRegister, 1, 1, 1));
  // The return value is not used; each part of the poll reports its own ok flag, and all three are
  // required.
  ErrorsPresenter::Read(session_, poll);
  ASSERT_TRUE(poll.errors_ok && poll.enable_ok && poll.system_ok);
  page.Apply(poll);
  const auto& columns = ErrorsPresenter::AxisColumns();
  // Every column but the last is compared against the three bits set for axis 1, and axis 0 must
  // show none of them.
  for (size_t c = 0; c + 1 < columns.size(); ++c) {
    const std::string name = columns[c].name;
    EXPECT_EQ(page.Error(1, int(c)), name == "ACCLIM" || name == "GERLIM" || name == "PLIM") << name;
    EXPECT_FALSE(page.Error(0, int(c))) << name;
  }
  EXPECT_TRUE(page.Error(2, 10));   // ENA 0: not enabled
  EXPECT_FALSE(page.Error(1, 10));
  // The system code is printed as eight hex digits.
  EXPECT_EQ(page.CodeText(), "0x00000004");
  EXPECT_EQ(std::string(ErrorsPresenter::SystemColumns()[size_t(page.MarkedSystemColumn())].name), "zel CMD");
  ASSERT_EQ(Control("system-error 0"), "ok");
  ErrorsPresenter::Read(session_, poll);
  page.Apply(poll);
  EXPECT_EQ(page.MarkedSystemColumn(), -1);  // the old mark is cleared
  EXPECT_EQ(page.CorrectionsText(), "0");
}

TEST_F(DiagnosisOnSim, RegistersByNameAndTheFortyEightBitSign) {
  // The folder does not exist, so the page works from names it knows without one.
  RegisterPresenter page(4, "/nonexistent");
  page.Type("user48b0");
  RegisterPresenter::Request write = page.Write(session_.IsOpen(), "-5");
  EXPECT_EQ(RegisterPresenter::Run(session_, write, page.NameField()), "写参数成功！");
  // 0x151, length code 3, axis 0, then −5 in eight bytes.
  EXPECT_EQ(LastPayload(0xA0), (std::vector<uint8_t>{0x51, 0x01, 3, 0, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // The read back prints the 48-bit value: twelve hex digits, all F except the final B.
  EXPECT_EQ(RegisterPresenter::Run(session_, page.Read(true), page.NameField()), "user48b0 = -5(0xFFFFFFFFFFFB)");
  page.Type("mcstgvel");
  page.SetAxis(2);
  EXPECT_EQ(RegisterPresenter::Run(session_, page.Write(true, "1000"), page.NameField()), "写参数成功！");
  // Register 0x06, length code 2 (four bytes), axis 2, then 1000 = 0x3E8 as E8 03 00 00.
  EXPECT_EQ(LastPayload(0xA0), (std::vector<uint8_t>{0x06, 0x00, 2, 2, 0xE8, 0x03, 0, 0}));
  // A read on this register lists all four axes X, Y, Z and A, each followed by ", ". Only Z holds
  // the 1000 written above.
  EXPECT_EQ(RegisterPresenter::Run(session_, page.Read(true), page.NameField()),
            "mcstgvel[X] = 0(0x0), mcstgvel[Y] = 0(0x0), mcstgvel[Z] = 1000(0x3E8), mcstgvel[A] = 0(0x0), ");
}

TEST_F(DiagnosisOnSim, CommandBoxLines) {
  std::vector<std::string> lines;
  auto add = [&](const std::string& line) { lines.push_back(line); };
  // CR LF separates the two commands, and both run.
  EXPECT_TRUE(RunRegisterCommands(session_, "wr mcstgvel 1000 2\r\nrd fwversion", add));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "执行第1条指令！");
  // rfind with position 0 checks that the line starts with the text; the version value itself is
  // not fixed.
  EXPECT_EQ(lines[1].rfind("fwversion = ", 0), 0u);
  EXPECT_EQ(LastPayload(0x0C), (std::vector<uint8_t>{0xFF, 0x01, 1, 0}));  // single 16-bit value
  lines.clear();
  // The first command is bad, so only its error line appears and the read of fwversion never runs.
  EXPECT_FALSE(RunRegisterCommands(session_, "xx; rd fwversion", add));
  EXPECT_EQ(lines, std::vector<std::string>{"第1条指令语法错误！"});
}

TEST_F(DiagnosisOnSim, BacklashAndGantryWordsOnTheLine) {
  FactorySettings settings;
  CompensationPresenter compen(settings, 4);
  BacklashTest test;
  // An empty string from Encode means the default fields passed its checks.
  ASSERT_EQ(compen.Encode(CompensationPresenter::Fields{}, 1, test), "");
  ASSERT_TRUE(SetBacklashTest(session_, test));
  // enable 1, axis 1, start 0, end 0, max 10·65536, acc and dec 10·65536/1000 = 655, distance 1000.
  EXPECT_EQ(LastPayload(0xAF), (std::vector<uint8_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x0A, 0x00,
                                                      0x8F, 0x02, 0, 0, 0x8F, 0x02, 0, 0, 0xE8, 0x03, 0, 0}));
  GantryPresenter gantry(settings);
  // The entered 2 and 0.5 go out as 2000 (D0 07) and 500 (F4 01).
  GantryPresenter::Set set = gantry.Encode(1, 0, "1", "2", "0.5");
  ASSERT_TRUE(set.ok);
  ASSERT_TRUE(SetGantry(session_, set.gantry));
  EXPECT_EQ(LastPayload(0xAE),
            (std::vector<uint8_t>{1, 0, 0xFF, 0xFF, 0xD0, 0x07, 0xF4, 0x01, 0xFF, 0xFF, 1, 0, 0, 0}));
  ASSERT_TRUE(SetGantry(session_, GantryPresenter::Cancel(0)));
  // Cancelling sends all fourteen payload bytes as zero.
  EXPECT_EQ(LastPayload(0xAE), std::vector<uint8_t>(14, 0));
}

TEST_F(DiagnosisOnSim, AnalogPageSendsClampedWordsAndRestoresTheEnableWord) {
  AnalogPresenter page(true, 8);
  AnalogPresenter::ShowRead read;
  AnalogPresenter::ReadOnShow(session_, read);
  ASSERT_TRUE(read.enable_ok);
  ASSERT_TRUE(read.outputs_ok);
  page.Show(read);
  page.VoltsEdited(0, "12");
  // One edit can yield several commands, and every one must be acknowledged.
  for (const AnalogCommand& c : page.OutputTick(0, true)) ASSERT_TRUE(SendAnalogCommand(session_, c));
  EXPECT_EQ(LastPayload(0xAC), (std::vector<uint8_t>{1, 0xFF, 0x0F, 0, 0}));  // 4095 on channel 0
  page.FrequencyEdited(2, "1000");
  for (const AnalogCommand& c : page.DutyEdited(2, "100")) ASSERT_TRUE(SendAnalogCommand(session_, c));
  // A duty of 100 goes out as 0xFFFF.
  EXPECT_EQ(LastPayload(0xAD), (std::vector<uint8_t>{1, 0xFF, 0xFF, 0, 0, 1, 0, 2, 0}));
  // The read back shows what was sent.
  AnalogPresenter::ReadOnShow(session_, read);
  // A fresh presenter shows only what was read back, not the edits held by `page`.
  AnalogPresenter shown(true, 8);
  shown.Show(read);
  // The 12 V entered was clamped to 4095, which reads back as 4095/4096 · 10 = 9.9976, shown as
  // "9.998".
  EXPECT_EQ(shown.ChannelAt(0).volts, "9.998");
  EXPECT_TRUE(shown.ChannelAt(0).output_enabled);
  EXPECT_EQ(shown.ChannelAt(2).duty, "100");
  ASSERT_EQ(Control("analog-in 3 2048"), "ok");
  std::vector<uint16_t> raw;
  ASSERT_TRUE(ReadAnalogInputs(session_, raw));
  page.ApplyInputs(raw);
  EXPECT_EQ(page.InputText(3, 0), "2048");
  // 2048 of 4096 steps is 5 V.
  EXPECT_EQ(page.InputText(3, 1), "5.000");
}

TEST(AnalogOnSimWithoutAnalog, FailedReadLeavesNothingToRestore) {
  sim::test::ZelsimProcess sim;
  // This model has no analog functions, so the reads on the page fail.
  ASSERT_TRUE(sim.Start({"--model", "0x8040"}));
  LinkSession session;
  ASSERT_TRUE(ConnectDevice(session, sim.pty_path(), 99, 2));
  AnalogPresenter page(true, 8);  // even a page that believed in analog functions
  AnalogPresenter::ShowRead read;
  AnalogPresenter::ReadOnShow(session, read);
  EXPECT_FALSE(read.enable_ok);
  page.Show(read);
  EXPECT_FALSE(page.RestoreOnHide().has_value());  // 0x266 is not written with a made-up word
  Disconnect(session);
}

TEST_F(DiagnosisOnSim, SlaveDevicesWithEachStatus) {
  char folder[] = "/tmp/zel_slave_XXXXXX";
  // mkdtemp replaces the XXXXXX with a unique name and creates the folder.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string root = folder;
  std::system(("mkdir -p '" + root + "/dini'").c_str());
  // The device file is written in GBK with CR LF line ends. It holds one holding-register line and
  // one input-register line.
  ASSERT_TRUE(WriteFileAtomic(root + "/dini/泵站.ini",
                              ToGbk("[DevName]\r\nname=泵站\r\n[Hold_REG]\r\nnum=1\r\nHR_0=(10,13) 2\r\n"
                                    "[Input_REG]\r\nnum=1\r\nIR_0=(0,3)\r\n")));
  SlavePresenter page(root);
  ASSERT_EQ(page.Devices(), std::vector<std::string>{"泵站"});
  ASSERT_TRUE(page.ChooseDevice("泵站"));
  const auto& holding = page.Registers(SlaveRegisterKind::kHoldingRegister);
  // The holding line over addresses 10 to 13 yields two entries; the second starts at 12 and is 32
  // bits wide.
  ASSERT_EQ(holding.size(), 2u);
  EXPECT_EQ(holding[1].address, 12);
  EXPECT_EQ(holding[1].width, 32);
  // Slaves 5, 6 and 7 get statuses 0, 1 and 2. Their replies below are success, a timeout and a
  // check error.
  ASSERT_EQ(Control("slave 5 0"), "ok");
  ASSERT_EQ(Control("slave 6 1"), "ok");
  ASSERT_EQ(Control("slave 7 2"), "ok");
  const SlavePresenter::Register reg = holding[1];
  EXPECT_EQ(SlavePresenter::Run(session_, page.Write(5, SlaveRegisterKind::kHoldingRegister, reg, false, "-42")),
            "写数据成功！");
  EXPECT_EQ(SlavePresenter::Run(session_, page.Read(5, SlaveRegisterKind::kHoldingRegister, reg, false)),
            "保持寄存器： R-12 = -42");
  EXPECT_EQ(SlavePresenter::Run(session_, page.Write(5, SlaveRegisterKind::kHoldingRegister, reg, true, "1.25")),
            "写数据成功！");
  EXPECT_EQ(SlavePresenter::Run(session_, page.Read(5, SlaveRegisterKind::kHoldingRegister, reg, true)),
            "保持寄存器： R-12 = 1.2500");
  EXPECT_EQ(SlavePresenter::Run(session_, page.Write(6, SlaveRegisterKind::kCoil, {3, 16}, false, "1")),
            "写数据失败！控制器与从站设备通信超时！");
  EXPECT_EQ(SlavePresenter::Run(session_, page.Read(7, SlaveRegisterKind::kCoil, {3, 16}, false)),
            "读数据失败！控制器与从站设备通信校验错误！");
  // An input register is refused before anything goes out.
  const int writes = Count(0xB2);
  const SlavePresenter::Request refused =
      page.Write(5, SlaveRegisterKind::kInputRegister, page.Registers(SlaveRegisterKind::kInputRegister)[0], false, "1");
  EXPECT_FALSE(refused.send);
  EXPECT_EQ(refused.line, "无法进行写操作，选择的寄存器是只读的。");
  EXPECT_EQ(Count(0xB2), writes);
  std::system(("rm -rf '" + root + "'").c_str());
}

}  // namespace
}  // namespace zel
