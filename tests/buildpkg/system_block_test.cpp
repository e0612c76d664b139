// The system block against an expected image written field by field from the block's offset table,
// for settings whose every field holds its own value.
#include "compile/system_block.h"

#include <gtest/gtest.h>


#include "compile/build.h"
#include "compile/package.h"
#include "platform/bytes.h"
#include "recording_sink.h"
#include "settings/factory_settings.h"
#include "temp_install.h"

namespace zel {
namespace {

// Axes X, Y, Z as in the parameter test (Kv 65536 / 32768000 / 8192000, Ka 65.536 / 32768000 /
// 4096000); axis A (3) has D = 10 and values of its own that must not appear in per-axis arrays of a
// 3-axis block, and it shares controller axis 2 with X.
FactorySettings DistinctSettings() {
  FactorySettings fs;
  const double dist[4] = {1000, 500, 250, 10}, time[4] = {1000, 1, 2, 1000};
  const int16_t map[4] = {2, 0, 1, 2};
  for (int k = 0; k < 4; ++k) {
    fs.usua.axis[k].distF = dist[k];
    fs.usua.axis[k].timeF = time[k];
    fs.usua.axis[k].axisMap = map[k];
  }
  fs.term.slaveAddr = {11, 12, 13};
  fs.term.slaveBaud = {0, 1, 2};
  fs.term.b485 = 1;
  fs.keymap.keyMap[0] = 5;
  fs.keymap.keyMap[27] = 32;
  fs.keymap.keylat[0] = 1;
  fs.keymap.keylat[27] = 7;
  fs.keymap.hwMap[0] = 3;
  fs.keymap.hwMap[19] = 20;
  fs.keymap.hwLat[19] = 1;
  fs.keymap.jogMap[0] = 1;
  fs.keymap.jogMap[31] = 48;
  fs.keymap.jogLat[5] = 2;
  fs.vel.interAccel = 300;
  fs.vel.interVel1 = 111.5;
  fs.vel.interVel2 = 222.25;
  const double accel[4] = {100, 3, 0.5, 9}, vel1[4] = {100, 2, 1, 9}, vel2[4] = {200, 0.5, 0.25, 9};
  const double homeH[4] = {50, 1, 3, 9}, homeL[4] = {10, 0.25, 0.125, 9}, offset[4] = {1.5, -2, 4, 9};
  for (int k = 0; k < 4; ++k) {
    fs.vel.axis[k].accel = accel[k];
    fs.vel.axis[k].decel = accel[k];  // the default 100 would overflow on the millisecond axes
    fs.vel.axis[k].axisvel1 = vel1[k];
    fs.vel.axis[k].axisvel2 = vel2[k];
    fs.vel.axis[k].velhomeH = homeH[k];
    fs.vel.axis[k].velhomeL = homeL[k];
    fs.home.axis[k].homeOffset = offset[k];
  }
  HomeAxis& hx = fs.home.axis[0];
  hx.homeAxis = 1, hx.homeStopMode = 1, hx.homeSwitch = 2, hx.homeDec = 1, hx.homeEdgeDir = 1, hx.homeSrstWidth = 8;
  HomeAxis& hy = fs.home.axis[1];
  hy.homeSwitch = 7, hy.homeEdge = 1, hy.homeSrstWidth = 15, hy.errorClear = 1;
  HomeAxis& hz = fs.home.axis[2];
  hz.homeAxis = 1, hz.homeDir = 1, hz.homeIndex = 1, hz.homeEdge = 1, hz.homeSrstWidth = 17;
  fs.home.axis[3].homeAxis = 1;
  fs.home.axis[3].homeSrstWidth = 3;
  const double size[4] = {0.5, 3, 8, 9};
  for (int k = 0; k < 4; ++k) {
    fs.compen.axis[k].compenEna = int16_t(k != 1);
    fs.compen.axis[k].compenSize = size[k];
    fs.compen.axis[k].fixStartVel = 1;
    fs.compen.axis[k].fixEndVel = 2;
    fs.compen.axis[k].fixMaxVel = 3;
    fs.compen.axis[k].fixAcc = 4;
    fs.compen.axis[k].fixDec = 0.5;
    fs.aio.axis[k].plimstop = int16_t(k != 1);
    fs.aio.axis[k].nlimstop = int16_t(k != 0);
  }
  fs.coord.coord[0].a[0] = 1;
  fs.coord.coord[5].a[1] = 0.5;
  fs.coord.coord[3].a[3] = 7;
  fs.coord.coord[31].a[15] = -2.5;
  fs.workpos.pos[0].a[2] = 3;
  fs.workpos.pos[7].a[3] = -1;
  fs.workpos.pos[31].a[15] = 1.25;
  fs.recoup.recoupH[0] = 1.5;
  fs.recoup.recoupH[31] = -2;
  fs.recoup.recoupR[1] = 3.25;
  fs.recoup.daoX[2] = 4.5;
  fs.recoup.daoY[2] = -5.5;
  fs.recoup.daoY[31] = 6;
  fs.other.isStart = {1, 0};
  fs.other.isRunLoop = {0, 1};
  fs.other.isPwNoSave = 0;
  fs.other.bRunCtrlJog = 1;
  fs.other.power = "pw";
  fs.inlock.entry[0] = {1, 0, 2, 1};
  fs.inlock.entry[1] = {3, 1, 4, 0};
  fs.inlock.entry[3] = {9, 9, 9, 9};  // behind the empty entry 2: not part of the list
  fs.intrig.entry[0] = {48, 1, 47, 1};
  fs.outlock.num = 2;
  fs.outlock.group[0].out[0] = 1, fs.outlock.group[0].out[1] = 2, fs.outlock.group[0].out[2] = 3;
  fs.outlock.group[1].out[0] = 10, fs.outlock.group[1].out[2] = 11;  // the group ends at its first 0
  fs.outsame.num = 1;
  fs.outsame.group[0].out[47] = 6;  // no output before it: empty group
  fs.outsame.group[0].out[0] = 5;
  fs.outsame.group[23].out[0] = 7;  // beyond the group count
  return fs;
}

enum Kind { U8, U16, U32, I32, F64 };
struct BlockField {
  size_t offset;
  Kind kind;
  double value;
};

// Every field of the table that the settings above make non-zero, at its offset.
std::vector<BlockField> ExpectedFields() {
  std::vector<BlockField> f = {
      {0x0000, U32, 0x01804016}, {0x0004, U32, 9872}, {0x0008, U32, 0x12345678},
      {0x000C, U16, 11}, {0x000E, U16, 12}, {0x0010, U16, 13}, {0x0012, U16, 1},
      {0x0014, U32, 38400}, {0x0018, U32, 57600}, {0x001C, U32, 115200},
      {0x0020, U16, 2}, {0x0022, U16, 0}, {0x0024, U16, 1},  // axis map of X, Y, Z only
      {0x0100, U16, 0xFFFF}, {0x0102, U16, 0xFFFF}, {0x0104, U16, 0xFFFF},
      {0x0110, F64, 1000}, {0x0118, F64, 500}, {0x0120, F64, 250},
      {0x0190, F64, 1000}, {0x0198, F64, 1}, {0x01A0, F64, 2},
      {0x0210, F64, 65536}, {0x0218, F64, 32768000}, {0x0220, F64, 8192000},
      {0x0290, F64, 300}, {0x0298, F64, 111.5}, {0x02A0, F64, 222.25},
      // accel: 65.536 * 100 = 6553.6 -> 6553; 32768000 * 3; 4096000 * 0.5
      {0x02A8, I32, 6553}, {0x02AC, I32, 98304000}, {0x02B0, I32, 2048000},
      // preset speeds: 65536 * 100; 32768000 * 2; 8192000 * 1 / 65536 * 200; 32768000 * 0.5; 8192000 * 0.25
      {0x02E8, I32, 6553600}, {0x02EC, I32, 65536000}, {0x02F0, I32, 8192000},
      {0x0328, I32, 13107200}, {0x032C, I32, 16384000}, {0x0330, I32, 2048000},
      {0x0368, U16, 1}, {0x036A, U16, 0}, {0x036C, U16, 0}, {0x036E, U16, 1},
      {0x0370, U16, 1}, {0x0374, I32, 1},
      {0x0378, I32, 3}, {0x037C, I32, 0}, {0x0380, I32, 5}, {0x0384, I32, 0},
      {0x0388, I32, 6}, {0x038C, I32, 7}, {0x0390, I32, 8},
      {0x03A0, U8, 1}, {0x03A1, U8, 0}, {0x03A2, U8, 2}, {0x03A3, U8, 1},
      {0x03A4, U8, 3}, {0x03A5, U8, 1}, {0x03A6, U8, 4}, {0x03A7, U8, 0},
      {0x0460, U8, 48}, {0x0461, U8, 1}, {0x0462, U8, 47}, {0x0463, U8, 1},
      {0x0520, U32, 2}, {0x0524, U8, 1}, {0x0525, U8, 2}, {0x0526, U8, 3}, {0x0524 + 48, U8, 10},
      {0x09A4, U32, 1}, {0x09A8, U8, 5},
      // coordinate systems, all 16 axes: [0][X] 1 * 1000; [5][Y] 0.5 * 500; [3][A] 7 * 10; [31][M] -2.5 * 1000
      {0x0E28, I32, 1000}, {0x0E28 + 4 * (5 * 16 + 1), I32, 250}, {0x0E28 + 4 * (3 * 16 + 3), I32, 70},
      {0x0E28 + 4 * (31 * 16 + 15), I32, -2500},
      {0x1628, U16, 1}, {0x162A, U16, 0}, {0x162C, U16, 1},
      // homing flags: X 0x100 | 2 * 32 | 0x08 | 0x02 = 0x14A; Y (7 & 3) * 32 | 0x01 = 0x61; Z 0x80 | 0x04 | 0x01
      {0x1648, U16, 0x14A}, {0x164A, U16, 0x61}, {0x164C, U16, 0x85},
      // SRST: (8 & 15) * 2 = 16; (15 & 15) * 2 + 1 = 31; (17 & 15) * 2 = 2
      {0x1668, U16, 16}, {0x166A, U16, 31}, {0x166C, U16, 2},
      // home offset: 1.5 * 1000; -2 * 500; 4 * 250
      {0x1688, I32, 1500}, {0x168C, I32, -1000}, {0x1690, I32, 1000},
      // home speeds: 65536 * 50; 32768000 * 1; 8192000 * 3 / 65536 * 10; 32768000 * 0.25; 8192000 * 0.125
      {0x16C8, I32, 3276800}, {0x16CC, I32, 32768000}, {0x16D0, I32, 24576000},
      {0x1708, I32, 655360}, {0x170C, I32, 8192000}, {0x1710, I32, 1024000},
      // work positions, all 16 axes: [0][Z] 3 * 250; [7][A] -1 * 10; [31][M] 1.25 * 1000
      {0x1748 + 4 * 2, I32, 750}, {0x1748 + 4 * (7 * 16 + 3), I32, -10}, {0x1748 + 4 * (31 * 16 + 15), I32, 1250},
      {0x1F48, U16, 1}, {0x1F4A, U16, 0}, {0x1F4C, U16, 1},
      // backlash: 0.5 * 1000; 3 * 500; 8 * 250
      {0x1F68, I32, 500}, {0x1F6C, I32, 1500}, {0x1F70, I32, 2000},
      // backlash speeds, all scaled by Kv: 1, 2, 3, 4, 0.5 times 65536 / 32768000 / 8192000
      {0x1FA8, I32, 65536}, {0x1FAC, I32, 32768000}, {0x1FB0, I32, 8192000},
      {0x1FE8, I32, 131072}, {0x1FEC, I32, 65536000}, {0x1FF0, I32, 16384000},
      {0x2028, I32, 196608}, {0x202C, I32, 98304000}, {0x2030, I32, 24576000},
      {0x2068, I32, 262144}, {0x206C, I32, 131072000}, {0x2070, I32, 32768000},
      {0x20A8, I32, 32768}, {0x20AC, I32, 16384000}, {0x20B0, I32, 4096000},
      {0x21C8, F64, 1.5}, {0x21C8 + 8 * 31, F64, -2}, {0x22C8 + 8, F64, 3.25},
      {0x23C8 + 16 * 2, F64, 4.5}, {0x23C8 + 16 * 2 + 8, F64, -5.5}, {0x23C8 + 16 * 31 + 8, F64, 6},
      {0x25C8, U16, 1}, {0x25CA, U16, 0}, {0x25CC, U16, 1},
      {0x25E8, U16, 0}, {0x25EA, U16, 1}, {0x25EC, U16, 1},
      {0x2688, I32, 1},
  };
  // Input bindings minus 1, 0xFFFF when not bound; levels 1 when not 0.
  for (int i = 0; i < 28; ++i) f.push_back({0x0040 + 2 * size_t(i), U16, 0xFFFF});
  for (int i = 0; i < 20; ++i) f.push_back({0x00B0 + 2 * size_t(i), U16, 0xFFFF});
  for (int i = 0; i < 32; ++i) f.push_back({0x2608 + 2 * size_t(i), U16, 0xFFFF});
  f.push_back({0x0040, U16, 4});       // keyMap0 = 5
  f.push_back({0x0040 + 54, U16, 31}); // keyMap27 = 32
  f.push_back({0x0078, U16, 1});
  f.push_back({0x0078 + 54, U16, 1});  // keylat27 = 7
  f.push_back({0x00B0, U16, 2});
  f.push_back({0x00B0 + 38, U16, 19});
  f.push_back({0x00D8 + 38, U16, 1});
  f.push_back({0x2608, U16, 0});
  f.push_back({0x2608 + 62, U16, 47});
  f.push_back({0x2648 + 10, U16, 1});  // Joglat5 = 2
  return f;
}

std::vector<uint8_t> ExpectedBlock() {
  std::vector<uint8_t> b(9872, 0);
  for (const BlockField& f : ExpectedFields()) {
    uint8_t* p = &b[f.offset];
    switch (f.kind) {
      case U8: *p = uint8_t(f.value); break;
      case U16: PutU16(p, uint16_t(f.value)); break;
      case U32: PutU32(p, uint32_t(f.value)); break;
      case I32: PutI32(p, int32_t(f.value)); break;
      case F64: PutF64(p, f.value); break;
    }
  }
  return b;
}

SpecialProgramIds TestIds() {
  SpecialProgramIds ids;
  ids.irq = {3, 0, 5, 0};
  ids.power = 6;
  ids.emstop = 7;
  ids.reset = 8;
  return ids;
}

TEST(SystemBlock, EveryOffsetHoldsItsField) {
  std::vector<uint8_t> block;
  ASSERT_EQ(EncodeSystemBlock(DistinctSettings(), 3, TestIds(), 0x12345678, block), 0);
  ASSERT_EQ(block.size(), 9872u);
  std::vector<uint8_t> expected = ExpectedBlock();
  for (size_t i = 0; i < block.size(); ++i)
    if (block[i] != expected[i]) ADD_FAILURE() << "byte 0x" << std::hex << i << ": " << int(block[i]) << " != " << int(expected[i]);
}

TEST(SystemBlock, SameControllerAxisWithinTheAxisCount) {
  struct Case {
    std::vector<int16_t> map;  // axis map of the first axes; the rest keep their defaults
    int axes;
    int result;
  } cases[] = {
      {{2, 0, 1, 2}, 3, 0},    // the second axis on 2 lies beyond the axis count
      {{2, 0, 1, 2}, 4, 106},
      {{2, 2}, 2, 106},
      {{0, 1, 2, 3}, 16, 0},   // defaults: 0..15
      {{5}, 16, 106},          // X on 5 and F on its default 5
      {{5}, 5, 0},
  };
  for (const Case& c : cases) {
    FactorySettings fs;
    for (size_t k = 0; k < c.map.size(); ++k) fs.usua.axis[k].axisMap = c.map[k];
    std::vector<uint8_t> block;
    EXPECT_EQ(EncodeSystemBlock(fs, c.axes, SpecialProgramIds{}, 0, block), c.result) << c.axes;
  }
}

class SystemFileTest : public TempInstallTest {
 protected:
  // The configuration build of `settings` for a controller of model `connected` (0: none connected).
  bool BuildConfiguration(const FactorySettings& settings, uint32_t connected, RecordingSink& sink) {
    BuildInput input;
    input.install_folder = root_;
    LoadTestCatalogue(input.models);
    input.factory = settings;
    // Only the blocks: special programs would be compiled first.
    input.factory.other.irq = {};
    input.factory.other.power = input.factory.other.emstop = input.factory.other.reset = "";
    input.connected_model = connected;
    input.build_time = 0x5F3759DF;
    Build build(std::move(input));
    bool compiled = false;
    return build.RunConfiguration(connected, sink, &compiled);
  }
};

TEST_F(SystemFileTest, AxisCountComesFromTheConnectedModel) {
  RecordingSink sink;
  ASSERT_TRUE(BuildConfiguration(DistinctSettings(), 0x0803, sink)) << (sink.Texts().empty() ? "" : sink.Texts()[0]);
  EXPECT_TRUE(sink.Codes().empty());
  std::vector<uint8_t> file = Get("tmp/_tmp_.cfgs");
  ASSERT_EQ(file.size(), 9896u);  // 24 + 9872
  // QVX header: format 11, minor 1, reserved 0, record size 1, record count 9872 = 0x2690.
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 24),
            (std::vector<uint8_t>{'Q', 'V', 'X', 0, 11, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x90, 0x26, 0, 0}));
  EXPECT_EQ(GetU32(&file[24 + 8]), 0x5F3759DFu);  // the build's clock
  EXPECT_EQ(GetU16(&file[24 + 0x20]), 2u);
  EXPECT_EQ(GetU16(&file[24 + 0x26]), 0u);  // axis A is beyond the 3 axes of the model

  // Not connected: 4 axes, and axis A shares controller axis 2 with X.
  RemoveFile(Path("tmp/_tmp_.cfgs"));
  EXPECT_FALSE(BuildConfiguration(DistinctSettings(), 0, sink));
  EXPECT_EQ(sink.Codes(), std::vector<int>{106});
  EXPECT_EQ(sink.Texts(), std::vector<std::string>{"厂家设置中不同的轴设置有相同的控制器轴号。"});
  EXPECT_FALSE(PathExists(Path("tmp/_tmp_.cfgs")));

  // A 6-axis controller likewise.
  EXPECT_FALSE(BuildConfiguration(DistinctSettings(), 0x0806, sink));
}

TEST_F(SystemFileTest, AFileThatCannotBeCreatedSends102) {
  std::filesystem::remove_all(Path("tmp"));
  Put("tmp", {1});
  RecordingSink sink;
  EXPECT_FALSE(BuildConfiguration(FactorySettings(), 0, sink));
  EXPECT_EQ(sink.Codes(), std::vector<int>{102});
}

}  // namespace
}  // namespace zel
