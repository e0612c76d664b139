// The parameter block, read back item by item and compared with values worked out by hand from the
// item table and the scaling rules (Kv = D * 65536 / T, Ka = Kv / T, trunc toward zero).
#include "compile/parameter_block.h"

#include <gtest/gtest.h>

#include "compile/build.h"
#include "compile/package.h"
#include "platform/bytes.h"
#include "recording_sink.h"
#include "settings/factory_settings.h"
#include "temp_install.h"

namespace zel {
namespace {

struct Item {
  int axis;
  int width;
  int address;
  int32_t value;
  bool operator==(const Item& o) const {
    return axis == o.axis && width == o.width && address == o.address && value == o.value;
  }
};

std::ostream& operator<<(std::ostream& os, const Item& i) {
  return os << "{axis " << i.axis << ", width " << i.width << ", addr " << i.address << ", " << i.value << "}";
}

std::vector<Item> ReadItems(const uint8_t* p, size_t count) {
  std::vector<Item> items;
  for (size_t i = 0; i < count; ++i, p += 8) items.push_back({p[0], p[1], GetU16(p + 2), GetI32(p + 4)});
  return items;
}

// Three axes with distinct settings:
//   X: D 1000, T 1000 ms  -> Kv = 65536,    Ka = 65.536
//   Y: D 500,  T 1 ms     -> Kv = 32768000, Ka = 32768000
//   Z: D 250,  T 2 ms     -> Kv = 8192000,  Ka = 4096000
FactorySettings ThreeAxisSettings() {
  FactorySettings fs;
  struct Axis {
    double distF, timeF, steptime;
    uint16_t stepmod, encpctr, aioctr;
    int16_t smooth;
    double accel, decel, vel1, plim, nlim;
  } axes[3] = {
      {1000, 1000, 2.0, 0xFFFE, 32774, 49152, -3, 100, 250, 100, 12.3456, -7.5},
      {500, 1, 1.0, 6, 0x8001, 10, 4, 3, 0.5, 2, 1, -2},
      {250, 2, 10.0, 1, 7, 0xFFFF, 0, 0.25, 1, 1, 0.75, 0},
  };
  for (int k = 0; k < 3; ++k) {
    const Axis& a = axes[k];
    fs.usua.axis[k].distF = a.distF;
    fs.usua.axis[k].timeF = a.timeF;
    fs.usua.axis[k].smooth = a.smooth;
    fs.motor.axis[k].steptime = a.steptime;
    fs.motor.axis[k].stepmod = a.stepmod;
    fs.motor.axis[k].encpctr = a.encpctr;
    fs.aio.axis[k].aioctr = a.aioctr;
    fs.aio.axis[k].plim = a.plim;
    fs.aio.axis[k].nlim = a.nlim;
    fs.vel.axis[k].accel = a.accel;
    fs.vel.axis[k].decel = a.decel;
    fs.vel.axis[k].axisvel1 = a.vel1;
  }
  fs.vel.interAccel = 200;
  return fs;
}

std::vector<Item> AxisItems(int k, int32_t steptime, int32_t stepmod, int32_t accel, int32_t decel,
                            int32_t maxvel, int32_t aioctr, int32_t encpctr, int32_t plim, int32_t nlim,
                            int32_t smooth) {
  return {{k, 1, 157, -1},    {k, 1, 205, -1},          {k, 1, 619, steptime}, {k, 1, 615, stepmod},
          {k, 2, 160, 0x7FFFFFFF}, {k, 2, 158, 0x7FFFFFFF}, {k, 2, 18, accel},   {k, 2, 20, decel},
          {k, 2, 16, maxvel}, {k, 1, 680, aioctr},      {k, 1, 539, encpctr},  {k, 2, 139, plim},
          {k, 2, 141, nlim},  {k, 1, 132, smooth},      {k, 1, 138, 0},        {k, 1, 136, 65520},
          {k, 1, 130, 0},     {k, 1, 550, -1},          {k, 1, 128, -1}};
}

TEST(ParameterBlock, ThreeAxisItemsInOrder) {
  std::vector<uint8_t> bytes = EncodeParameterItems(ThreeAxisSettings(), 3);
  ASSERT_EQ(bytes.size(), 66u * 8);  // 3 + 19 * 3 + 6 = 66 items
  std::vector<Item> expected = {{0, 1, 494, -1}, {0, 1, 563, 0}, {0, 1, 500, 0}};
  auto append = [&](const std::vector<Item>& items) { expected.insert(expected.end(), items.begin(), items.end()); };
  // X: steptime 2000 / 15.26 = 131.06 -> 131; stepmod 0xFFFE sign-extended -> -2;
  //    accel 65.536 * 100 = 6553.6 -> 6553; decel 65.536 * 250 = 16384;
  //    max speed 65536 * 100 = 6553600; aioctr 49152 and encpctr 32774 zero-extended;
  //    limits 12.3456 * 1000 = 12345.6 -> 12345, -7.5 * 1000 = -7500; smooth -3.
  append(AxisItems(0, 131, -2, 6553, 16384, 6553600, 49152, 32774, 12345, -7500, -3));
  // Y: 1000 / 15.26 = 65.53 -> 65; accel 32768000 * 3 = 98304000; decel * 0.5 = 16384000;
  //    speed 32768000 * 2 = 65536000; encpctr 0x8001 = 32769; limits 500, -1000.
  append(AxisItems(1, 65, 6, 98304000, 16384000, 65536000, 10, 32769, 500, -1000, 4));
  // Z: 10000 / 15.26 = 655.3 -> 655; accel 4096000 * 0.25 = 1024000; decel 4096000;
  //    speed 8192000 * 1; aioctr 0xFFFF = 65535; limits 0.75 * 250 = 187.5 -> 187, 0.
  append(AxisItems(2, 655, 1, 1024000, 4096000, 8192000, 65535, 7, 187, 0, 0));
  // Path accelerations from axis X: 65.536 * 200 = 13107.2 -> 13107.
  append({{0, 1, 565, -1}, {0, 1, 685, -1}, {0, 2, 366, 13107}, {0, 2, 419, 13107}, {0, 1, 352, -1},
          {0, 1, 405, -1}});
  std::vector<Item> items = ReadItems(bytes.data(), 66);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(items[i], expected[i]) << "item " << i;
}

TEST(ParameterBlock, SpeedBeyondTheValueRangeGivesTheMostNegativeValue) {
  FactorySettings fs;
  fs.usua.axis[0].timeF = 0;  // Kv = D * 65536 / 0 = infinity
  std::vector<Item> items = ReadItems(EncodeParameterItems(fs, 1).data(), 3 + 19 + 6);
  EXPECT_EQ(items[3 + 8], (Item{0, 2, 16, INT32_MIN}));
}

class ParameterFileTest : public TempInstallTest {
 protected:
  // The configuration build for `model` without special programs: both blocks, written into "tmp".
  bool BuildConfiguration(uint32_t model, BuildMessageSink& sink) {
    BuildInput input;
    input.install_folder = root_;
    LoadTestCatalogue(input.models);
    Build build(std::move(input));
    bool compiled = false;
    return build.RunConfiguration(model, sink, &compiled);
  }
};

TEST_F(ParameterFileTest, ItemCountFollowsTheTargetModel) {
  struct Case {
    uint32_t model;
    int32_t items;
  } cases[] = {
      {0x0803, 66},             // 3 + 19 * 3 + 6
      {0x0806, 123},            // 3 + 19 * 6 + 6
      {0x0999, 85},             // not in the catalogue: 4 axes
      {0, 85},                  // no model: 4 axes
      {0x0820, 3 + 19 * 16 + 6}, // a catalogue that claims 20 axes is held to the 16 the settings have
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Path("tmp"));  // the folder is made when missing
    RecordingSink sink;
    ASSERT_TRUE(BuildConfiguration(c.model, sink));
    std::vector<uint8_t> file = Get("tmp/_tmp_.cfgp");
    ASSERT_EQ(file.size(), 24u + 8u * size_t(c.items)) << std::hex << c.model;
    // QVX header: format 11, minor 1, reserved 0, record size 8, record count.
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4), (std::vector<uint8_t>{'Q', 'V', 'X', 0}));
    EXPECT_EQ(GetI32(&file[4]), 11);
    EXPECT_EQ(GetI32(&file[8]), 1);
    EXPECT_EQ(GetI32(&file[12]), 0);
    EXPECT_EQ(GetI32(&file[16]), 8);
    EXPECT_EQ(GetI32(&file[20]), c.items);
    std::vector<uint8_t> payload;
    ASSERT_TRUE(ParseConfigPayload(file, payload));
    EXPECT_EQ(payload.size(), 8u * size_t(c.items));
  }
}

TEST_F(ParameterFileTest, AFileThatCannotBeWrittenFailsWith102) {
  std::filesystem::remove_all(Path("tmp"));
  Put("tmp", {1});  // a plain file where the folder should be
  RecordingSink sink;
  EXPECT_FALSE(BuildConfiguration(0, sink));
  EXPECT_EQ(sink.Codes(), std::vector<int>{102});
  EXPECT_FALSE(IsDirectory(Path("tmp")));
}

}  // namespace
}  // namespace zel
