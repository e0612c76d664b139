/*
 * Tests SettingsTextNames: each name lookup, the axis count taken from the model catalogue, and
 * the model count lookup used by the compatibility check. The fixture writes a model catalogue and
 * a register catalogue into a fresh temporary directory and loads them. It also fills the follow
 * targets and factory settings, so every test gets the same data. Each test then builds
 * SettingsTextNames over these objects for a model id and checks names, instruction texts or
 * CheckModelCompatibility results.
 */
#include "settings/instruction_text_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/name_tables.h"
#include "platform/file.h"
#include "platform/text.h"

namespace zel {
namespace {

using F = Field;

class SettingsNames : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array, not a string
    // literal.
    char tmpl[] = "/tmp/zel_names_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Two models of one series: 6 axes with analog, 3 axes without.
    Write("sd8.isd",
          "[TYPEINFO]\r\nnum=1\r\nxilie0=T\r\n[T]\r\nnum=2\r\ntype0=806A\r\ntype1=8003\r\n"
          "[ZEL806A]\r\nnaxis=6\r\nin=32\r\nout=48\r\n[ZEL8003]\r\nnaxis=3\r\nin=16\r\nout=16\r\n");
    // A fatal assertion in SetUp stops the test before its body runs, so no test runs on a
    // half-loaded catalogue.
    ASSERT_TRUE(models_.Load(dir_ + "/sd8.isd"));
    Write("sd6.isd", "[RegInfo]\r\nver=1\r\nnum=2\r\n[Reg_ID_0]\r\nname=加速度\r\n[Reg_ID_1]\r\nname=最大速度\r\n");
    ASSERT_TRUE(registers_.Load(dir_ + "/sd6.isd"));
    // Only the listed slots get names: analog output 0 stays unnamed, and index 2 lies past the
    // two slots, which the test expects to give an empty name.
    targets_.analogInput.resize(1);
    targets_.analogInput[0].name = "主轴速度";
    targets_.analogOutput.resize(2);
    targets_.analogOutput[1].name = "X轴速度";
    targets_.pwm.resize(1);
    targets_.pwm[0].name = "进给速度";
    // Axis 0, preset 2 and coordinate system 2 get names. The tests read coordinate system index 1
    // and expect coord[2]'s name.
    factory_.usua.axis[0].axisName = "横梁";
    factory_.workpos.pos[2].name = "换刀点";
    factory_.coord.coord[2].name = "工件坐标";
  }
  // Removes the whole temporary directory through the shell, files included.
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  void Write(const char* name, const std::string& utf8) {
    // The UTF-8 literal passes through ToGbk before the atomic write, so the loaders read that
    // encoding and not the source file's.
    ASSERT_TRUE(WriteFileAtomic(dir_ + "/" + name, ToGbk(utf8)));
  }
  std::string dir_;
  FactorySettings factory_;
  NameTables tables_;
  ModelCatalogue models_;
  RegisterCatalogue registers_;
  FollowTargets targets_;
};

TEST_F(SettingsNames, NamesComeFromTheImages) {
  // 0x806A matches type0=806A and section [ZEL806A], whose naxis=6 gives the axis count.
  SettingsTextNames names(0x806A, tables_, factory_, models_, registers_, targets_);
  EXPECT_EQ(names.AxisCount(), 6);
  EXPECT_EQ(names.AxisName(0), "横梁");
  // Axis 1 has no factory name, so the expected default name is used instead.
  EXPECT_EQ(names.AxisName(1), "Y轴");
  EXPECT_EQ(names.AxisName(16), "");
  EXPECT_EQ(names.PresetName(2), "换刀点");
  EXPECT_EQ(names.PresetName(32), "");
  EXPECT_EQ(names.CoordinateSystemName(1), "工件坐标");  // shown as number 2
  EXPECT_EQ(names.CoordinateSystemName(31), "");
  EXPECT_EQ(names.CoordinateSystemName(-1), "");
  EXPECT_EQ(names.AnalogInputTargetName(0), "主轴速度");
  EXPECT_EQ(names.AnalogOutputTargetName(1), "X轴速度");
  EXPECT_EQ(names.AnalogOutputTargetName(2), "");
  EXPECT_EQ(names.PwmTargetName(0), "进给速度");
  // ParameterName(2) maps to [Reg_ID_1]. Index 0 and index 3 both fall outside the two entries and
  // give "".
  EXPECT_EQ(names.ParameterName(2), "最大速度");  // entries count from 1
  EXPECT_EQ(names.ParameterName(0), "");
  EXPECT_EQ(names.ParameterName(3), "");

  // A model missing from the catalogue reports no axes.
  SettingsTextNames unknown_model(0x9999, tables_, factory_, models_, registers_, targets_);
  EXPECT_EQ(unknown_model.AxisCount(), 0);
}

TEST_F(SettingsNames, TextsUseTheProgramModelsAxisCount) {
  InstructionRecord line(code::kLine);
  // Six mask bits are set, but the letters shown stop at the model's axis count: six for 806A,
  // three for 8003. The test expects XYZA for model 0.
  line.SetInt(F::kLineAxisMask, 0b111111);
  EXPECT_EQ(ShortText(line, SettingsTextNames(0x806A, tables_, factory_, models_, registers_, targets_)), "直线插补(XYZABC)");
  EXPECT_EQ(ShortText(line, SettingsTextNames(0x8003, tables_, factory_, models_, registers_, targets_)), "直线插补(XYZ)");
  EXPECT_EQ(ShortText(line, SettingsTextNames(0, tables_, factory_, models_, registers_, targets_)), "直线插补(XYZA)");
  InstructionRecord param(code::kSetParameter);
  // Entry 1 maps to [Reg_ID_0], and the text uses axis 0's factory name.
  param.SetInt(F::kParamEntry, 1);
  param.SetInt(F::kParamValue, 7);
  EXPECT_EQ(DescribeInstruction(param, SettingsTextNames(0x806A, tables_, factory_, models_, registers_, targets_)),
            "指令名称：参数设置\r\n  设置控制器 横梁 的参数 加速度 的值为 7。\r\n");
}

TEST_F(SettingsNames, CompatibilityCheckOverTheCatalogue) {
  ModelCountsLookup lookup = CatalogueModelCounts(models_);
  ModelCounts counts;
  ASSERT_TRUE(lookup(0x806A, counts));
  EXPECT_EQ(counts.axes, 6);
  EXPECT_EQ(counts.inputs, 32);
  // An absent model makes the lookup return false.
  EXPECT_FALSE(lookup(0x1234, counts));
  // The two models fail against each other in both directions, while a model against itself
  // passes.
  EXPECT_EQ(CheckModelCompatibility(0x8003, 0x806A, lookup), ModelCheckResult::kIncompatible);  // analog class
  EXPECT_EQ(CheckModelCompatibility(0x806A, 0x8003, lookup), ModelCheckResult::kIncompatible);
  EXPECT_EQ(CheckModelCompatibility(0x8003, 0x8003, lookup), ModelCheckResult::kPass);
}

}  // namespace
}  // namespace zel
